// The style sheet: its flat rules, the index by selector text, and the
// cascade that resolves a name into the values that apply to it.
#include "cssom/style_sheet.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "base/linear_probe.h"
#include "base/prefetch.h"

namespace rv12 {

namespace {

// Room for at least size + more elements, growing geometrically so that
// repeated calls stay linear.
template <class Vector>
void Grow(Vector& vector, size_t more) {
    const size_t needed = vector.size() + more;
    if (needed > vector.capacity()) vector.reserve(std::max(needed, 2 * vector.capacity()));
}

}  // namespace

void ResolvedStyle::StoreOther(PropertyId id, std::string_view value) { otherValues_[id] = value; }

std::string_view ResolvedStyle::OtherValueRef(PropertyId id) const {
    const auto found = otherValues_.find(id);
    return found != otherValues_.end() ? found->second : std::string_view();
}

void ResolvedStyle::Clear() {
    for (size_t i = 0; i < count_; ++i) slots_[idsOf_[i]] = 0;
    count_ = 0;
    if (!otherValues_.empty()) otherValues_.clear();
}

void StyleSheet::BeginRule() { DropRule(); }

bool StyleSheet::InSource(std::string_view text) const {
    const char* begin = source_.data();
    const std::less_equal<const char*> notAfter;
    return !source_.empty() && notAfter(begin, text.data()) &&
           notAfter(text.data() + text.size(), begin + source_.size());
}

std::string_view StyleSheet::Keep(std::string_view text) {
    return InSource(text) ? text : texts_.Store(text);
}

StoredDeclaration StyleSheet::StoreValue(PropertyId id, std::string_view value, std::string_view& kept) {
    const bool inSource = InSource(value);
    kept = inSource ? value : texts_.Store(value);
    uint32_t position = 0;
    if (!inSource && kept.size() < StoredDeclaration::kLongValue &&
        texts_.PositionOfLast(kept.data(), position))
        return StoredDeclaration{kInArena | position, uint16_t(kept.size()), id};
    if (longValues_.size() >= UINT32_MAX) throw std::bad_alloc();
    longValues_.push_back(kept);
    return StoredDeclaration{uint32_t(longValues_.size() - 1), StoredDeclaration::kLongValue, id};
}

void StyleSheet::AddSelector(std::string_view text) {
    if (text.size() >= Selector::kMaxText || selectors_.size() >= UINT32_MAX - 1) throw std::bad_alloc();
    Grow(selectors_, 1);
    // Hashed now, while the text is in the cache, for the index made later;
    // once it is made, a rule's selectors are indexed as the rule is kept.
    if (!indexed_) Grow(selectorHashes_, 1);
    SelectorKind kind = SelectorKind::Simple;
    uint32_t split = 0;
    const std::string_view kept = KeepSelectorText(text, kind, split);
    // Made in place: a copy through memory stalls on the parts just written.
    selectors_.emplace_back(kept, kind, split);
    if (!indexed_) selectorHashes_.push_back(HashName(kept));
}

std::string_view StyleSheet::KeepSelectorText(std::string_view text, SelectorKind& kind,
                                              uint32_t& split) {
    if (text == "*") {
        kind = SelectorKind::Universal;
        return Keep(text);
    }
    size_t at = text.find('.');
    if (at == std::string_view::npos) at = text.find('#');
    if (at == std::string_view::npos) {
        kind = SelectorKind::Simple;
        return Keep(text);
    }
    kind = SelectorKind::Class;
    split = uint32_t(at);
    if (text[at] == '.') return Keep(text);
    // An id part is read as a class part: the text is written anew.
    char* rewritten = texts_.Allocate(text.size());
    std::memcpy(rewritten, text.data(), text.size());
    rewritten[at] = '.';
    return std::string_view(rewritten, text.size());
}

Declaration StyleSheet::AddDeclaration(PropertyId id, std::string_view value) {
    if (value.size() >= UINT32_MAX) throw std::bad_alloc();
    // Most values lie in the viewed source, short and near enough to be
    // placed where they are; StoreValue places the others. Either way the
    // declaration is handed back as Read() would give it: the text kept.
    if (InSource(value) && value.size() < StoredDeclaration::kLongValue) {
        const size_t offset = size_t(value.data() - source_.data());
        if (offset < kInArena) {
            declarations_.Append(StoredDeclaration{uint32_t(offset), uint16_t(value.size()), id});
            return Declaration(id, value);
        }
    }
    std::string_view kept;
    declarations_.Append(StoreValue(id, value, kept));
    return Declaration(id, kept);
}

void StyleSheet::KeepRule() {
    if (rules_.size() >= UINT32_MAX - 1) throw std::bad_alloc();
    const Span<const StoredDeclaration> declarations = declarations_.Open();
    if (declarations.size() > UINT32_MAX) throw std::bad_alloc();
    const size_t selectorCount = selectors_.size() - pendingSelector_;
    // Room first, so that nothing below can fail once the rule is indexed.
    Grow(rules_, 1);
    if (indexed_) {
        ReserveIndex(selectorCount);
        Grow(selectorNames_, selectorCount);
    }
    // Made in place, field by field: a copy through memory stalls on the
    // fields just written.
    StyleRule& rule = rules_.emplace_back();
    rule.firstSelector = pendingSelector_;
    rule.declarationCount = uint32_t(declarations.size());
    rule.declarations = declarations.begin();
    declarations_.Close();
    pendingSelector_ = uint32_t(selectors_.size());
    if (indexed_) IndexRule(uint32_t(rules_.size() - 1));
}

void StyleSheet::DropRule() {
    selectors_.resize(pendingSelector_);
    if (selectorHashes_.size() > pendingSelector_) selectorHashes_.resize(pendingSelector_);
    declarations_.DropOpen();
}

void StyleSheet::FinishBuilding() {
    DropRule();
    // Arrays that double carry up to as much room again as they use; the
    // copies are small beside what the sheet goes on to make. A copy that
    // fails throws (shrink_to_fit would go on quietly), leaving the array
    // as it was. An array that stayed within the room the sheet was made
    // in keeps it, for the sheet after.
    if (rules_.capacity() > roomRules_ && rules_.capacity() != rules_.size())
        std::vector<StyleRule>(rules_.begin(), rules_.end()).swap(rules_);
    if (selectors_.capacity() > roomSelectors_ && selectors_.capacity() != selectors_.size())
        std::vector<Selector>(selectors_.begin(), selectors_.end()).swap(selectors_);
}

namespace {

template <class Vector>
size_t RoomOf(const Vector& vector) {
    return vector.capacity() * sizeof(typename Vector::value_type);
}

// Moves the vector's room, emptied, to the vector of a room when that fits
// in what is left of bytes, and takes it from there; frees it otherwise.
template <class Vector>
void MoveWithin(Vector& from, Vector& to, size_t& bytes) {
    from.clear();
    if (RoomOf(from) <= bytes) {
        bytes -= RoomOf(from);
        to.swap(from);
    }
    Vector().swap(from);
}

}  // namespace

// A sheet and a room hold the same arrays and chunks under the same names.
template <class Holder>
size_t StyleSheet::BytesHeld(const Holder& held) {
    return held.declarations_.RoomBytes() + held.texts_.RoomBytes() + RoomOf(held.selectors_) +
           RoomOf(held.rules_) + RoomOf(held.longValues_) + RoomOf(held.entries_) + RoomOf(held.slots_) +
           RoomOf(held.links_) + RoomOf(held.selectorNames_);
}

size_t StyleSheet::Room::Bytes() const { return BytesHeld(*this); }

StyleSheet::StyleSheet(Room&& room) noexcept
    : texts_(std::move(room.texts_)), declarations_(std::move(room.declarations_)) {
    selectors_.swap(room.selectors_);
    longValues_.swap(room.longValues_);
    rules_.swap(room.rules_);
    entries_.swap(room.entries_);
    slots_.swap(room.slots_);
    links_.swap(room.links_);
    selectorNames_.swap(room.selectorNames_);
    roomRules_ = rules_.capacity();
    roomSelectors_ = selectors_.capacity();
}

size_t StyleSheet::RoomBytes() const { return BytesHeld(*this); }

StyleSheet::Room StyleSheet::ReleaseRoom(size_t bytes) noexcept {
    source_ = std::string_view();
    pendingSelector_ = 0;
    indexed_ = false;
    Room room;
    declarations_.ClearKeeping(bytes);
    bytes -= declarations_.RoomBytes();
    room.declarations_ = std::move(declarations_);
    texts_.ClearKeeping(bytes);
    bytes -= texts_.RoomBytes();
    room.texts_ = std::move(texts_);
    MoveWithin(selectors_, room.selectors_, bytes);
    MoveWithin(rules_, room.rules_, bytes);
    MoveWithin(entries_, room.entries_, bytes);
    MoveWithin(slots_, room.slots_, bytes);
    MoveWithin(links_, room.links_, bytes);
    MoveWithin(selectorNames_, room.selectorNames_, bytes);
    MoveWithin(longValues_, room.longValues_, bytes);
    return room;
}

size_t StyleSheet::NameCount() const {
    EnsureIndex();
    return entries_.size();
}

uint32_t StyleSheet::NameOf(size_t selector) const {
    EnsureIndex();
    return selectorNames_[selector];
}

std::string_view StyleSheet::NameText(uint32_t name) const {
    EnsureIndex();
    return selectors_[entries_.at(name).selector].GetText();
}

void StyleSheet::ReserveIndex(size_t names) const {
    if (names > UINT32_MAX / 4 - entries_.size() || names > UINT32_MAX / 4 - links_.size())
        throw std::bad_alloc();
    Grow(entries_, names);
    Grow(links_, names);
    ReserveSlots(entries_.size() + names);
}

void StyleSheet::ReserveSlots(size_t names) const {
    size_t slots = slots_.empty() ? 16 : slots_.size();
    while (slots < 2 * names) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
}

void StyleSheet::Rehash(size_t slots) const {
    // An empty table takes its size in the room kept from the sheet before.
    if (slots_.empty() && slots <= slots_.capacity()) {
        slots_.assign(slots, NameSlot());
        return;
    }
    RehashSlots(slots_, slots, IsFreeSlot, [](const NameSlot& slot) { return slot.hash; });
}

void StyleSheet::EnsureIndex() const {
    if (indexed_) return;
    // Links and selector numbers take one place per selector; the names,
    // often far fewer, make their room as they come. The table is sized
    // for as many names as selectors at once (eight to sixteen bytes a
    // selector), since each doubling would place every name again, up to
    // a size that stays in the core's cache, so that a sheet whose
    // selectors repeat a few names keeps a small table. Beyond that size
    // each name's slot is a miss: IndexRule fetches the slots of the
    // selectors a few places ahead, so that the misses overlap.
    const size_t selectors = pendingSelector_;
    try {
        if (selectors > UINT32_MAX / 4) throw std::bad_alloc();
        links_.reserve(selectors);
        selectorNames_.reserve(selectors);
        ReserveIndex(std::min<size_t>(selectors, 1024));
        ReserveSlots(std::min(selectors, kCachedSlots / 2));
        for (uint32_t rule = 0; rule < rules_.size(); ++rule) IndexRule(rule);
        // The hashes have served: their room goes before the sheet is read.
        std::vector<uint32_t>().swap(selectorHashes_);
    } catch (...) {
        entries_.clear();
        slots_.clear();
        links_.clear();
        selectorNames_.clear();
        throw;
    }
    indexed_ = true;
}

namespace {

uint64_t Load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

uint32_t Load4(const char* p) {
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

uint64_t Mix(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 32);
}

}  // namespace

// Selector texts are short: eight bytes at a time, the last eight (or the
// first and last four) overlapping what came before, and the length, mixed
// in place, with no call.
uint32_t StyleSheet::HashName(std::string_view name) {
    const char* p = name.data();
    const size_t n = name.size();
    uint64_t hash = 0x9e3779b97f4a7c15ull ^ n;
    if (n >= 8) {
        for (size_t at = 0; at + 8 < n; at += 8) hash = Mix(hash, Load8(p + at));
        hash = Mix(hash, Load8(p + n - 8));
    } else if (n >= 4) {
        hash = Mix(hash, uint64_t(Load4(p)) | uint64_t(Load4(p + n - 4)) << 32);
    } else if (n > 0) {
        hash = Mix(hash, uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8 |
                             uint64_t(uint8_t(p[n - 1])) << 16);
    }
    hash *= 0xc4ceb9fe1a85ec53ull;
    return uint32_t(hash >> 32);
}

size_t StyleSheet::Probe(std::string_view name, uint32_t hash) const {
    return ProbeSlots(
        slots_.data(), slots_.size(), hash, IsFreeSlot, [this, hash, name](const NameSlot& slot) {
            return slot.hash == hash && selectors_[entries_[slot.entry - 1].selector].GetText() == name;
        });
}

const StyleSheet::NameEntry* StyleSheet::FindEntry(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const NameSlot& slot = slots_[Probe(name, HashName(name))];
    return slot.entry != 0 ? &entries_[slot.entry - 1] : nullptr;
}

// Room for the rule's links and selector numbers has been made; a name
// beyond the room reserved grows the table, which only the first indexing
// lets happen (it starts again from nothing when that fails).
void StyleSheet::IndexRule(uint32_t rule) const {
    const Span<const Selector> selectors = SelectorsOf(rules_[rule]);
    for (size_t k = 0; k < selectors.size(); ++k) {
        const std::string_view text = selectors[k].GetText();
        const size_t selector = rules_[rule].firstSelector + k;
        const uint32_t hash =
            selector < selectorHashes_.size() ? selectorHashes_[selector] : HashName(text);
        if (slots_.size() > kCachedSlots && selector + kSlotsFetchedAhead < selectorHashes_.size()) {
            const size_t ahead = selectorHashes_[selector + kSlotsFetchedAhead] & (slots_.size() - 1);
            PrefetchForWrite(&slots_[ahead]);
        }
        size_t i = Probe(text, hash);
        if (slots_[i].entry == 0) {
            if (entries_.size() >= UINT32_MAX / 4) throw std::bad_alloc();
            Grow(entries_, 1);
            if (2 * (entries_.size() + 1) > slots_.size()) {
                Rehash(2 * slots_.size());
                i = Probe(text, hash);
            }
            // Made in place, field by field: a copy through memory stalls
            // on the fields just written.
            entries_.emplace_back().selector = uint32_t(selector);
            slots_[i] = NameSlot{hash, uint32_t(entries_.size())};
        }
        const uint32_t found = slots_[i].entry - 1;
        selectorNames_.push_back(found);
        NameEntry& entry = entries_[found];
        // A rule naming one text twice is listed once.
        if (entry.lastLink != kNoLink && links_[entry.lastLink].rule == rule) continue;
        RuleLink& made = links_.emplace_back();
        made.rule = rule;
        made.next = kNoLink;
        const uint32_t link = uint32_t(links_.size() - 1);
        if (entry.lastLink == kNoLink) {
            entry.firstLink = link;
        } else {
            links_[entry.lastLink].next = link;
        }
        entry.lastLink = link;
    }
}

void StyleSheet::FillFrom(const NameEntry& entry, ResolvedStyle& style) const {
    for (uint32_t link = entry.firstLink; link != kNoLink; link = links_[link].next) {
        for (const Declaration declaration : DeclarationsOf(rules_[links_[link].rule]))
            style.Store(declaration.GetPropertyId(), declaration.GetValue());
    }
}

void StyleSheet::CollectFrom(const NameEntry& entry, DeclarationList& out) const {
    // A list filled for one name after another starts with room for a few
    // rules' declarations rather than growing from one.
    if (out.capacity() == 0) out.reserve(kFirstCollected);
    for (uint32_t link = entry.firstLink; link != kNoLink; link = links_[link].next) {
        for (const Declaration declaration : DeclarationsOf(rules_[links_[link].rule]))
            out.push_back(declaration);
    }
}

void StyleSheet::ResolveInto(std::string_view name, ResolvedStyle& style) const {
    EnsureIndex();
    style.Clear();
    if (const NameEntry* found = FindEntry(name)) FillFrom(*found, style);
}

// Skips the hash lookup. An unknown number throws after style has been emptied, whereas an unknown
// text just leaves it empty.
void StyleSheet::ResolveInto(uint32_t name, ResolvedStyle& style) const {
    EnsureIndex();
    style.Clear();
    FillFrom(entries_.at(name), style);
}

void StyleSheet::CollectMatchingDeclarations(std::string_view name, DeclarationList& out) const {
    EnsureIndex();
    out.clear();
    if (const NameEntry* found = FindEntry(name)) CollectFrom(*found, out);
}

void StyleSheet::CollectMatchingDeclarations(uint32_t name, DeclarationList& out) const {
    EnsureIndex();
    out.clear();
    CollectFrom(entries_.at(name), out);
}

}  // namespace rv12

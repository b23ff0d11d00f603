// The style sheet: its flat rules, the index by selector text, and the
// cascade that resolves a name into the values that apply to it.
#include "cssom/style_sheet.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace rv12 {

namespace {

bool IsTableId(PropertyId id) { return id >= 1 && id <= prop::Count; }

// Room for at least size + more elements, growing geometrically so that
// repeated calls stay linear.
template <class Vector>
void Grow(Vector& vector, size_t more) {
    const size_t needed = vector.size() + more;
    if (needed > vector.capacity()) vector.reserve(std::max(needed, 2 * vector.capacity()));
}

}  // namespace

void ResolvedStyle::Store(PropertyId id, std::string_view value) {
    if (IsTableId(id)) {
        if (slots_[id] != 0) {
            values_[slots_[id] - 1] = value;
        } else {
            values_.push_back(value);
            slots_[id] = uint8_t(values_.size());
        }
    } else {
        otherValues_[id] = value;
    }
}

std::string_view ResolvedStyle::ValueRef(PropertyId id) const {
    if (IsTableId(id)) {
        const uint8_t slot = slots_[id];
        return slot != 0 ? values_[slot - 1] : std::string_view();
    }
    const auto found = otherValues_.find(id);
    return found != otherValues_.end() ? found->second : std::string_view();
}

void ResolvedStyle::Clear() {
    std::memset(slots_, 0, sizeof slots_);
    values_.clear();
    otherValues_.clear();
}

void StyleSheet::BeginRule() { DropRule(); }

void StyleSheet::AddSelector(std::string_view text) {
    if (text.size() >= UINT32_MAX || selectors_.size() >= UINT32_MAX - 1) throw std::bad_alloc();
    Grow(selectors_, 1);
    if (text == "*") {
        selectors_.emplace_back(texts_.Store(text), SelectorKind::Universal);
        return;
    }
    size_t split = text.find('.');
    if (split == std::string_view::npos) split = text.find('#');
    const std::string_view stored = texts_.Store(text);
    if (split == std::string_view::npos) {
        selectors_.emplace_back(stored, SelectorKind::Simple);
        return;
    }
    const_cast<char*>(stored.data())[split] = '.';
    selectors_.emplace_back(stored, SelectorKind::Class, uint32_t(split));
}

const Declaration& StyleSheet::AddDeclaration(PropertyId id, std::string_view value) {
    if (value.size() >= UINT32_MAX || declarations_.size() >= UINT32_MAX - 1) throw std::bad_alloc();
    Grow(declarations_, 1);
    declarations_.emplace_back(id, texts_.Store(value));
    return declarations_.back();
}

void StyleSheet::KeepRule() {
    if (rules_.size() >= UINT32_MAX - 1) throw std::bad_alloc();
    const StyleRule rule{pending_.firstSelector, uint32_t(selectors_.size() - pending_.firstSelector),
                         pending_.firstDeclaration, uint32_t(declarations_.size() - pending_.firstDeclaration)};
    // Room first, so that nothing below can fail once the rule is indexed.
    Grow(rules_, 1);
    if (indexed_) {
        ReserveIndex(rule.selectorCount);
        Grow(selectorNames_, rule.selectorCount);
    }
    rules_.push_back(rule);
    pending_ = StyleRule{uint32_t(selectors_.size()), 0, uint32_t(declarations_.size()), 0};
    if (indexed_) IndexRule(uint32_t(rules_.size() - 1));
}

void StyleSheet::DropRule() {
    selectors_.resize(pending_.firstSelector);
    declarations_.resize(pending_.firstDeclaration);
}

size_t StyleSheet::NameCount() const {
    EnsureIndex();
    return entries_.size();
}

uint32_t StyleSheet::NameOf(size_t selector) const {
    EnsureIndex();
    return selectorNames_[selector];
}

void StyleSheet::ReserveIndex(size_t names) const {
    if (names > UINT32_MAX / 4 - entries_.size() || names > UINT32_MAX / 4 - links_.size()) throw std::bad_alloc();
    Grow(entries_, names);
    Grow(links_, names);
    size_t slots = slots_.empty() ? 16 : slots_.size();
    while (slots < 2 * (entries_.size() + names)) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
}

void StyleSheet::Rehash(size_t slots) const {
    std::vector<NameSlot> grown(slots);
    const size_t mask = slots - 1;
    for (const NameSlot& slot : slots_) {
        if (slot.entry == 0) continue;
        size_t i = slot.hash & mask;
        while (grown[i].entry != 0) i = (i + 1) & mask;
        grown[i] = slot;
    }
    slots_.swap(grown);
}

void StyleSheet::EnsureIndex() const {
    if (indexed_) return;
    const size_t selectors = pending_.firstSelector;
    try {
        ReserveIndex(selectors);
        selectorNames_.reserve(selectors);
    } catch (...) {
        entries_.clear();
        slots_.clear();
        links_.clear();
        selectorNames_.clear();
        throw;
    }
    for (uint32_t rule = 0; rule < rules_.size(); ++rule) IndexRule(rule);
    indexed_ = true;
}

uint32_t StyleSheet::HashName(std::string_view name) {
    const size_t hash = std::hash<std::string_view>()(name);
    return uint32_t(hash ^ (uint64_t(hash) >> 32));
}

const StyleSheet::NameEntry* StyleSheet::FindEntry(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const uint32_t hash = HashName(name);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].entry != 0; i = (i + 1) & mask) {
        if (slots_[i].hash == hash) {
            const NameEntry& entry = entries_[slots_[i].entry - 1];
            if (entry.name == name) return &entry;
        }
    }
    return nullptr;
}

// Room for the rule's names, links and selector numbers has been made.
void StyleSheet::IndexRule(uint32_t rule) const {
    const size_t mask = slots_.size() - 1;
    for (const Selector& selector : SelectorsOf(rules_[rule])) {
        const std::string_view text = selector.GetText();
        const uint32_t hash = HashName(text);
        size_t i = hash & mask;
        uint32_t found = kNoName;
        for (; slots_[i].entry != 0; i = (i + 1) & mask) {
            if (slots_[i].hash == hash && entries_[slots_[i].entry - 1].name == text) {
                found = slots_[i].entry - 1;
                break;
            }
        }
        if (found == kNoName) {
            entries_.push_back(NameEntry{text});
            found = uint32_t(entries_.size() - 1);
            slots_[i] = NameSlot{hash, found + 1};
        }
        selectorNames_.push_back(found);
        NameEntry& entry = entries_[found];
        // A rule naming one text twice is listed once.
        if (entry.lastLink != kNoLink && links_[entry.lastLink].rule == rule) continue;
        links_.push_back(RuleLink{rule, kNoLink});
        const uint32_t link = uint32_t(links_.size() - 1);
        if (entry.lastLink == kNoLink) {
            entry.firstLink = link;
        } else {
            links_[entry.lastLink].next = link;
        }
        entry.lastLink = link;
    }
}

void StyleSheet::ResolveInto(std::string_view name, ResolvedStyle& style) const {
    EnsureIndex();
    style.Clear();
    const NameEntry* found = FindEntry(name);
    if (found == nullptr) return;
    for (uint32_t link = found->firstLink; link != kNoLink; link = links_[link].next) {
        for (const Declaration& declaration : DeclarationsOf(rules_[links_[link].rule]))
            style.Store(declaration.GetPropertyId(), declaration.GetValue());
    }
}

void StyleSheet::CollectMatchingDeclarations(std::string_view name, DeclarationList& out) const {
    EnsureIndex();
    out.clear();
    const NameEntry* found = FindEntry(name);
    if (found == nullptr) return;
    for (uint32_t link = found->firstLink; link != kNoLink; link = links_[link].next) {
        for (const Declaration& declaration : DeclarationsOf(rules_[links_[link].rule]))
            out.push_back(&declaration);
    }
}

}  // namespace rv12

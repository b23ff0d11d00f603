// The style sheet: its rules, the index by selector text, and the cascade
// that resolves a name into the values that apply to it.
#include "cssom/style_sheet.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "cssom/object_factory.h"

namespace rv12 {

namespace {

bool IsTableId(PropertyId id) { return id >= 1 && id <= prop::Count; }

}  // namespace

ResolvedStyle::ResolvedStyle(std::string name) : name_(std::move(name)) {}

ResolvedStyle::~ResolvedStyle() = default;

const std::string** ResolvedStyle::Find(PropertyId id) {
    if (IsTableId(id)) return slots_[id] != 0 ? &values_[slots_[id] - 1] : nullptr;
    const auto found = otherValues_.find(id);
    return found != otherValues_.end() ? &found->second : nullptr;
}

void ResolvedStyle::Store(PropertyId id, const std::string* value) {
    if (const std::string** stored = Find(id)) {
        *stored = value;
    } else if (IsTableId(id)) {
        values_.push_back(value);
        slots_[id] = uint8_t(values_.size());
    } else {
        otherValues_.emplace(id, value);
    }
}

void ResolvedStyle::Refer(PropertyId id, const std::string& value) { Store(id, &value); }

const std::string& ResolvedStyle::ValueRef(PropertyId id) const {
    static const std::string empty;
    if (IsTableId(id)) {
        const uint8_t slot = slots_[id];
        return slot != 0 ? *values_[slot - 1] : empty;
    }
    const auto found = otherValues_.find(id);
    return found != otherValues_.end() ? *found->second : empty;
}

bool ResolvedStyle::IsEmpty() const { return values_.empty() && otherValues_.empty(); }

void ResolvedStyle::ReserveValues(size_t count) { values_.reserve(std::min<size_t>(count, prop::Count)); }

void ResolvedStyle::Clear() {
    std::memset(slots_, 0, sizeof slots_);
    values_.clear();
    otherValues_.clear();
}

StyleSheet::StyleSheet() = default;

StyleSheet::~StyleSheet() {
    while (!rules_.empty()) {
        delete rules_.back();
        rules_.pop_back();
    }
    // Names are not read from here on, so the texts they view may be gone.
    for (NameEntry& entry : entries_) delete entry.resolved;
}

void StyleSheet::AddRule(StyleRule* rule) {
    if (rule == nullptr) return;
    std::unique_ptr<StyleRule> owned(rule);
    // Room first, so that nothing below can fail once the rule is indexed.
    if (rules_.size() == rules_.capacity()) rules_.reserve(rules_.empty() ? 16 : rules_.size() * 2);
    if (indexed_) {
        ReserveIndex(rule->GetSelectors().size());
        IndexRule(rule);
    }
    rules_.push_back(owned.release());
}

namespace {

// Room for at least size + more elements, growing geometrically so that
// repeated calls stay linear.
template <class Vector>
void Grow(Vector& vector, size_t more) {
    const size_t needed = vector.size() + more;
    if (needed > vector.capacity()) vector.reserve(std::max(needed, 2 * vector.capacity()));
}

}  // namespace

void StyleSheet::ReserveIndex(size_t names) const {
    // Entry indexes and links are 32 bits wide.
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
    size_t selectors = 0;
    for (const StyleRule* rule : rules_) selectors += rule->GetSelectors().size();
    try {
        ReserveIndex(selectors);
    } catch (...) {
        // No result is cached before the index exists, so nothing else is lost.
        entries_.clear();
        slots_.clear();
        links_.clear();
        throw;
    }
    for (StyleRule* rule : rules_) IndexRule(rule);
    indexed_ = true;
}

uint32_t StyleSheet::HashName(std::string_view name) {
    const size_t hash = std::hash<std::string_view>()(name);
    return uint32_t(hash ^ (uint64_t(hash) >> 32));
}

StyleSheet::NameEntry* StyleSheet::FindEntry(std::string_view name, uint32_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].entry != 0; i = (i + 1) & mask) {
        if (slots_[i].hash == hash) {
            NameEntry& entry = entries_[slots_[i].entry - 1];
            if (entry.name == name) return &entry;
        }
    }
    return nullptr;
}

StyleSheet::NameEntry& StyleSheet::AddEntry(std::string_view name, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    entries_.push_back(NameEntry{name});
    slots_[i] = NameSlot{hash, uint32_t(entries_.size())};
    return entries_.back();
}

void StyleSheet::IndexRule(StyleRule* rule) const {
    for (const Selector* selector : rule->GetSelectors()) {
        if (selector == nullptr) continue;
        const std::string_view text(selector->GetText());
        const uint32_t hash = HashName(text);
        NameEntry* entry = FindEntry(text, hash);
        if (entry == nullptr) entry = &AddEntry(text, hash);
        // A rule naming one text twice is listed once.
        if (entry->lastLink != kNoLink && links_[entry->lastLink].rule == rule) continue;
        links_.push_back(RuleLink{rule, kNoLink});
        const uint32_t link = uint32_t(links_.size() - 1);
        if (entry->lastLink == kNoLink) {
            entry->firstLink = link;
        } else {
            links_[entry->lastLink].next = link;
        }
        entry->lastLink = link;
    }
}

void StyleSheet::FillFrom(const NameEntry& entry, ResolvedStyle& style) const {
    size_t declarations = 0;
    for (uint32_t link = entry.firstLink; link != kNoLink; link = links_[link].next) {
        declarations += links_[link].rule->GetDeclarations().size();
    }
    style.ReserveValues(declarations);
    for (uint32_t link = entry.firstLink; link != kNoLink; link = links_[link].next) {
        for (const Declaration* declaration : links_[link].rule->GetDeclarations()) {
            if (declaration != nullptr) style.Refer(declaration->GetPropertyId(), declaration->GetValue());
        }
    }
}

ResolvedStyle* StyleSheet::Resolve(const char* name) {
    return Resolve(std::string_view(name != nullptr ? name : ""));
}

ResolvedStyle* StyleSheet::Resolve(std::string_view name) {
    EnsureIndex();
    const uint32_t hash = HashName(name);
    NameEntry* found = FindEntry(name, hash);
    if (found != nullptr && found->resolved != nullptr) return found->resolved;

    auto style = std::make_unique<ResolvedStyle>(std::string(name));
    if (found != nullptr) {
        FillFrom(*found, *style);
    } else {
        // A name no rule has: the entry views the style's own name.
        ReserveIndex(1);
        found = &AddEntry(std::string_view(style->GetName()), hash);
    }
    found->resolved = style.release();
    return found->resolved;
}

void StyleSheet::ResolveInto(std::string_view name, ResolvedStyle& style) const {
    EnsureIndex();
    style.Clear();
    if (const NameEntry* found = FindEntry(name, HashName(name))) FillFrom(*found, style);
}

DeclarationList* StyleSheet::GetMatchingDeclarations(const char* name) const {
    return GetMatchingDeclarations(std::string_view(name != nullptr ? name : ""));
}

DeclarationList* StyleSheet::GetMatchingDeclarations(std::string_view name) const {
    std::unique_ptr<DeclarationList> list(ObjectFactory::Instance().CreateDeclarationList());
    CollectMatchingDeclarations(name, *list);
    return list.release();
}

void StyleSheet::CollectMatchingDeclarations(std::string_view name, DeclarationList& out) const {
    EnsureIndex();
    out.clear();
    const NameEntry* found = FindEntry(name, HashName(name));
    if (found == nullptr) return;
    for (uint32_t link = found->firstLink; link != kNoLink; link = links_[link].next) {
        for (Declaration* declaration : links_[link].rule->GetDeclarations()) {
            if (declaration != nullptr) out.push_back(declaration);
        }
    }
}

}  // namespace rv12

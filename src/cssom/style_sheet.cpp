// The style sheet: its rules, the index by selector text, and the cascade
// that resolves a name into the values that apply to it.
#include "cssom/style_sheet.h"

#include <algorithm>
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

StyleSheet::StyleSheet() = default;

StyleSheet::~StyleSheet() {
    while (!rules_.empty()) {
        delete rules_.back();
        rules_.pop_back();
    }
    // Keys are not read from here on, so the texts they view may be gone.
    for (auto& entry : names_) delete entry.second.resolved;
    names_.clear();
}

void StyleSheet::AddRule(StyleRule* rule) {
    if (rule == nullptr) return;
    std::unique_ptr<StyleRule> owned(rule);
    // Room first, so that nothing below can fail once the rule is indexed.
    if (rules_.size() == rules_.capacity()) rules_.reserve(rules_.empty() ? 16 : rules_.size() * 2);
    if (indexed_) {
        try {
            IndexRule(rule);
        } catch (...) {
            UnindexRule(rule);
            throw;
        }
    }
    rules_.push_back(owned.release());
}

void StyleSheet::EnsureIndex() const {
    if (indexed_) return;
    size_t selectors = 0;
    for (const StyleRule* rule : rules_) selectors += rule->GetSelectors().size();
    try {
        names_.reserve(selectors);
        for (StyleRule* rule : rules_) IndexRule(rule);
    } catch (...) {
        // No result is cached before the index exists, so nothing else is lost.
        names_.clear();
        throw;
    }
    indexed_ = true;
}

void StyleSheet::IndexRule(StyleRule* rule) const {
    for (const Selector* selector : rule->GetSelectors()) {
        if (selector == nullptr) continue;
        const std::string& text = selector->GetText();
        std::vector<StyleRule*>& named = names_[std::string_view(text)].rules;
        // A rule naming one text twice is listed once.
        if (named.empty() || named.back() != rule) named.push_back(rule);
    }
}

void StyleSheet::UnindexRule(const StyleRule* rule) const noexcept {
    for (const Selector* selector : rule->GetSelectors()) {
        if (selector == nullptr) continue;
        const auto found = names_.find(std::string_view(selector->GetText()));
        if (found == names_.end()) continue;
        std::vector<StyleRule*>& named = found->second.rules;
        if (!named.empty() && named.back() == rule) named.pop_back();
        if (named.empty() && found->second.resolved == nullptr) names_.erase(found);
    }
}

const std::vector<StyleRule*>* StyleSheet::RulesNamed(std::string_view name) const {
    EnsureIndex();
    const auto found = names_.find(name);
    return found != names_.end() && !found->second.rules.empty() ? &found->second.rules : nullptr;
}

ResolvedStyle* StyleSheet::Resolve(const char* name) {
    return Resolve(std::string_view(name != nullptr ? name : ""));
}

ResolvedStyle* StyleSheet::Resolve(std::string_view name) {
    EnsureIndex();
    auto found = names_.find(name);
    if (found != names_.end() && found->second.resolved != nullptr) return found->second.resolved;

    auto style = std::make_unique<ResolvedStyle>(std::string(name));
    if (found != names_.end()) {
        size_t declarations = 0;
        for (const StyleRule* rule : found->second.rules) declarations += rule->GetDeclarations().size();
        style->ReserveValues(declarations);
        for (const StyleRule* rule : found->second.rules) {
            for (const Declaration* declaration : rule->GetDeclarations()) {
                if (declaration != nullptr) {
                    style->Refer(declaration->GetPropertyId(), declaration->GetValue());
                }
            }
        }
    } else {
        // A name no rule has: the entry's key views the style's own name.
        found = names_.emplace(std::string_view(style->GetName()), NameEntry{}).first;
    }
    found->second.resolved = style.release();
    return found->second.resolved;
}

DeclarationList* StyleSheet::GetMatchingDeclarations(const char* name) const {
    return GetMatchingDeclarations(std::string_view(name != nullptr ? name : ""));
}

DeclarationList* StyleSheet::GetMatchingDeclarations(std::string_view name) const {
    const std::vector<StyleRule*>* rules = RulesNamed(name);
    std::unique_ptr<DeclarationList> list(ObjectFactory::Instance().CreateDeclarationList());
    if (rules != nullptr) {
        for (const StyleRule* rule : *rules) {
            for (Declaration* declaration : rule->GetDeclarations()) {
                if (declaration != nullptr) list->push_back(declaration);
            }
        }
    }
    return list.release();
}

}  // namespace rv12

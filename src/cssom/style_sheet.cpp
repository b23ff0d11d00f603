#include "cssom/style_sheet.h"

#include <utility>

#include "cssom/object_factory.h"

namespace rv12 {

namespace {

bool IsTableId(PropertyId id) { return id >= 1 && id <= prop::Count; }

}  // namespace

ResolvedStyle::ResolvedStyle(std::string name) : name_(std::move(name)) {}

ResolvedStyle::~ResolvedStyle() = default;

void ResolvedStyle::Set(PropertyId id, const std::string& value) {
    if (!IsTableId(id)) {
        otherValues_.insert_or_assign(id, value);
        return;
    }
    uint8_t& slot = slots_[id];
    if (slot != 0) {
        values_[slot - 1] = value;
    } else {
        values_.push_back(value);
        slot = uint8_t(values_.size());
    }
}

const std::string& ResolvedStyle::ValueRef(PropertyId id) const {
    static const std::string empty;
    if (IsTableId(id)) {
        const uint8_t slot = slots_[id];
        return slot != 0 ? values_[slot - 1] : empty;
    }
    const auto found = otherValues_.find(id);
    return found != otherValues_.end() ? found->second : empty;
}

std::string ResolvedStyle::GetValueOf(PropertyId id) const { return ValueRef(id); }

Declaration* ResolvedStyle::GetDeclarationFor(PropertyId id) const {
    std::unique_ptr<Declaration> declaration(ObjectFactory::Instance().CreateDeclaration(0, ""));
    const bool stored = IsTableId(id) ? slots_[id] != 0 : otherValues_.count(id) != 0;
    if (stored) declaration->Assign(id, ValueRef(id).c_str());
    return declaration.release();
}

bool ResolvedStyle::IsEmpty() const { return values_.empty() && otherValues_.empty(); }

StyleSheet::StyleSheet() = default;

StyleSheet::~StyleSheet() {
    // The index keys view selector texts, so it goes before the rules.
    rulesByName_.clear();
    while (!rules_.empty()) {
        delete rules_.back();
        rules_.pop_back();
    }
    for (auto& entry : cache_) delete entry.second;
    cache_.clear();
}

void StyleSheet::AddRule(StyleRule* rule) {
    if (rule == nullptr) return;
    std::unique_ptr<StyleRule> owned(rule);
    // Room first, so that nothing below can fail once the rule is indexed.
    if (rules_.size() == rules_.capacity()) rules_.reserve(rules_.empty() ? 16 : rules_.size() * 2);
    try {
        IndexRule(rule);
    } catch (...) {
        UnindexRule(rule);
        throw;
    }
    rules_.push_back(owned.release());
}

void StyleSheet::IndexRule(StyleRule* rule) {
    for (const Selector* selector : rule->GetSelectors()) {
        if (selector == nullptr) continue;
        const std::string& text = selector->GetText();
        std::vector<StyleRule*>& named = rulesByName_[std::string_view(text)];
        // A rule naming one text twice is listed once.
        if (named.empty() || named.back() != rule) named.push_back(rule);
    }
}

void StyleSheet::UnindexRule(const StyleRule* rule) noexcept {
    for (const Selector* selector : rule->GetSelectors()) {
        if (selector == nullptr) continue;
        const auto found = rulesByName_.find(std::string_view(selector->GetText()));
        if (found == rulesByName_.end()) continue;
        std::vector<StyleRule*>& named = found->second;
        if (!named.empty() && named.back() == rule) named.pop_back();
        if (named.empty()) rulesByName_.erase(found);
    }
}

const std::vector<StyleRule*>* StyleSheet::RulesNamed(std::string_view name) const {
    const auto found = rulesByName_.find(name);
    return found != rulesByName_.end() ? &found->second : nullptr;
}

ResolvedStyle* StyleSheet::Resolve(const char* name) {
    return Resolve(std::string_view(name != nullptr ? name : ""));
}

ResolvedStyle* StyleSheet::Resolve(std::string_view name) {
    const auto cached = cache_.find(name);
    if (cached != cache_.end()) return cached->second;

    auto style = std::make_unique<ResolvedStyle>(std::string(name));
    if (const std::vector<StyleRule*>* rules = RulesNamed(name)) {
        for (const StyleRule* rule : *rules) {
            for (const Declaration* declaration : rule->GetDeclarations()) {
                if (declaration != nullptr) {
                    style->Set(declaration->GetPropertyId(), declaration->GetValue());
                }
            }
        }
    }
    ResolvedStyle* result = style.get();
    cache_.emplace(std::string_view(result->GetName()), result);
    style.release();
    return result;
}

DeclarationList* StyleSheet::GetMatchingDeclarations(const char* name) const {
    return GetMatchingDeclarations(std::string_view(name != nullptr ? name : ""));
}

DeclarationList* StyleSheet::GetMatchingDeclarations(std::string_view name) const {
    std::unique_ptr<DeclarationList> list(ObjectFactory::Instance().CreateDeclarationList());
    if (const std::vector<StyleRule*>* rules = RulesNamed(name)) {
        for (const StyleRule* rule : *rules) {
            for (Declaration* declaration : rule->GetDeclarations()) {
                if (declaration != nullptr) list->push_back(declaration);
            }
        }
    }
    return list.release();
}

}  // namespace rv12

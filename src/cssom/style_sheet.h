// Rules in order of addition and the per-name cascade: every rule that has a
// selector with exactly the name contributes; the last value of a property wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cssom/declaration.h"
#include "cssom/rule.h"
#include "parser/keywords.h"

namespace rv12 {

class ResolvedStyle {
public:
    explicit ResolvedStyle(std::string name);
    ~ResolvedStyle();

    const std::string& GetName() const { return name_; }
    // Replaces any value stored under the id.
    void Set(PropertyId id, const std::string& value);
    // Copy of the stored text, empty when none.
    std::string GetValueOf(PropertyId id) const;
    // Read access without a copy; empty when none.
    const std::string& ValueRef(PropertyId id) const;
    // New plain Declaration owned by the caller: id 0 and "" when absent.
    Declaration* GetDeclarationFor(PropertyId id) const;
    bool IsEmpty() const;

private:
    std::string name_;
    // Table ids keep their value at slots_[id] - 1 in values_ (0: absent), so
    // a style costs little more than the values it holds.
    uint8_t slots_[prop::Count + 1] = {};
    std::vector<std::string> values_;
    std::map<PropertyId, std::string> otherValues_;  // ids outside the table
};

class StyleSheet {
public:
    StyleSheet();
    virtual ~StyleSheet();
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    // Null ignored; the sheet owns the rule.
    void AddRule(StyleRule* rule);
    const std::vector<StyleRule*>& GetRules() const { return rules_; }

    // Never null; cached per name; owned by the sheet.
    ResolvedStyle* Resolve(const char* name);
    ResolvedStyle* Resolve(std::string_view name);
    // New list (caller deletes the list object only) of every declaration of
    // every matching rule in order, repeats included.
    DeclarationList* GetMatchingDeclarations(const char* name) const;
    DeclarationList* GetMatchingDeclarations(std::string_view name) const;

private:
    // Rules that have a selector with this text, in order, each once; null
    // when there are none.
    const std::vector<StyleRule*>* RulesNamed(std::string_view name) const;
    void IndexRule(StyleRule* rule);
    // Undoes a partial IndexRule of the most recently indexed rule.
    void UnindexRule(const StyleRule* rule) noexcept;

    std::vector<StyleRule*> rules_;
    // Keys view the texts of selectors the sheet's rules own.
    std::unordered_map<std::string_view, std::vector<StyleRule*>> rulesByName_;
    // Keys view the names of the cached styles.
    std::unordered_map<std::string_view, ResolvedStyle*> cache_;
};

}  // namespace rv12

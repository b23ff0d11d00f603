// Rules in order of addition and the per-name cascade: every rule that has a
// selector with exactly the name contributes; the last value of a property wins.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cssom/declaration.h"
#include "cssom/rule.h"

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
    std::map<PropertyId, std::string> values_;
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
    // Rules that have a selector with this text, in order, each once.
    const std::vector<StyleRule*>* RulesNamed(std::string_view name) const;

    std::vector<StyleRule*> rules_;
    std::unordered_map<std::string, std::vector<StyleRule*>> rulesByName_;
    std::unordered_map<std::string, ResolvedStyle*> cache_;
};

}  // namespace rv12

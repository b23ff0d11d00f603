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
#include "keywords/keywords.h"

namespace rv12 {

class ResolvedStyle {
public:
    explicit ResolvedStyle(std::string name);
    ~ResolvedStyle();
    ResolvedStyle(const ResolvedStyle&) = delete;
    ResolvedStyle& operator=(const ResolvedStyle&) = delete;

    const std::string& GetName() const { return name_; }
    // The value stored under the id; empty when none.
    const std::string& ValueRef(PropertyId id) const;
    bool IsEmpty() const;
    // Room for this many table values, so that filling grows nothing.
    void ReserveValues(size_t count);

private:
    friend class StyleSheet;
    // Stores the value under the id, in place of any before it. The text
    // stays where it is: the sheet's results view the values of its rules'
    // declarations, which live as long as the sheet and are not changed once
    // the sheet has been filled.
    void Refer(PropertyId id, const std::string& value);
    // Where the value under the id is kept; null when none.
    const std::string** Find(PropertyId id);
    void Store(PropertyId id, const std::string* value);

    std::string name_;
    // Table ids keep their value at slots_[id] - 1 in values_ (0: absent), so
    // a style costs little more than a pointer per value.
    uint8_t slots_[prop::Count + 1] = {};
    std::vector<const std::string*> values_;
    std::map<PropertyId, const std::string*> otherValues_;  // ids outside the table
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
    // Per selector text: the rules that have a selector with it, in order,
    // each once, and its cached result once resolved.
    struct NameEntry {
        std::vector<StyleRule*> rules;
        ResolvedStyle* resolved = nullptr;
    };

    // The index is made at the first lookup, over every rule added by then;
    // rules added later are indexed as they come. Nothing but a lookup needs
    // it, so a sheet that is only written (the export) never pays for it.
    // Const lookups may make it too: like every other use of a sheet, they
    // are not to run on two threads at once.
    void EnsureIndex() const;
    // Rules that have a selector with this text, in order, each once; null
    // when there are none.
    const std::vector<StyleRule*>* RulesNamed(std::string_view name) const;
    void IndexRule(StyleRule* rule) const;
    // Undoes a partial IndexRule of the most recently indexed rule.
    void UnindexRule(const StyleRule* rule) const noexcept;

    std::vector<StyleRule*> rules_;
    // Keys view the texts of selectors the sheet's rules own, or the names of
    // cached styles that no rule names. Filled by the first lookup (const
    // ones included), hence mutable.
    mutable std::unordered_map<std::string_view, NameEntry> names_;
    mutable bool indexed_ = false;
};

}  // namespace rv12

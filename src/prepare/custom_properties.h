// Custom properties and var(): the values a sheet declares for "--name",
// substituted where they are used.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rv12::prepare {

// Name (with "--", letter case significant) to value as written; the values
// are views into the sheet's text.
using CustomValues = std::unordered_map<std::string_view, std::string_view>;

struct Substitution {
    std::string text;  // the value with every var() replaced
    bool complete = false;
    // Where each name came from ("var(--gap) from :root"), or, when not
    // complete, why it stays as written ("--gap is not declared").
    std::vector<std::string> notes;
};

// The custom properties a rule for one selector declares, and the selector
// ("selector" as written, blanks cut), for the report.
struct ScopedValues {
    std::string_view selector;
    const CustomValues* values;
};

// Where var() looks a name up, in this order: the rule's own declarations;
// those of the rules for the parts of its selector, as an element inherits
// them (".btn" for ".btn:hover", then ".card" for ".card .card-body"); those
// of the ":root" and "html" rules in source order (the last wins); and, for a
// name that other rules declare, their value when they all agree.
struct CustomScopes {
    const CustomValues& rule;
    const std::vector<ScopedValues>& parts;
    const CustomValues& root;
    const CustomValues& agreed;
};

// var(--name) and var(--name, fallback) in value, looked up in the scopes;
// values holding var() are resolved in turn. An unknown name without
// fallback, a cycle, or a result beyond a size limit leaves the substitution
// incomplete.
Substitution Substitute(std::string_view value, const CustomScopes& scopes);

// Whether the value holds "var(" in any letter case.
bool HoldsVar(std::string_view value);

}  // namespace rv12::prepare

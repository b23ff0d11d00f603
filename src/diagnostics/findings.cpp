#include "diagnostics/findings.h"

#include <algorithm>

namespace rv12::diagnostics {
namespace {

struct KindRow {
    FindingKind kind;
    const char* name;
};

constexpr KindRow kKinds[] = {
    {FindingKind::EmptyText, "empty-text"},
    {FindingKind::NoRules, "no-rules"},
    {FindingKind::NulByte, "nul-byte"},
    {FindingKind::LostCharacter, "lost-character"},
    {FindingKind::Utf8Mark, "utf8-mark"},
    {FindingKind::AtRule, "at-rule"},
    {FindingKind::AtRuleBlock, "at-rule-block"},
    {FindingKind::OutsideAtRule, "outside-at-rule"},
    {FindingKind::SelectorDropped, "selector-dropped"},
    {FindingKind::NoBlock, "no-block"},
    {FindingKind::UnclosedBlock, "unclosed-block"},
    {FindingKind::UnclosedComment, "unclosed-comment"},
    {FindingKind::EmptyBlock, "empty-block"},
    {FindingKind::NoSelector, "no-selector"},
    {FindingKind::StrayBrace, "stray-brace"},
    {FindingKind::NestedBlock, "nested-block"},
    {FindingKind::NoName, "no-name"},
    {FindingKind::NoValue, "no-value"},
    {FindingKind::UnknownProperty, "unknown-property"},
    {FindingKind::RefusedValue, "refused-value"},
    {FindingKind::UnexpandedShorthand, "unexpanded-shorthand"},
    {FindingKind::UnusedWord, "unused-word"},
    {FindingKind::EmptyShorthand, "empty-shorthand"},
    {FindingKind::RenamedSelector, "renamed-selector"},
    {FindingKind::RepeatedSelector, "repeated-selector"},
    {FindingKind::NoStyle, "no-style"},
    {FindingKind::NotExported, "not-exported"},
    {FindingKind::NoField, "no-field"},
    {FindingKind::RefusedInConversion, "refused-in-conversion"},
    {FindingKind::CutFontName, "cut-font-name"},
    {FindingKind::GenericFamily, "generic-family"},
    {FindingKind::ChangedValue, "changed-value"},
    {FindingKind::NotWrittenBack, "not-written-back"},
};
static_assert(std::size(kKinds) == size_t(FindingKind::NotWrittenBack) + 1, "a kind without a name");

}  // namespace

const char* KindName(FindingKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.name;
    return "finding";
}

bool IsPerStyle(FindingKind kind) {
    return kind == FindingKind::NoField || kind == FindingKind::RefusedInConversion ||
           kind == FindingKind::CutFontName || kind == FindingKind::GenericFamily ||
           kind == FindingKind::ChangedValue;
}

bool IsAboutOneStyle(FindingKind kind) {
    return IsPerStyle(kind) || kind == FindingKind::RenamedSelector ||
           kind == FindingKind::RepeatedSelector || kind == FindingKind::NotExported ||
           kind == FindingKind::NotWrittenBack;
}

void Count(const std::vector<Finding>& findings, FindingCounts& counts) {
    for (const Finding& f : findings) ++counts[KindName(f.kind)];
}

std::string SummaryText(const FindingCounts& counts) {
    size_t total = 0;
    std::vector<std::pair<std::string, size_t>> kinds(counts.begin(), counts.end());
    for (const auto& kind : kinds) total += kind.second;
    if (total == 0) return "nothing is dropped";
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = std::to_string(total) + (total == 1 ? " finding: " : " findings: ");
    for (size_t i = 0; i < kinds.size(); ++i)
        text += (i ? ", " : "") + std::to_string(kinds[i].second) + " " + kinds[i].first;
    return text;
}

}  // namespace rv12::diagnostics

#include "findings.h"

#include <algorithm>

#include "document_builder.h"
#include "platform/platform.h"

namespace rv12css {
namespace {

struct KindRow {
    FindingKind kind;
    const char* name;
};

// KindName searches by kind, so the order of the rows carries no meaning.
constexpr KindRow kKinds[] = {
    {FindingKind::EmptyText, "empty-text"},
    {FindingKind::NoRules, "no-rules"},
    {FindingKind::NulByte, "nul-byte"},
    {FindingKind::LostCharacter, "lost-character"},
    {FindingKind::Utf8Mark, "utf8-mark"},
    {FindingKind::AtRule, "at-rule"},
    {FindingKind::AtRuleBlock, "at-rule-block"},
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
    {FindingKind::ChangedValue, "changed-value"},
};
// Counts the kinds from the last enumerator, so ChangedValue has to stay last, or the check has to
// name the new last one.
static_assert(std::size(kKinds) == size_t(FindingKind::ChangedValue) + 1, "a kind without a name");

}  // namespace

const char* KindName(FindingKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.name;
    return "finding";
}

bool IsPerStyle(FindingKind kind) {
    return kind == FindingKind::NoField || kind == FindingKind::RefusedInConversion ||
           kind == FindingKind::CutFontName || kind == FindingKind::ChangedValue;
}

void Count(const std::vector<Finding>& findings, FindingCounts& counts) {
    for (const Finding& f : findings) ++counts[KindName(f.kind)];
}

std::string SummaryText(const FindingCounts& counts) {
    size_t total = 0;
    // A map cannot be ordered by its counts, so the pairs are copied out.
    std::vector<std::pair<std::string, size_t>> kinds(counts.begin(), counts.end());
    for (const auto& kind : kinds) total += kind.second;
    if (total == 0) return "nothing is dropped";
    // Stable, so equal counts keep the map's order by name: at-rule 1, no-value 1 and
    // refused-value 3 give "5 findings: 3 refused-value, 1 at-rule, 1 no-value".
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = std::to_string(total) + (total == 1 ? " finding: " : " findings: ");
    for (size_t i = 0; i < kinds.size(); ++i)
        text += (i ? ", " : "") + std::to_string(kinds[i].second) + " " + kinds[i].first;
    return text;
}

std::string AnsiToUtf8(std::string_view ansi) {
    if (ansi.empty()) return std::string();
    std::u16string units;
    const int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    if (count > 0) {
        rv12::WideString wide(size_t(count), WCHAR(0));
        if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &wide[0], count) == count)
            units.assign(wide.begin(), wide.end());
    }
    // Bytes the code page gives no character are shown as the code points of
    // the same numbers.
    if (units.empty())
        for (unsigned char c : ansi) units += char16_t(c);
    return rv12::support::Utf16ToUtf8(units);
}

}  // namespace rv12css

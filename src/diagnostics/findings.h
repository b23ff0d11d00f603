// What a CSS text loses on its way to the host's styles, piece by piece: the
// findings of `explain`, one type for every command that shows them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rv12::diagnostics {

enum class FindingKind {
    // The text as a whole.
    EmptyText,      // the import fails
    NoRules,        // nothing makes a rule: the import fails
    NulByte,        // a zero ends the text early
    LostCharacter,  // a character the ANSI code page cannot carry
    Utf8Mark,       // a UTF-8 byte-order mark in a file said to be ANSI
    // The rule scanner.
    AtRule,
    AtRuleBlock,      // an at-rule with a block, read as a rule named after it
    OutsideAtRule,    // a rule inside an at-rule's block, applied as if outside it
    SelectorDropped,  // selector text ended by ";"
    NoBlock,
    UnclosedBlock,
    UnclosedComment,
    EmptyBlock,
    NoSelector,
    StrayBrace,   // a "}" outside a block joins the next selector
    NestedBlock,  // a "{" inside a block: blocks do not nest
    // Declarations.
    NoName,
    NoValue,
    UnknownProperty,
    RefusedValue,
    UnexpandedShorthand,
    UnusedWord,  // a shorthand word that fed no longhand
    EmptyShorthand,
    // Selectors and the styles they make.
    RenamedSelector,  // a note: the style's name is not the selector as written
    RepeatedSelector,
    NoStyle,      // the selector makes no style
    NotExported,  // a style that is neither a paragraph nor a character style
    // Values the import reads, or does not.
    NoField,  // the parser keeps it, the import has no field for it here
    RefusedInConversion,
    CutFontName,
    GenericFamily,  // a generic family ("serif") stored as a font's name
    ChangedValue,   // stored, but not as written
    // What the export does.
    NotWrittenBack,  // kept by the host, lost or changed when the export writes it back
};

// The kind as `--json` and the summary name it: "refused-value".
const char* KindName(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::AtRule;
    size_t offset = 0;  // into the text as the filter reads it
    size_t line = 0;    // 1-based
    size_t column = 0;  // 1-based; characters of a single-byte code page
    // Empty where the finding has none. Texts are UTF-8.
    std::string property;
    std::string value;
    // The style's name for the findings about one style (from RenamedSelector
    // on); the rule's selectors as written for the other findings inside a
    // rule. Selector names never hold a ",", so the rule's text splits into
    // the styles it concerns.
    std::string selector;
    std::string message;
};

// Whether the finding concerns one declaration in one style, whose name is
// not part of its message: the same declaration gives one such finding per
// style it reaches.
bool IsPerStyle(FindingKind kind);

// Whether the finding's selector is the name of the one style it concerns
// (a renamed or repeated selector, a style the export skips, and the
// findings of IsPerStyle).
bool IsAboutOneStyle(FindingKind kind);

// Findings per kind, by kind name.
using FindingCounts = std::map<std::string, size_t>;
void Count(const std::vector<Finding>& findings, FindingCounts& counts);
// "15 findings: 9 refused-value, 1 at-rule" (most first), or "nothing is dropped".
std::string SummaryText(const FindingCounts& counts);

}  // namespace rv12::diagnostics

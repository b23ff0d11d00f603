// A style sheet's outline as CSS reads it: rules, at-rules and the
// declarations of each block, as spans of the text. Strings, escapes,
// comments and nested brackets are respected, so that a ";" or a "}" in a
// string never ends anything. Nothing is copied: every piece is a span of the
// text, and the text between the pieces is what stands between them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace rv12::prepare {

struct Span {
    size_t begin = 0, end = 0;
    size_t Size() const { return end - begin; }
    std::string_view In(std::string_view text) const { return text.substr(begin, end - begin); }
};

struct Declaration {
    Span whole;  // name to value, the "!important" and the ";" included
    Span name;
    Span value;      // without the marker, the blanks around it and the ";"
    Span important;  // "!important" (empty when not important)
    bool hasSemicolon = false;
};

struct Statement {
    enum class Kind { Rule, AtRule };
    Kind kind = Kind::Rule;
    Span whole;    // from the first byte of the prelude to the "}" or ";" (included)
    Span prelude;  // selectors, or the at-rule's name and condition, without trailing blanks
    Span name;     // an at-rule's name without "@"
    bool hasBlock = false;
    bool closed = false;  // its block ends with a "}" rather than at the end of the text
    Span body;            // inside the braces
    // A rule's declarations; an at-rule's statements when its block holds
    // rules (every at-rule but the few whose blocks hold declarations).
    std::vector<Declaration> declarations;
    std::vector<Statement> children;
};

// The top-level statements, in text order. Stray "}" and text that makes no
// statement lie between them.
std::vector<Statement> OutlineSheet(std::string_view text);

// Whether an at-rule of this name (lower case, without "@") holds rules.
bool HoldsRules(std::string_view lowerName);

}  // namespace rv12::prepare

// What the parser drops from a CSS text, where, and why: the parser's
// diagnostics observer, plus selectors whose name an earlier one already took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "style_fields.h"

namespace rv12css {

struct Finding {
    size_t offset = 0;  // into the text as the parser reads it
    size_t line = 0;    // 1-based
    size_t column = 0;  // 1-based, in bytes
    std::string kind;
    std::string message;
};

// The file's bytes as the import takes them: ANSI up to the first zero byte,
// or UTF-16 after a byte-order mark, converted to the ANSI code page.
// Throws ToolError for UTF-16 that the code page cannot carry.
std::string ParserText(const std::vector<uint8_t>& bytes);

// Every finding, in text order.
std::vector<Finding> Explain(const std::string& text);

// "file:line:column: message" lines and a closing count.
std::string FindingsText(const std::vector<Finding>& findings, const std::string& file);
Json FindingsJson(const std::vector<Finding>& findings, const std::string& file);

}  // namespace rv12css

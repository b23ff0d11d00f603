// A style sheet turned into the dialect the import reads, keeping its look
// as closely as the host can hold it, with a report of every rewrite.
// Whatever is not rewritten passes through byte for byte. The text is
// ASCII-compatible bytes (UTF-8 or a single-byte code page); nothing in it
// makes this fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/media_query.h"

namespace rv12::prepare {

struct PrepareOptions {
    double rootFontSize = 16;  // CSS pixels: rem, and em without a font size of the rule's
    Medium medium = Medium::Screen;
    double viewportWidth = 1280, viewportHeight = 800;  // CSS pixels: vw, vh and @media widths
};

enum class RewriteKind {
    Rewritten,      // the text was changed
    LeftAsWritten,  // it was not, and why (an unknown custom property, a lost importance)
};

struct Rewrite {
    RewriteKind kind = RewriteKind::Rewritten;
    size_t offset = 0;     // in the input text
    std::string property;  // as written; empty for a whole rule or at-rule
    std::string before;    // the text as written (a declaration, or an at-rule's prelude)
    std::string after;     // what stands there now (empty when removed or moved away)
    std::string reason;    // the rules applied, "; " between them
    // The style names (as the import names them) whose rules the rewrite
    // touches; for an unwrapped block, those of the rules inside.
    std::vector<std::string> styles;
};

struct PreparedSheet {
    std::string text;
    std::vector<Rewrite> rewrites;  // in text order
};

PreparedSheet PrepareSheet(std::string_view css, const PrepareOptions& options = {});

// The names the import gives a rule's selectors: blanks and control bytes
// dropped, an id's "#" read as a class's ".".
std::vector<std::string> StyleNames(std::string_view selectors);

}  // namespace rv12::prepare

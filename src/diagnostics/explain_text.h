// Everything of a CSS text that does not reach the host's styles as written,
// where it stands and why: the import run as the filter runs it, with the
// parser's and the conversion's observers listening.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/findings.h"

namespace rv12::diagnostics {

// What a write back loses of one style (the style's name in UTF-8), said at
// the style's first selector.
struct StyleLoss {
    std::string style;
    std::string message;
};

// Every finding of the text the filter is handed (its bytes up to and with
// the terminating zero; utf16 when it was said to be UTF-16), in text order,
// placed by line and column; the losses among them. 0, or the import's
// result when it refuses the text.
uint16_t ExplainText(const std::vector<uint8_t>& filterText, bool utf16,
                     const std::vector<StyleLoss>& losses, std::vector<Finding>& findings);

// The text as the import reads it: ANSI, a UTF-16 text converted. 0, or the
// import's result when it refuses the text.
uint16_t ImportedText(const std::vector<uint8_t>& filterText, std::string& ansi);

}  // namespace rv12::diagnostics

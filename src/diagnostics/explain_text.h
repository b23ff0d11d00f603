// Everything of a CSS text that does not reach the host's styles as written,
// where it stands and why: the import run as the filter runs it, with the
// parser's and the conversion's observers listening.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/findings.h"

namespace rv12::diagnostics {

// What a write back loses of one style, said at the style's first selector.
struct StyleLoss {
    size_t record = 0;  // the style's place among the records the import makes
    std::string style;  // its name, UTF-8
    std::string message;
};

// Where the findings go, one at a time, in text order, as they are made.
class FindingSink {
public:
    virtual ~FindingSink() = default;
    virtual void Put(Finding&& finding) = 0;
};

// Every finding of the text the filter is handed (its bytes up to and with
// the terminating zero; utf16 when it was said to be UTF-16), in text order,
// placed by line and column; the losses (by record) among them. A finding
// is held only until nothing made later can stand before it, so that the
// findings of a large text are never held all at once. 0, or the import's
// result when it refuses the text (sink then has been given nothing).
uint16_t ExplainText(const std::vector<uint8_t>& filterText, bool utf16,
                     const std::vector<StyleLoss>& losses, FindingSink& sink);

// The text as the import reads it: ANSI, a UTF-16 text converted. 0, or the
// import's result when it refuses the text.
uint16_t ImportedText(const std::vector<uint8_t>& filterText, std::string& ansi);

}  // namespace rv12::diagnostics

// Everything of a CSS text that does not reach the host's styles as written,
// where it stands and why: the import run as the filter runs it, with the
// parser's and the conversion's observers listening.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/findings.h"
#include "diagnostics/style_losses.h"

namespace rv12::diagnostics {

// Where the findings go, one at a time, in text order, as they are made.
class FindingSink {
public:
    virtual ~FindingSink() = default;
    virtual void Put(Finding&& finding) = 0;
};

// Every finding of the text the filter is handed (its bytes up to and with
// the terminating zero; utf16 when it was said to be UTF-16), in text order,
// placed by line and column; what a write back loses among them, each at
// its style's first selector. A finding is held only until nothing made
// later can stand before it, so that the findings of a large text are never
// held all at once. 0, or the import's result when it fails: for a text it refuses (an empty one reads as a
// finding), before the sink is given anything; when the conversion fails on
// the way (out of memory), after the findings before that point.
uint16_t ExplainText(const std::vector<uint8_t>& filterText, bool utf16, const StyleLosses& losses,
                     FindingSink& sink);

// The text as the import reads it: ANSI, a UTF-16 text converted. 0, or the
// import's result when it refuses the text.
uint16_t ImportedText(const std::vector<uint8_t>& filterText, std::string& ansi);

}  // namespace rv12::diagnostics

// What a round trip loses: the import's records as a host stores them,
// against the records that the CSS the export writes of them imports to.
// Whatever differs is something the host keeps and the export cannot write
// back (a table cell's box, every attribute entry, "text-decoration: none")
// or writes otherwise (the window color as a fixed color).
#pragma once

#include "diagnostics/style_losses.h"
#include "text/text_input.h"

namespace rv12css {

using rv12::diagnostics::StyleLosses;

// Every loss, in record order; nothing when the import fails (explain says
// why). The report says each as "style "td": "display: table-cell (code
// 19), with a table payload" is kept by the host but not written back..."
// (LossText).
void RoundTripLosses(const CssText& input, StyleLosses& losses);

}  // namespace rv12css

// What a round trip loses: the import's records as a host stores them,
// against the records that the CSS the export writes of them imports to.
// Whatever differs is something the host keeps and the export cannot write
// back (a table cell's box, every attribute entry, "text-decoration: none")
// or writes otherwise (the window color as a fixed color).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "text/text_input.h"

namespace rv12css {

struct RoundTripLoss {
    size_t record = 0;  // the record's place in the import's block
    std::string style;  // the record's name, UTF-8
    std::string what;   // "paddings (left 4pt, ...) of the table payload"
    std::string kept;   // what the host keeps, as a report shows it
    std::string back;   // what importing the written CSS gives; empty when nothing
};

// Each loss, in record order, handed to take as it is found; nothing when
// the import fails (explain says why). How many there were.
size_t RoundTripLosses(const CssText& input, const std::function<void(RoundTripLoss&&)>& take);

// "td": "display: table-cell (code 19), with a table payload" is kept by the
// host but not written back by the export (it comes back as "...").
std::string LossText(const RoundTripLoss& loss);

}  // namespace rv12css

// The right-hand sample of the preview: a style record drawn the way the host
// stores it (see StoredByHost), as CSS built only from the record's numbers.
#pragma once

#include <string>
#include <vector>

#include "document_builder.h"

namespace rv12css {

enum class SampleShape {
    Paragraph,  // a paragraph style: the sample is a paragraph
    Character,  // a character style: a run inside a plain paragraph
    TableCell,  // a paragraph style with a table payload: a table cell
    None,       // neither kind: the export skips the record, there is nothing to draw
};

struct HostSample {
    SampleShape shape = SampleShape::None;
    std::string css;                   // declarations for the sample element, "; "-separated
    std::vector<std::string> markers;  // list markers of two sample items; empty without a list
    std::string markerWidth;           // the hanging indent the marker fills ("18pt"); empty when none
    std::vector<std::string> notes;    // values the page cannot draw, for a person
};

// style as decoded from a style block: its fields as the import wrote them.
HostSample SampleOfRecord(const rv12::support::DecodedStyle& style);

// Percent line spacing is a share of single spacing, which the page draws as
// CSS "normal" does for most faces: 1.2 times the font size.
constexpr int kSingleSpacingPercent = 120;

}  // namespace rv12css

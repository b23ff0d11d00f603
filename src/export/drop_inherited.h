// Removing from a style what it shares with the style it is based on.
#pragma once

#include <cstdint>

#include "hostformat/style_record.h"

namespace rv12 {

// The attributes a reduction cleared, one bit each: with the record's own
// bytes they give back the reduced state, so no copy of it need be kept.
using DroppedAttributes = uint32_t;

// The export's working copies of one record's fixed part.
struct ExportStyle {
    explicit ExportStyle(const StyleRecordFields& record) : fields(record), stored(record) {}
    // The record reduced by what an earlier DropInherited cleared.
    ExportStyle(const StyleRecordFields& record, DroppedAttributes dropped);

    StyleRecordFields fields;  // reduced: what decides which declarations are made
    // As the record holds them. A declaration that is made takes its parts
    // from here: a border's width, a list's bullet and hanging indent may
    // equal the parent's while the border or list itself does not.
    StyleRecordFields stored;
    // The parent's italic was the same. A paragraph style's italic counts
    // without a flag bit, so this is what keeps it from writing font-style.
    bool italicInherited = false;
    // Likewise for the padding, which counts by its paraFlags bit.
    bool paddingInherited = false;
};

// Marks absent in style every attribute whose value equals the parent's
// (in the state the parent is in now), and clears single line spacing.
// A frame goes only when its line width is the parent's too, a list only
// when it would be written as the parent's is. paraFlags is left as it is.
// Compares the stored values; returns what it cleared.
DroppedAttributes DropInherited(ExportStyle& style, const StyleRecordFields& parent);

// Clears in fields what dropped names, as DropInherited did.
void ClearDropped(StyleRecordFields& fields, DroppedAttributes dropped);

// The list-style-type of a list: numbering by listType, bullets by bulletChar.
const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar);

}  // namespace rv12

// Removing from a style what it shares with the style it is based on.
#pragma once

#include <cstdint>

#include "hostformat/style_record.h"

namespace rv12 {

// The attributes a reduction cleared, one bit each: with the record's own
// bytes they give back the reduced state, so no copy of it need be kept.
using DroppedAttributes = uint32_t;
// The bits InheritedAttributes can set; the ones above are free for its callers.
constexpr DroppedAttributes kAllDroppedAttributes = (1u << 20) - 1;

// The export's working copies of one record's fixed part.
struct ExportStyle {
    explicit ExportStyle(const StyleRecordView& record) : fields(record), stored(record) {}
    // The record reduced by what InheritedAttributes found the parent shares.
    ExportStyle(const StyleRecordView& record, DroppedAttributes dropped);

    StyleRecordView fields;  // reduced: what decides which declarations are made
    // As the record holds them. A declaration that is made takes its parts
    // from here: a border's width, a list's bullet and hanging indent may
    // equal the parent's while the border or list itself does not.
    StyleRecordView stored;
    // The parent's italic was the same. A paragraph style's italic counts
    // without a flag bit, so this is what keeps it from writing font-style.
    bool italicInherited = false;
    // Likewise for the padding, which counts by its paraFlags bit.
    bool paddingInherited = false;
};

// What of style (as stored) equals the parent (in the state the parent is
// in now), and single line spacing. A frame counts only when its line width
// is the parent's too, a list only when it would be written as the parent's
// is. paraFlags is never cleared.
DroppedAttributes InheritedAttributes(const StyleRecordView& style, const StyleRecordView& parent);

// Clears in fields what dropped names, as a reduction does.
void ClearDropped(StyleRecordView& fields, DroppedAttributes dropped);

// The list-style-type of a list: numbering by listType, bullets by bulletChar.
const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar);

}  // namespace rv12

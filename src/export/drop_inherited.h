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

// The fields of a record's fixed part that the export reads, and nothing
// else: the face name stays in the record's bytes.
struct ExportFields {
    uint32_t charFlags = 0;
    uint32_t paraFlags = 0;
    uint32_t textColor = 0;
    uint32_t backColor = 0;
    const uint8_t* faceName = nullptr;  // faceNameLength bytes, no zero among them
    uint16_t styleType = 0;
    int16_t parentIndex = 0;
    int16_t fontHeight = 0;
    uint16_t fontWeight = 0;
    uint16_t paraAlign = 0;
    int16_t leftIndent = 0;
    int16_t rightIndent = 0;
    int16_t firstLineIndent = 0;
    int16_t spaceBefore = 0;
    int16_t spaceAfter = 0;
    uint16_t lineSpacing = 0;
    uint16_t frameFlags = 0;
    uint16_t frameWidth = 0;
    uint16_t framePadding = 0;
    uint16_t listType = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t bulletChar = 0;
    uint8_t faceNameLength = 0;
};

// fixedPart must have record::kFixedSize readable bytes, which faceName then
// points into.
ExportFields ReadExportFields(const uint8_t* fixedPart);

// The export's working copies of one record's fixed part.
struct ExportStyle {
    explicit ExportStyle(const ExportFields& record) : fields(record), stored(record) {}
    // The record reduced by what InheritedAttributes found the parent shares.
    ExportStyle(const ExportFields& record, DroppedAttributes dropped);

    ExportFields fields;  // reduced: what decides which declarations are made
    // As the record holds them. A declaration that is made takes its parts
    // from here: a border's width, a list's bullet and hanging indent may
    // equal the parent's while the border or list itself does not.
    ExportFields stored;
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
DroppedAttributes InheritedAttributes(const ExportFields& style, const ExportFields& parent);

// Clears in fields what dropped names, as a reduction does.
void ClearDropped(ExportFields& fields, DroppedAttributes dropped);

// The list-style-type of a list: numbering by listType, bullets by bulletChar.
const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar);

}  // namespace rv12

// The AttributeEntry items at the end of a style record and the TablePayload
// of a table style: their layout, ids and value codes, for the import that
// writes them and for every reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/side.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"
#include "rv12_css_formats.h"

namespace rv12::entry {

// Fields of an entry: size, id, value, unit, reserved (u32 each), then a
// signed 32-bit number (kNumberEntrySize) or a TablePayload (kTableEntrySize).
constexpr size_t kSize = RV12_ENTRY_SIZE, kId = RV12_ENTRY_ID, kValue = RV12_ENTRY_VALUE,
                 kUnit = RV12_ENTRY_UNIT, kReserved = RV12_ENTRY_RESERVED, kPayload = RV12_ENTRY_PAYLOAD;
constexpr size_t kHeaderSize = RV12_ENTRY_HEADER_SIZE;
constexpr size_t kNumberEntrySize = RV12_ENTRY_NUMBER_SIZE;
constexpr size_t kTableEntrySize = RV12_ENTRY_TABLE_SIZE;
// The unit field of an entry with a number; 0 in every other entry.
constexpr uint32_t kUnitWithNumber = RV12_ENTRY_UNIT_WITH_NUMBER;

// What an entry's number is: its value field.
constexpr uint32_t kTwips = RV12_PAYLOAD_TWIPS, kNumber = RV12_PAYLOAD_NUMBER;

// Ids.
constexpr uint32_t kDisplay = RV12_ENTRY_ID_DISPLAY;
constexpr uint32_t kRelativeFontSize = RV12_ENTRY_ID_RELATIVE_FONT_SIZE;
constexpr uint32_t kAllMargins = RV12_ENTRY_ID_ALL_MARGINS;
constexpr uint32_t kMarginLeft = RV12_ENTRY_ID_MARGIN_LEFT, kMarginTop = RV12_ENTRY_ID_MARGIN_TOP,
                   kMarginRight = RV12_ENTRY_ID_MARGIN_RIGHT,
                   kMarginBottom = RV12_ENTRY_ID_MARGIN_BOTTOM;
constexpr uint32_t kWhiteSpace = RV12_ENTRY_ID_WHITE_SPACE;
constexpr uint32_t kWidth = RV12_ENTRY_ID_WIDTH;
constexpr uint32_t kRelativeTextIndent = RV12_ENTRY_ID_RELATIVE_TEXT_INDENT;
constexpr uint32_t kPosition = RV12_ENTRY_ID_POSITION;
constexpr uint32_t kTop = RV12_ENTRY_ID_TOP, kLeft = RV12_ENTRY_ID_LEFT, kRight = RV12_ENTRY_ID_RIGHT,
                   kBottom = RV12_ENTRY_ID_BOTTOM;
constexpr uint32_t kHeight = RV12_ENTRY_ID_HEIGHT;
constexpr uint32_t kFloat = RV12_ENTRY_ID_FLOAT;
constexpr uint32_t kPageBreakAfter = RV12_ENTRY_ID_PAGE_BREAK_AFTER;
constexpr uint32_t kPageBreakBefore = RV12_ENTRY_ID_PAGE_BREAK_BEFORE;

}  // namespace rv12::entry

// The value codes of the entries that carry a code.
namespace rv12::code {

constexpr uint32_t kDisplayInline = RV12_DISPLAY_INLINE, kDisplayBlock = RV12_DISPLAY_BLOCK,
                   kDisplayRunIn = RV12_DISPLAY_RUN_IN, kDisplayTable = RV12_DISPLAY_TABLE,
                   kDisplayInlineTable = RV12_DISPLAY_INLINE_TABLE,
                   kDisplayTableRowGroup = RV12_DISPLAY_TABLE_ROW_GROUP,
                   kDisplayTableHeaderGroup = RV12_DISPLAY_TABLE_HEADER_GROUP,
                   kDisplayTableFooterGroup = RV12_DISPLAY_TABLE_FOOTER_GROUP,
                   kDisplayTableRow = RV12_DISPLAY_TABLE_ROW,
                   kDisplayTableColumnGroup = RV12_DISPLAY_TABLE_COLUMN_GROUP,
                   kDisplayTableColumn = RV12_DISPLAY_TABLE_COLUMN,
                   kDisplayTableCell = RV12_DISPLAY_TABLE_CELL,
                   kDisplayTableCaption = RV12_DISPLAY_TABLE_CAPTION, kDisplayNone = RV12_DISPLAY_NONE,
                   kDisplayListItem = RV12_DISPLAY_LIST_ITEM;
constexpr uint32_t kWhiteSpaceNormal = RV12_WHITE_SPACE_NORMAL, kWhiteSpacePre = RV12_WHITE_SPACE_PRE,
                   kWhiteSpaceNowrap = RV12_WHITE_SPACE_NOWRAP;
constexpr uint32_t kPositionStatic = RV12_POSITION_STATIC, kPositionRelative = RV12_POSITION_RELATIVE,
                   kPositionAbsolute = RV12_POSITION_ABSOLUTE, kPositionFixed = RV12_POSITION_FIXED;
constexpr uint32_t kFloatLeft = RV12_FLOAT_LEFT, kFloatRight = RV12_FLOAT_RIGHT;
constexpr uint32_t kBreakLeft = RV12_PAGE_BREAK_LEFT, kBreakRight = RV12_PAGE_BREAK_RIGHT,
                   kBreakAlways = RV12_PAGE_BREAK_ALWAYS, kBreakAvoid = RV12_PAGE_BREAK_AVOID,
                   kBreakAuto = RV12_PAGE_BREAK_AUTO;

}  // namespace rv12::code

// The TablePayload: sides in the order left, top, right, bottom.
namespace rv12::table {

constexpr size_t kBorderWidths = RV12_TABLE_BORDER_WIDTHS, kPaddings = RV12_TABLE_PADDINGS,
                 kBackground = RV12_TABLE_BACKGROUND, kVerticalAlign = RV12_TABLE_VERTICAL_ALIGN,
                 kReserved = RV12_TABLE_RESERVED, kFlags = RV12_TABLE_FLAGS;
constexpr size_t kPayloadSize = RV12_TABLE_PAYLOAD_SIZE;
constexpr int kSideCount = RV12_SIDE_COUNT;
static_assert(int(kLeft) == int(RV12_SIDE_LEFT) && int(kTop) == int(RV12_SIDE_TOP) &&
                  int(kRight) == int(RV12_SIDE_RIGHT) && int(kBottom) == int(RV12_SIDE_BOTTOM) &&
                  int(rv12::kSideCount) == int(RV12_SIDE_COUNT),
              "the payload's sides are in the one order of sides");
constexpr uint16_t kDefaultSidePadding = RV12_TABLE_DEFAULT_SIDE_PADDING;
constexpr uint32_t kAlignDefault = RV12_VERTICAL_ALIGN_DEFAULT,
                   kAlignMiddle = RV12_VERTICAL_ALIGN_MIDDLE, kAlignBottom = RV12_VERTICAL_ALIGN_BOTTOM;
// Flags; a side's bit is the first one shifted by the side.
constexpr uint32_t kBorderGiven = RV12_TABLE_BORDER_GIVEN, kPaddingGiven = RV12_TABLE_PADDING_GIVEN,
                   kBackgroundNotAColor = RV12_TABLE_BACKGROUND_NOT_A_COLOR, kAlways = RV12_TABLE_ALWAYS;

}  // namespace rv12::table

namespace rv12 {

// One AttributeEntry: its size bytes from data and the five header fields;
// a payload, when there is one, follows the header.
struct AttributeEntryView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t id = 0;
    uint32_t value = 0;
    uint32_t unit = 0;
    uint32_t reserved = 0;
};

// Steps over the attribute entries between the name and the record's end.
// An entry shorter than its 20-byte header or reaching past the record
// throws FilterError{InvalidInput}.
class AttributeEntrySequence {
public:
    explicit AttributeEntrySequence(const RecordSpan& record);
    bool Next(AttributeEntryView& entry);

private:
    const uint8_t* next_;
    size_t bytesLeft_;
};

// What the entry of an id stands for ("display", "margin-left", "relative
// font size"); null for an id the host format does not give.
const char* AttributeEntryName(uint32_t id);

// Writes the five header fields of an entry (entry::kHeaderSize bytes).
// Inline: a record's converters write one for every entry.
inline void WriteEntryHeader(uint8_t* out, uint32_t size, uint32_t id, uint32_t value, uint32_t unit,
                             uint32_t reserved = 0) {
    WriteU32(out + entry::kSize, size);
    WriteU32(out + entry::kId, id);
    WriteU32(out + entry::kValue, value);
    WriteU32(out + entry::kUnit, unit);
    WriteU32(out + entry::kReserved, reserved);
}

// The TablePayload's fields, by side.
struct TablePayload {
    uint16_t borderWidth[table::kSideCount] = {};
    uint16_t padding[table::kSideCount] = {};
    uint32_t background = 0;
    uint32_t verticalAlign = 0;
    uint32_t reserved = 0;
    uint32_t flags = 0;
};

// bytes must hold table::kPayloadSize bytes.
TablePayload ReadTablePayload(const uint8_t* bytes);
void WriteTablePayload(const TablePayload& payload, uint8_t* bytes);

}  // namespace rv12

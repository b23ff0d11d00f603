// The record converter's frame: the two value lookups, the entry writers,
// the display table and the fixed order in which the converters run.
#include "import/record_converter.h"

#include "hostformat/attribute_entry.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"
#include "units/length.h"

namespace rv12 {

namespace {

// Resolves one name's style, picks its style type from "display" or else "vertical-align", and
// appends attribute entries to the record the caller has begun. ConvertProperties sets the
// per-record state that the lookups and converters share, so it must run before any of them. The
// style type goes into the fixed part, while entries go straight to the buffer, which makes call
// order the stored order. Observer calls only report and leave the record's bytes alone.
struct DisplayRow {
    ValueId keyword;
    uint32_t code;
    uint16_t styleType;  // 0: the conversion stops after the display entry
    bool table;
};

// The "display" keywords the host knows. Any other value counts as absent.
constexpr DisplayRow kDisplayRows[] = {
    {kw::Inline, code::kDisplayInline, record::kCharacterStyle, false},
    {kw::Block, code::kDisplayBlock, record::kParagraphStyle, false},
    {kw::ListItem, code::kDisplayListItem, record::kParagraphStyle, false},
    {kw::RunIn, code::kDisplayRunIn, 0, false},
    {kw::Table, code::kDisplayTable, record::kParagraphStyle, true},
    {kw::InlineTable, code::kDisplayInlineTable, record::kParagraphStyle, true},
    {kw::TableRowGroup, code::kDisplayTableRowGroup, 0, false},
    {kw::TableHeaderGroup, code::kDisplayTableHeaderGroup, 0, false},
    {kw::TableFooterGroup, code::kDisplayTableFooterGroup, 0, false},
    {kw::TableRow, code::kDisplayTableRow, record::kParagraphStyle, true},
    {kw::TableColumnGroup, code::kDisplayTableColumnGroup, 0, false},
    {kw::TableColumn, code::kDisplayTableColumn, 0, false},
    {kw::TableCell, code::kDisplayTableCell, record::kParagraphStyle, true},
    {kw::TableCaption, code::kDisplayTableCaption, 0, false},
    {kw::None, code::kDisplayNone, 0, false},
};

// Without a usable "display", a "vertical-align" keyword makes a table cell.
constexpr DisplayRow kVerticalAlignCell = {0, code::kDisplayTableCell, record::kParagraphStyle, true};

// Null covers both an absent value and an unknown one, since KeywordOf gives 0 for each and no row
// is meant to carry 0.
const DisplayRow* FindDisplayRow(ValueId keyword) {
    for (const DisplayRow& row : kDisplayRows) {
        if (row.keyword == keyword) return &row;
    }
    return nullptr;
}

}  // namespace

RecordConverter::RecordConverter(StyleSheet& sheet, RecordBuffer& buffer, FixedPart& fixed)
    : sheet_(sheet), buffer_(buffer), fixed_(fixed) {}

void RecordConverter::Read(std::initializer_list<PropertyId> ids) const {
    if (observer_ == nullptr) return;
    for (PropertyId id : ids) observer_->OnValueRead(id);
}

void RecordConverter::Note(PropertyId id, ValueNote note) const {
    if (observer_ != nullptr) observer_->OnValueNote(id, note);
}

// Given rules out an empty value, so looking at its first character is valid. "-5px" is noted as
// Negative, "auto" as UnitNotTaken.
void RecordConverter::NoteUnusable(PropertyId id) const {
    if (observer_ == nullptr || !Given(id)) return;
    Note(id, style_->ValueRef(id)[0] == '-' ? ValueNote::Negative : ValueNote::UnitNotTaken);
}

// Comparing with the wide original detects the loss: 40000 cannot survive in 16 signed bits, so it
// is noted as Limited, while 300 passes silently.
int16_t RecordConverter::ToInt16(PropertyId id, int64_t value) const {
    const int16_t narrowed = ClampToInt16(value);
    if (narrowed != value) Note(id, ValueNote::Limited);
    return narrowed;
}

uint16_t RecordConverter::ToUInt16(PropertyId id, int64_t value) const {
    const uint16_t narrowed = ClampToUInt16(value);
    if (narrowed != value) Note(id, ValueNote::Limited);
    return narrowed;
}

int32_t RecordConverter::ToInt32(PropertyId id, int64_t value) const {
    const int32_t narrowed = ClampToInt32(value);
    if (narrowed != value) Note(id, ValueNote::Limited);
    return narrowed;
}

void RecordConverter::AppendEntryHeader(uint32_t size, uint32_t id, uint32_t value, uint32_t unit) {
    uint8_t header[entry::kHeaderSize];
    WriteEntryHeader(header, size, id, value, unit);
    buffer_.AppendToRecord(header, sizeof header);
}

void RecordConverter::AppendEntry(uint32_t id, uint32_t value) {
    AppendEntryHeader(entry::kHeaderSize, id, value, 0);
}

// The size field counts the payload too, and both parts go in with one append. A negative payload
// keeps its two's complement bits: -1 is stored as 0xFFFFFFFF.
void RecordConverter::AppendEntryWithPayload(uint32_t id, uint32_t value, int32_t payload) {
    uint8_t bytes[entry::kNumberEntrySize];
    WriteEntryHeader(bytes, entry::kNumberEntrySize, id, value, entry::kUnitWithNumber);
    WriteU32(bytes + entry::kPayload, uint32_t(payload));
    buffer_.AppendToRecord(bytes, sizeof bytes);
}

void RecordConverter::ConvertProperties(uint32_t name) {
    table_ = false;
    sheet_.ResolveInto(name, resolved_);
    style_ = &resolved_;
    if (style_->IsEmpty()) return;
    given_ = PropertySet::Of(style_->StoredIds());

    const DisplayRow* row = FindDisplayRow(KeywordOf(prop::Display));
    if (row == nullptr && Given(prop::Display)) Note(prop::Display, ValueNote::NotAKeyword);
    if (row == nullptr) {
        if (KeywordOf(prop::VerticalAlign) != 0) {
            row = &kVerticalAlignCell;
            Note(prop::VerticalAlign, ValueNote::MakesTableCell);
        } else if (Given(prop::VerticalAlign)) {
            Note(prop::VerticalAlign, ValueNote::NotAKeyword);
        }
    }
    if (row == nullptr) {
        fixed_.SetU16(record::kStyleType, record::kParagraphStyle);
    } else {
        fixed_.SetU16(record::kStyleType, row->styleType);
        table_ = row->table;
        // A table's entry announces the TablePayload that completes it.
        const uint32_t size = table_ ? entry::kTableEntrySize : entry::kHeaderSize;
        AppendEntryHeader(size, entry::kDisplay, row->code, 0);
        if (row->styleType == 0) return;
    }

    if (table_) ConvertTable();
    ConvertParagraph();
    ConvertList();
    ConvertCharacter();
    ConvertPageBreaks();
}

}  // namespace rv12

// The record converter's frame, spacing, size and table converters.
#include "hostformat/attribute_entry.h"
#include "hostformat/style_record.h"
#include "import/box_sides.h"
#include "import/record_converter.h"
#include "units/color.h"
#include "units/length.h"

namespace rv12 {

namespace {

// Converts the box properties of the current record: frame, table payload, margins, sizes,
// position and float. Frame, padding and margins are resolved per side by ReadFrame, ReadPadding
// and ReadMargins; the other properties are read singly through ValueOf or KeywordOf. Results go
// to fields and flags in fixed_, to appended entries and, for a table, to a payload block appended
// before ConvertBoxSizes runs. A side whose length comes back negative is noted and not stored.
// The arrays here share one side index, so their orders must agree.
constexpr uint32_t kMarginIds[kSideCount] = {entry::kMarginLeft, entry::kMarginTop, entry::kMarginRight,
                                             entry::kMarginBottom};

// Record fields of the margins, in side order.
constexpr size_t kMarginField[kSideCount] = {record::kLeftIndent, record::kSpaceBefore,
                                             record::kRightIndent, record::kSpaceAfter};
// Paired with kMarginField by index: ConvertMargins sets the field and the flag of a side
// together, and a side without a usable margin gets neither.
constexpr uint32_t kMarginFlag[kSideCount] = {record::pf::LeftIndent, record::pf::SpaceBefore,
                                              record::pf::RightIndent, record::pf::SpaceAfter};

}  // namespace

// The payload is twips for an absolute unit and the bare number for percent or em: 36pt gives 720
// with kTwips, 50% gives 50 with kNumber. Percent and em share kNumber, so the result does not
// tell them apart. Callers append an entry only when usable is set.
RecordConverter::SizePayload RecordConverter::SizeOf(PropertyId id, bool emAllowed) const {
    SizePayload size;
    const LengthValue length = ParseLength(ValueOf(id));
    if (IsAbsoluteUnit(length.unit)) {
        size.value = entry::kTwips;
        size.payload = ToInt32(id, ToTwips(length.number, length.unit));
    } else if (length.unit == LengthUnit::Percent || (emAllowed && length.unit == LengthUnit::Em)) {
        size.value = entry::kNumber;
        size.payload = TruncateToInt32(length.number);
    } else {
        Note(id, ValueNote::UnitNotTaken);
        return size;
    }
    // Zero passes. A length of -10pt becomes -200, is noted as Negative and leaves no entry.
    size.usable = size.payload >= 0;
    if (!size.usable) Note(id, ValueNote::Negative);
    return size;
}

void RecordConverter::NoteFrame(const FrameResult& frame, bool oneWidth) const {
    for (int side = 0; side < kSideCount; ++side) {
        if (frame.sideWidth[side] < 0) {
            NoteUnusable(kBorderWidth[side]);
            // "none" without a width is as written: no line.
            if (Given(kBorderStyle[side]) && frame.lineKind[side] != kNoLine)
                Note(kBorderStyle[side], ValueNote::NoWidth);
        } else if (frame.sideWidth[side] == 0) {
            // A width of 0, or a line of no style ("none" is as written).
            if (frame.lineKind[side] != kNoLine && Given(kBorderWidth[side]))
                Note(kBorderWidth[side], ValueNote::Zero);
        } else if (oneWidth) {
            if (frame.sideWidth[side] != frame.combinedWidth)
                Note(kBorderWidth[side], ValueNote::OneFrameWidth);
            if (frame.lineKind[side] == kDoubleLine && (frame.sidesMask & record::kFrameDouble) == 0)
                Note(kBorderStyle[side], ValueNote::OneLineKind);
        }
    }
}

// Entries are appended in the order of these calls, margins first and float last.
void RecordConverter::ConvertBoxSizes() {
    ConvertMargins();
    ConvertWidth();
    ConvertHeight();
    ConvertPosition();
    ConvertOffsets();
    ConvertFloat();
}

void RecordConverter::ConvertParagraphFrame() {
    const FrameResult frame = ReadFrame(*style_);
    if (observer_ != nullptr) {
        for (int side = 0; side < kSideCount; ++side) Read({kBorderWidth[side], kBorderStyle[side]});
        NoteFrame(frame, true);
    }
    if (!frame.found) return;
    fixed_.SetU16(record::kFrameWidth, ClampToUInt16(frame.combinedWidth));
    fixed_.AddParaFlags(record::pf::FrameWidth);
    if (frame.combinedWidth != 0) {
        fixed_.SetU16(record::kFrameFlags, frame.sidesMask);
        fixed_.AddParaFlags(record::pf::FrameFlags);
    }
}

void RecordConverter::ConvertTable() {
    TablePayload payload;
    payload.flags = table::kAlways;
    payload.padding[kLeft] = table::kDefaultSidePadding;
    payload.padding[kRight] = table::kDefaultSidePadding;

    const FrameResult frame = ReadFrame(*style_);
    if (observer_ != nullptr) {
        for (int side = 0; side < kSideCount; ++side) Read({kBorderWidth[side], kBorderStyle[side]});
        NoteFrame(frame, false);
    }
    if (frame.found) {
        for (int side = 0; side < kSideCount; ++side) {
            if (frame.sideWidth[side] <= 0) continue;
            payload.borderWidth[side] = ToUInt16(kBorderWidth[side], frame.sideWidth[side]);
            payload.flags |= table::kBorderGiven << side;
        }
    }

    const std::string_view background = ValueOf(prop::BackgroundColor);
    ColorValue color = ColorValue(record::kWindowBackgroundAlt);
    if (!background.empty()) {
        color = ParseColor(std::string_view(background));
        if (color == kNoColor) {
            color = ColorValue(record::kWindowBackgroundAlt);
            payload.flags |= table::kBackgroundNotAColor;
            Note(prop::BackgroundColor, ValueNote::NotAColor);
        }
    }
    payload.background = uint32_t(color);

    switch (KeywordOf(prop::VerticalAlign)) {
        case kw::Middle: payload.verticalAlign = table::kAlignMiddle; break;
        case kw::Bottom: payload.verticalAlign = table::kAlignBottom; break;
        default: payload.verticalAlign = table::kAlignDefault; break;
    }

    const PaddingResult padding = ReadPadding(*style_);
    Read({prop::PaddingLeft, prop::PaddingTop, prop::PaddingRight, prop::PaddingBottom});
    for (int side = 0; side < kSideCount; ++side) {
        if (padding.side[side] < 0) {
            NoteUnusable(kPadding[side]);
            continue;
        }
        payload.padding[side] = ToUInt16(kPadding[side], padding.side[side]);
        payload.flags |= table::kPaddingGiven << side;
    }

    uint8_t bytes[table::kPayloadSize];
    WriteTablePayload(payload, bytes);
    buffer_.AppendToRecord(bytes, sizeof bytes);

    ConvertBoxSizes();
}

void RecordConverter::ConvertMargins() {
    Read({prop::MarginLeft, prop::MarginTop, prop::MarginRight, prop::MarginBottom});
    // Without a margin nothing below is written or noted: most styles have none.
    if (!Given(prop::MarginLeft) && !Given(prop::MarginTop) && !Given(prop::MarginRight) &&
        !Given(prop::MarginBottom))
        return;
    const MarginResult margins = ReadMargins(*style_);
    const bool allEqual = margins.AllEqual();

    int64_t twips[kSideCount] = {-1, -1, -1, -1};
    for (int side = 0; side < kSideCount; ++side) {
        twips[side] = AbsoluteTwipsOr(LengthValue{margins.number[side], margins.unit[side]}, -1);
        if (allEqual) {
            for (int other = side + 1; other < kSideCount; ++other) twips[other] = twips[side];
            if (table_ && twips[side] >= 0) {
                AppendEntryWithPayload(entry::kAllMargins, entry::kTwips, ClampToInt32(twips[side]));
            }
            break;
        }
        if (twips[side] >= 0) {
            AppendEntryWithPayload(kMarginIds[side], entry::kTwips, ClampToInt32(twips[side]));
        }
    }

    for (int side = 0; side < kSideCount; ++side) {
        if (twips[side] < 0) {
            NoteUnusable(kMargin[side]);
            continue;
        }
        fixed_.SetI16(kMarginField[side], ToInt16(kMargin[side], twips[side]));
        fixed_.AddParaFlags(kMarginFlag[side]);
    }
}

// Unlike ConvertHeight, this takes em and does not skip "auto", which goes on to SizeOf.
void RecordConverter::ConvertWidth() {
    const std::string_view text = ValueOf(prop::Width);
    if (text.empty()) return;
    const SizePayload size = SizeOf(prop::Width, true);
    if (size.usable) AppendEntryWithPayload(entry::kWidth, size.value, size.payload);
}

void RecordConverter::ConvertHeight() {
    const std::string_view text = ValueOf(prop::Height);
    if (text.empty() || text == "auto") return;
    // Em is refused for heights: 2em is noted as UnitNotTaken and adds no entry.
    const SizePayload size = SizeOf(prop::Height, false);
    if (size.usable) AppendEntryWithPayload(entry::kHeight, size.value, size.payload);
}

void RecordConverter::ConvertPosition() {
    // Leaves before the switch so that an absent position is not noted as a bad keyword.
    if (ValueOf(prop::Position).empty()) return;
    uint32_t position = 0;
    switch (KeywordOf(prop::Position)) {
        case kw::Static: position = code::kPositionStatic; break;
        case kw::Relative: position = code::kPositionRelative; break;
        case kw::Absolute: position = code::kPositionAbsolute; break;
        case kw::Fixed: position = code::kPositionFixed; break;
        default: Note(prop::Position, ValueNote::NotAKeyword); return;
    }
    AppendEntry(entry::kPosition, position);
}

void RecordConverter::ConvertOffsets() {
    struct Offset {
        PropertyId property;
        uint32_t id;
    };
    static constexpr Offset kOffsets[] = {{prop::Top, entry::kTop},
                                          {prop::Right, entry::kRight},
                                          {prop::Bottom, entry::kBottom},
                                          {prop::Left, entry::kLeft}};
    for (const Offset& offset : kOffsets) {
        const std::string_view text = ValueOf(offset.property);
        // "auto" is what no offset gives.
        if (text.empty() || text == "auto") continue;
        const SizePayload size = SizeOf(offset.property, true);
        if (size.usable) AppendEntryWithPayload(offset.id, size.value, size.payload);
    }
}

void RecordConverter::ConvertFloat() {
    switch (KeywordOf(prop::Float)) {
        case kw::Left: AppendEntry(entry::kFloat, code::kFloatLeft); break;
        case kw::Right: AppendEntry(entry::kFloat, code::kFloatRight); break;
        // "none" is what no float gives.
        case kw::None: break;
        default:
            // An absent float also lands here, so Given keeps the note to values that were
            // written.
            if (Given(prop::Float)) Note(prop::Float, ValueNote::NotAKeyword);
            break;
    }
}

}  // namespace rv12

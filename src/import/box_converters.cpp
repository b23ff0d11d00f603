// The record converter's frame, spacing, size and table converters.
#include "hostformat/attribute_entry.h"
#include "hostformat/style_record.h"
#include "import/box_sides.h"
#include "import/record_converter.h"
#include "units/color.h"
#include "units/length.h"

namespace rv12 {

namespace {

constexpr uint32_t kMarginIds[kSideCount] = {entry::kMarginLeft, entry::kMarginTop, entry::kMarginRight,
                                             entry::kMarginBottom};

// Record fields of the margins, in side order.
constexpr size_t kMarginField[kSideCount] = {record::kLeftIndent, record::kSpaceBefore,
                                             record::kRightIndent, record::kSpaceAfter};
constexpr uint32_t kMarginFlag[kSideCount] = {record::pf::LeftIndent, record::pf::SpaceBefore,
                                              record::pf::RightIndent, record::pf::SpaceAfter};

// Payload and value field of a size entry, when its text gives one.
struct SizePayload {
    bool usable = false;
    uint32_t value = 0;
    int32_t payload = 0;
};

SizePayload SizeOf(const std::string& text, bool emAllowed) {
    SizePayload size;
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteUnit(length.unit)) {
        size.value = entry::kTwips;
        size.payload = ClampToInt32(ToTwips(length.number, length.unit));
    } else if (length.unit == LengthUnit::Percent || (emAllowed && length.unit == LengthUnit::Em)) {
        size.value = entry::kNumber;
        size.payload = TruncateToInt32(length.number);
    } else {
        return size;
    }
    size.usable = size.payload >= 0;
    return size;
}

}  // namespace

void RecordConverter::ConvertBoxSizes() {
    ConvertMargins();
    ConvertWidth();
    ConvertHeight();
    ConvertPosition();
    ConvertOffsets();
    ConvertFloat();
}

void RecordConverter::ConvertParagraphFrame() {
    const FrameResult frame = ReadFrame(MatchingDeclarations());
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

    const FrameResult frame = ReadFrame(MatchingDeclarations());
    if (frame.found) {
        for (int side = 0; side < kSideCount; ++side) {
            if (frame.sideWidth[side] <= 0) continue;
            payload.borderWidth[side] = ClampToUInt16(frame.sideWidth[side]);
            payload.flags |= table::kBorderGiven << side;
        }
    }

    const std::string& background = ValueOf(prop::BackgroundColor);
    ColorValue color = ColorValue(record::kWindowBackgroundAlt);
    if (!background.empty()) {
        color = ParseColor(std::string_view(background));
        if (color == kNoColor) {
            color = ColorValue(record::kWindowBackgroundAlt);
            payload.flags |= table::kBackgroundNotAColor;
        }
    }
    payload.background = uint32_t(color);

    switch (KeywordOf(prop::VerticalAlign)) {
        case kw::Middle: payload.verticalAlign = table::kAlignMiddle; break;
        case kw::Bottom: payload.verticalAlign = table::kAlignBottom; break;
        default: payload.verticalAlign = table::kAlignDefault; break;
    }

    const PaddingResult padding = ReadPadding(MatchingDeclarations());
    if (padding.found) {
        for (int side = 0; side < kSideCount; ++side) {
            if (padding.side[side] < 0) continue;
            payload.padding[side] = ClampToUInt16(padding.side[side]);
            payload.flags |= table::kPaddingGiven << side;
        }
    }

    uint8_t bytes[table::kPayloadSize];
    WriteTablePayload(payload, bytes);
    buffer_.AppendToRecord(bytes, sizeof bytes);

    ConvertBoxSizes();
}

void RecordConverter::ConvertMargins() {
    const DeclarationList& declarations = MatchingDeclarations();
    if (declarations.empty()) return;
    const MarginResult margins = ReadMargins(declarations);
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
        if (twips[side] < 0) continue;
        fixed_.SetI16(kMarginField[side], ClampToInt16(twips[side]));
        fixed_.AddParaFlags(kMarginFlag[side]);
    }
}

void RecordConverter::ConvertWidth() {
    const std::string& text = ValueOf(prop::Width);
    if (text.empty()) return;
    const SizePayload size = SizeOf(text, true);
    if (size.usable) AppendEntryWithPayload(entry::kWidth, size.value, size.payload);
}

void RecordConverter::ConvertHeight() {
    const std::string& text = ValueOf(prop::Height);
    if (text.empty() || text == "auto") return;
    const SizePayload size = SizeOf(text, false);
    if (size.usable) AppendEntryWithPayload(entry::kHeight, size.value, size.payload);
}

void RecordConverter::ConvertPosition() {
    if (ValueOf(prop::Position).empty()) return;
    uint32_t position = 0;
    switch (KeywordOf(prop::Position)) {
        case kw::Static: position = code::kPositionStatic; break;
        case kw::Relative: position = code::kPositionRelative; break;
        case kw::Absolute: position = code::kPositionAbsolute; break;
        case kw::Fixed: position = code::kPositionFixed; break;
        default: return;
    }
    AppendEntry(entry::kPosition, position);
}

void RecordConverter::ConvertOffsets() {
    struct Offset {
        PropertyId property;
        uint32_t id;
    };
    static constexpr Offset kOffsets[] = {
        {prop::Top, entry::kTop}, {prop::Right, entry::kRight}, {prop::Bottom, entry::kBottom},
        {prop::Left, entry::kLeft}};
    for (const Offset& offset : kOffsets) {
        const std::string& text = ValueOf(offset.property);
        if (text.empty()) continue;
        const SizePayload size = SizeOf(text, true);
        if (size.usable) AppendEntryWithPayload(offset.id, size.value, size.payload);
    }
}

void RecordConverter::ConvertFloat() {
    switch (KeywordOf(prop::Float)) {
        case kw::Left: AppendEntry(entry::kFloat, code::kFloatLeft); break;
        case kw::Right: AppendEntry(entry::kFloat, code::kFloatRight); break;
        default: break;
    }
}

}  // namespace rv12

// Frame, spacing, size and table converters.
#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"
#include "import/box_sides.h"
#include "import/record_converter.h"
#include "units/color.h"
#include "units/length.h"

namespace rv12 {

namespace {

constexpr uint32_t kAllMarginsId = 3;
constexpr uint32_t kMarginIds[kSideCount] = {4, 5, 6, 7};  // left, top, right, bottom
constexpr uint32_t kWidthId = 9;
constexpr uint32_t kPositionId = 13;
constexpr uint32_t kTopId = 14, kLeftId = 15, kRightId = 16, kBottomId = 17;
constexpr uint32_t kHeightId = 18;
constexpr uint32_t kFloatId = 19;
constexpr uint32_t kTwipsPayload = 4, kNumberPayload = 5;

// Record fields of the margins, in side order.
constexpr size_t kMarginField[kSideCount] = {record::kLeftIndent, record::kSpaceBefore,
                                             record::kRightIndent, record::kSpaceAfter};
constexpr uint32_t kMarginFlag[kSideCount] = {record::pf::LeftIndent, record::pf::SpaceBefore,
                                              record::pf::RightIndent, record::pf::SpaceAfter};

// TablePayload layout.
constexpr size_t kPayloadBorders = 0, kPayloadPaddings = 8, kPayloadBackground = 16,
                 kPayloadVerticalAlign = 20, kPayloadFlags = 28;
constexpr int16_t kDefaultSidePadding = 30;
constexpr uint32_t kBorderGivenFlag = 0x1, kPaddingGivenFlag = 0x10, kBackgroundNoColorFlag = 0x100,
                   kTableFlagAlways = 0x200;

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
        size.value = kTwipsPayload;
        size.payload = ClampToInt32(ToTwips(length.number, length.unit));
    } else if (length.unit == LengthUnit::Percent || (emAllowed && length.unit == LengthUnit::Em)) {
        size.value = kNumberPayload;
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
    uint8_t payload[record::kTablePayloadSize] = {};
    uint32_t flags = kTableFlagAlways;
    WriteU16(payload + kPayloadPaddings + 2 * kLeft, uint16_t(kDefaultSidePadding));
    WriteU16(payload + kPayloadPaddings + 2 * kRight, uint16_t(kDefaultSidePadding));

    const FrameResult frame = ReadFrame(MatchingDeclarations());
    if (frame.found) {
        for (int side = 0; side < kSideCount; ++side) {
            if (frame.sideWidth[side] <= 0) continue;
            WriteU16(payload + kPayloadBorders + 2 * side, ClampToUInt16(frame.sideWidth[side]));
            flags |= kBorderGivenFlag << side;
        }
    }

    const std::string& background = ValueOf(prop::BackgroundColor);
    ColorValue color = ColorValue(record::kWindowBackgroundAlt);
    if (!background.empty()) {
        color = ParseColor(std::string_view(background));
        if (color == kNoColor) {
            color = ColorValue(record::kWindowBackgroundAlt);
            flags |= kBackgroundNoColorFlag;
        }
    }
    WriteU32(payload + kPayloadBackground, uint32_t(color));

    uint32_t verticalAlign = 0;
    switch (KeywordOf(prop::VerticalAlign)) {
        case kw::Middle: verticalAlign = 1; break;
        case kw::Bottom: verticalAlign = 2; break;
        default: break;
    }
    WriteU32(payload + kPayloadVerticalAlign, verticalAlign);

    const PaddingResult padding = ReadPadding(MatchingDeclarations());
    if (padding.found) {
        for (int side = 0; side < kSideCount; ++side) {
            if (padding.side[side] < 0) continue;
            WriteU16(payload + kPayloadPaddings + 2 * side, ClampToUInt16(padding.side[side]));
            flags |= kPaddingGivenFlag << side;
        }
    }

    WriteU32(payload + kPayloadFlags, flags);
    buffer_.AppendToRecord(payload, sizeof payload);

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
                AppendEntryWithPayload(kAllMarginsId, kTwipsPayload, ClampToInt32(twips[side]));
            }
            break;
        }
        if (twips[side] >= 0) {
            AppendEntryWithPayload(kMarginIds[side], kTwipsPayload, ClampToInt32(twips[side]));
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
    if (size.usable) AppendEntryWithPayload(kWidthId, size.value, size.payload);
}

void RecordConverter::ConvertHeight() {
    const std::string& text = ValueOf(prop::Height);
    if (text.empty() || text == "auto") return;
    const SizePayload size = SizeOf(text, false);
    if (size.usable) AppendEntryWithPayload(kHeightId, size.value, size.payload);
}

void RecordConverter::ConvertPosition() {
    if (ValueOf(prop::Position).empty()) return;
    uint32_t code = 0;
    switch (KeywordOf(prop::Position)) {
        case kw::Static: code = 28; break;
        case kw::Relative: code = 29; break;
        case kw::Absolute: code = 30; break;
        case kw::Fixed: code = 31; break;
        default: return;
    }
    AppendEntry(kPositionId, code);
}

void RecordConverter::ConvertOffsets() {
    struct Offset {
        PropertyId property;
        uint32_t id;
    };
    static constexpr Offset kOffsets[] = {
        {prop::Top, kTopId}, {prop::Right, kRightId}, {prop::Bottom, kBottomId}, {prop::Left, kLeftId}};
    for (const Offset& offset : kOffsets) {
        const std::string& text = ValueOf(offset.property);
        if (text.empty()) continue;
        const SizePayload size = SizeOf(text, true);
        if (size.usable) AppendEntryWithPayload(offset.id, size.value, size.payload);
    }
}

void RecordConverter::ConvertFloat() {
    switch (KeywordOf(prop::Float)) {
        case kw::Left: AppendEntry(kFloatId, 34); break;
        case kw::Right: AppendEntry(kFloatId, 33); break;
        default: break;
    }
}

}  // namespace rv12

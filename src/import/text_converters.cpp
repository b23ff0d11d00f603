// The record converter's paragraph, list, character and page-break converters.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/ascii.h"
#include "hostformat/attribute_entry.h"
#include "hostformat/style_record.h"
#include "import/record_converter.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "units/color.h"
#include "units/length.h"

namespace rv12 {

namespace {

// Turns the text-level properties of one style into record data: fixed fields where a field
// exists, appended entries for relative sizes, white space and page breaks. A property's text or
// keyword is looked up, mapped to a record value and stored, and a flag then marks the fixed field
// as set. Values that cannot be taken are reported through Note. The list step expects the
// paragraph step to have run, since both write the left and first-line indents. With table_ set,
// the text indent, box and background are skipped here. The constant is the list indent in twips,
// 360 being a quarter inch.
constexpr int16_t kHangingIndent = 360;

// What the frame, the box sizes and the font converters read: a style
// without any of them has nothing for them to do.
constexpr PropertySet kFrameProperties = {
    prop::BorderLeftWidth, prop::BorderTopWidth, prop::BorderRightWidth, prop::BorderBottomWidth,
    prop::BorderLeftStyle, prop::BorderTopStyle, prop::BorderRightStyle, prop::BorderBottomStyle};
constexpr PropertySet kBoxSizeProperties = {
    prop::MarginLeft, prop::MarginTop, prop::MarginRight, prop::MarginBottom, prop::Width, prop::Height,
    prop::Position,   prop::Top,       prop::Right,       prop::Bottom,       prop::Left,  prop::Float};
// What the paragraph converter reads beside them (but for a table's box).
constexpr PropertySet kParagraphProperties =
    PropertySet{prop::TextAlign, prop::PageBreakInside, prop::LineHeight, prop::TextIndent,
                prop::WhiteSpace}
        .With(kFrameProperties)
        .With(kBoxSizeProperties);
constexpr PropertySet kFontProperties = {prop::FontFamily, prop::FontSize, prop::FontWeight,
                                         prop::FontStyle, prop::TextDecoration};

int64_t Negated(int64_t value) { return value == INT64_MIN ? INT64_MAX : -value; }

// Code of a page-break keyword, 0 for any other value.
uint32_t BreakCode(ValueId keyword) {
    // ConvertPageBreaks uses the result directly as its condition, so no break code may itself be
    // 0.
    switch (keyword) {
        case kw::Left: return code::kBreakLeft;
        case kw::Right: return code::kBreakRight;
        case kw::Always: return code::kBreakAlways;
        case kw::Avoid: return code::kBreakAvoid;
        case kw::Auto: return code::kBreakAuto;
        default: return 0;
    }
}

// The keywords every CSS property takes, in any letter case. None of them
// names a font: as the family they leave the face to the style's base.
constexpr std::string_view kCssWideKeywords[] = {"inherit", "initial", "unset", "revert",
                                                 "revert-layer"};

bool IsCssWideKeyword(std::string_view value) {
    for (std::string_view keyword : kCssWideKeywords)
        if (EqualsIgnoringAsciiCase(value, keyword)) return true;
    return false;
}

}  // namespace

void RecordConverter::ConvertParagraph() {
    // A table style's box was converted with its TablePayload; any other
    // style without one of the paragraph's own properties has nothing here.
    if (!table_ && !AnyGiven(kParagraphProperties)) return;
    uint16_t align = 0;
    switch (KeywordOf(prop::TextAlign)) {
        case kw::Right: align = record::kAlignRight; break;
        case kw::Center: align = record::kAlignCenter; break;
        case kw::Justify: align = record::kAlignJustify; break;
        // Left is what a style without an alignment has.
        case kw::Left: break;
        default:
            if (Given(prop::TextAlign)) Note(prop::TextAlign, ValueNote::NotAKeyword);
            break;
    }
    const ValueId keepTogether = KeywordOf(prop::PageBreakInside);
    if (keepTogether == kw::Avoid) align |= record::kKeepLinesTogether;
    if (keepTogether == 0 && Given(prop::PageBreakInside))
        Note(prop::PageBreakInside, ValueNote::NotAKeyword);
    if (align != 0) {
        fixed_.SetU16(record::kParaAlign, align);
        fixed_.AddParaFlags(record::pf::ParaAlign);
    }

    ConvertLineSpacing();

    // A table style's box was converted with its TablePayload.
    if (!table_) {
        ConvertTextIndent();
        if (AnyGiven(kFrameProperties)) ConvertParagraphFrame();
        if (AnyGiven(kBoxSizeProperties)) ConvertBoxSizes();
    }

    ConvertWhiteSpace();
}

// Absolute lengths are stored in twips with the exact-spacing bit, relative ones as a percentage
// without it. So "12pt" gives 240 plus kExactSpacing, while "1.5em" and "150%" both give 150. An
// empty value or an unsupported unit leaves the field and flag as they were.
void RecordConverter::ConvertLineSpacing() {
    const std::string_view text = ValueOf(prop::LineHeight);
    if (text.empty()) return;
    uint16_t spacing = 0;
    if (EqualsIgnoringAsciiCase(text, "normal")) {
        spacing = record::kSingleSpacing;
    } else {
        // Bits 0 to 14 hold the amount; bit 15 tells its kind.
        const LengthValue length = ParseLength(text);
        // Held in 64 bits so that the range checks below see the whole converted length before it
        // is narrowed.
        int64_t amount = 0;
        if (IsAbsoluteUnit(length.unit)) {
            amount = ToTwips(length.number, length.unit);
            spacing = record::kExactSpacing;
        } else if (length.unit == LengthUnit::Em) {
            amount = TruncateToInt32(length.number * 100);
        } else if (length.unit == LengthUnit::Percent) {
            amount = TruncateToInt32(length.number);
        } else {
            Note(prop::LineHeight, ValueNote::UnitNotTaken);
            return;
        }
        // A negative amount cast to 16 bits would spill into the kind bit: -100 becomes 0xFF9C,
        // with bit 15 set. It is stored as 0 instead, and the kind chosen above is kept.
        if (amount < 0) {
            Note(prop::LineHeight, ValueNote::Negative);
            amount = 0;
        } else if (amount > record::kSpacingAmount) {
            Note(prop::LineHeight, ValueNote::Limited);
            amount = record::kSpacingAmount;
        }
        // The amount now lies between 0 and kSpacingAmount, so the OR cannot disturb the kind bit.
        spacing |= uint16_t(amount);
    }
    fixed_.SetU16(record::kLineSpacing, spacing);
    fixed_.AddParaFlags(record::pf::LineSpacing);
}

void RecordConverter::ConvertTextIndent() {
    const std::string_view text = ValueOf(prop::TextIndent);
    if (text.empty()) return;
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteUnit(length.unit)) {
        fixed_.SetI16(record::kFirstLineIndent,
                      ToInt16(prop::TextIndent, ToTwips(length.number, length.unit)));
        fixed_.AddParaFlags(record::pf::FirstLineIndent);
    } else if (length.unit == LengthUnit::Em) {
        AppendEntryWithPayload(entry::kRelativeTextIndent, entry::kNumber,
                               TruncateToInt32(length.number * 100));
    } else if (length.unit == LengthUnit::Percent) {
        AppendEntryWithPayload(entry::kRelativeTextIndent, entry::kNumber,
                               TruncateToInt32(length.number));
    } else {
        Note(prop::TextIndent, ValueNote::UnitNotTaken);
    }
}

void RecordConverter::ConvertWhiteSpace() {
    uint32_t whiteSpace = 0;
    switch (KeywordOf(prop::WhiteSpace)) {
        case kw::Normal: whiteSpace = code::kWhiteSpaceNormal; break;
        case kw::Pre: whiteSpace = code::kWhiteSpacePre; break;
        case kw::Nowrap: whiteSpace = code::kWhiteSpaceNowrap; break;
        // Without one of the three keywords no entry is appended, so the initial 0 is never
        // stored.
        default:
            if (Given(prop::WhiteSpace)) Note(prop::WhiteSpace, ValueNote::NotAKeyword);
            return;
    }
    AppendEntry(entry::kWhiteSpace, whiteSpace);
}

void RecordConverter::ConvertList() {
    const ValueId keyword = KeywordOf(prop::ListStyleType);
    if (keyword == 0) {
        if (Given(prop::ListStyleType)) Note(prop::ListStyleType, ValueNote::NotAKeyword);
        return;
    }

    enum class Kind { None, Bullets, Numbers } kind = Kind::Numbers;
    uint16_t listType = record::kDecimal;
    uint8_t bullet = 0;
    switch (keyword) {
        case kw::None: kind = Kind::None; break;
        case kw::Disc:
            kind = Kind::Bullets;
            listType = record::kBullets;
            bullet = record::kBulletDisc;
            break;
        case kw::Circle:
            kind = Kind::Bullets;
            listType = record::kBullets;
            bullet = record::kBulletCircle;
            break;
        case kw::Square:
            kind = Kind::Bullets;
            listType = record::kBullets;
            bullet = record::kBulletSquare;
            break;
        case kw::LowerRoman: listType = record::kLowerRoman; break;
        case kw::UpperRoman: listType = record::kUpperRoman; break;
        case kw::LowerAlpha:
        case kw::LowerLatin: listType = record::kLowerAlpha; break;
        case kw::UpperAlpha:
        case kw::UpperLatin: listType = record::kUpperAlpha; break;
        default: listType = record::kDecimal; break;
    }

    if (observer_ != nullptr) NoteListIndents();
    fixed_.SetI16(record::kLeftIndent, kHangingIndent);
    fixed_.SetI16(record::kFirstLineIndent, -kHangingIndent);
    fixed_.AddParaFlags(record::pf::LeftIndent | record::pf::FirstLineIndent);
    if (kind == Kind::None) return;

    fixed_.SetU16(record::kListType, listType);
    fixed_.AddParaFlags(record::pf::ListType);
    if (kind == Kind::Bullets) {
        fixed_.SetU8(record::kBulletChar, bullet);
        fixed_.SetU16(record::kListParam6, record::kListParam6Bullets);
        fixed_.SetU16(record::kListParam7, record::kListParam7Bullets);
        fixed_.AddParaFlags(record::pf::ListParam6 | record::pf::BulletChar | record::pf::ListParam7);
    } else {
        fixed_.SetU16(record::kListParam1, record::kListParam1Numbered);
        fixed_.SetU16(record::kListParam4, record::kListParam4Numbered);
        fixed_.SetU16(record::kListParam6, record::kListParam6Numbered);
        fixed_.AddParaFlags(record::pf::ListParam1 | record::pf::ListParam6 | record::pf::ListParam4);
    }
    fixed_.SetU8(record::kListParam2, record::kListParam2Listed);
    fixed_.AddParaFlags(record::pf::ListParam2);

    const ValueId position = KeywordOf(prop::ListStylePosition);
    if (position == kw::Inside) {
        fixed_.SetI16(record::kLeftIndent, 0);
        fixed_.SetI16(record::kFirstLineIndent, 0);
    } else if (position != kw::Outside && Given(prop::ListStylePosition)) {
        Note(prop::ListStylePosition, ValueNote::NotAKeyword);
    }
}

void RecordConverter::NoteListIndents() const {
    // The list's indents take the fields that a left margin and a text
    // indent may have set already.
    const uint32_t flags = fixed_.U32(record::kParaFlags);
    if ((flags & record::pf::LeftIndent) != 0 && Given(prop::MarginLeft))
        Note(prop::MarginLeft, ValueNote::ListIndent);
    if ((flags & record::pf::FirstLineIndent) != 0 && Given(prop::TextIndent))
        Note(prop::TextIndent, ValueNote::ListIndent);
}

void RecordConverter::ConvertCharacter() {
    if (AnyGiven(kFontProperties)) {
        const std::string_view family = ValueOf(prop::FontFamily);
        if (IsCssWideKeyword(family))
            Note(prop::FontFamily, ValueNote::CssWideKeyword);
        else if (!family.empty())
            ConvertFaceName(family);
        ConvertFontSize();
        ConvertFontWeight();
        ConvertFontStyle();
        ConvertTextDecoration();
    }
    ConvertColors();
}

// Stores the name twice, as bytes and as 16-bit units, under a single flag. Each copy is cut to
// its own field size.
void RecordConverter::ConvertFaceName(std::string_view family) {
    if (family.size() > record::kFaceNameBytes) Note(prop::FontFamily, ValueNote::CutToField);
    uint8_t* face = fixed_.Bytes() + record::kFaceName;
    // Clearing first pads a shorter name with zeros and removes what an earlier name left behind.
    // A name that fills the field has no zero after it.
    std::memset(face, 0, record::kFaceNameBytes);
    std::memcpy(face, family.data(),
                family.size() < record::kFaceNameBytes ? family.size() : record::kFaceNameBytes);

    uint8_t* wideFace = fixed_.Bytes() + record::kFaceNameWide;
    std::memset(wideFace, 0, record::kFaceNameWideUnits * 2);
    // ToWide is handed a zero-terminated string, which a string_view does not promise, so the name
    // is copied first.
    faceText_.assign(family.data(), family.size());
    // If the conversion fails, the wide field stays all zero, while the byte name and the flag are
    // still set.
    if (ToWide(faceText_.c_str(), face_)) {
        const size_t copied = std::min(face_.size(), record::kFaceNameWideUnits);
        for (size_t i = 0; i < copied; ++i) WriteU16(wideFace + 2 * i, uint16_t(face_[i]));
    }
    fixed_.AddCharFlags(record::cf::FaceName);
}

void RecordConverter::ConvertFontSize() {
    const std::string_view text = ValueOf(prop::FontSize);
    if (text.empty()) return;
    const LengthValue length = ParseLength(text);
    if (IsAbsoluteUnit(length.unit)) {
        const int64_t twips = ToTwips(length.number, length.unit);
        if (twips != 0) {
            fixed_.SetI16(record::kFontHeight, ToInt16(prop::FontSize, Negated(twips)));
            fixed_.AddCharFlags(record::cf::FontHeight);
        } else {
            Note(prop::FontSize, ValueNote::Zero);
        }
    } else if (length.unit == LengthUnit::Em) {
        if (length.number != 0) {
            AppendEntryWithPayload(entry::kRelativeFontSize, entry::kNumber,
                                   TruncateToInt32(length.number * 100));
        } else {
            Note(prop::FontSize, ValueNote::Zero);
        }
    } else if (length.unit == LengthUnit::Percent) {
        if (length.number != 0) {
            AppendEntryWithPayload(entry::kRelativeFontSize, entry::kNumber,
                                   TruncateToInt32(length.number));
        } else {
            Note(prop::FontSize, ValueNote::Zero);
        }
    } else {
        Note(prop::FontSize, ValueNote::UnitNotTaken);
    }
}

void RecordConverter::ConvertFontWeight() {
    uint16_t weight = 0;
    switch (KeywordOf(prop::FontWeight)) {
        case kw::Bold:
        case kw::Bolder:
        case kw::Weight600:
        case kw::Weight700:
        case kw::Weight800:
        case kw::Weight900: weight = record::kWeightBold; break;
        case kw::Normal:
        case kw::Lighter:
        case kw::Light:
        case kw::Weight100:
        case kw::Weight200:
        case kw::Weight300:
        case kw::Weight400:
        case kw::Weight500: weight = record::kWeightNormal; break;
        default:
            if (Given(prop::FontWeight)) Note(prop::FontWeight, ValueNote::NotAKeyword);
            return;
    }
    fixed_.SetU16(record::kFontWeight, weight);
    fixed_.AddCharFlags(record::cf::FontWeight);
}

void RecordConverter::ConvertFontStyle() {
    switch (KeywordOf(prop::FontStyle)) {
        case kw::Italic: fixed_.SetU8(record::kItalic, 1); break;
        // An explicit "normal" stores 0 and still raises the flag below, which sets it apart from
        // a style that says nothing. "oblique" has no case and is reported.
        case kw::Normal: fixed_.SetU8(record::kItalic, 0); break;
        default:
            if (Given(prop::FontStyle)) Note(prop::FontStyle, ValueNote::NotAKeyword);
            return;
    }
    fixed_.AddCharFlags(record::cf::Italic);
}

void RecordConverter::ConvertTextDecoration() {
    const std::string_view text = ValueOf(prop::TextDecoration);
    bool taken = false;
    size_t wordStart = 0;
    while (wordStart < text.size()) {
        size_t wordEnd = text.find(' ', wordStart);
        if (wordEnd == std::string::npos) wordEnd = text.size();
        const std::string_view word(text.data() + wordStart, wordEnd - wordStart);
        wordStart = wordEnd + 1;
        if (word.empty()) continue;
        switch (LookupValueId(word)) {
            case kw::None:
                fixed_.SetU8(record::kUnderline, 0);
                fixed_.SetU8(record::kStrikeOut, 0);
                fixed_.AddCharFlags(record::cf::Underline | record::cf::StrikeOut);
                break;
            case kw::LineThrough:
                fixed_.SetU8(record::kStrikeOut, 1);
                fixed_.AddCharFlags(record::cf::StrikeOut);
                break;
            case kw::Underline:
                fixed_.SetU8(record::kUnderline, 1);
                fixed_.AddCharFlags(record::cf::Underline);
                break;
            default: continue;
        }
        taken = true;
    }
    if (!taken && !text.empty()) Note(prop::TextDecoration, ValueNote::NotAKeyword);
}

// The two colors treat a missing value differently: without a text color nothing is written, but
// without a background a default is stored and flagged.
void RecordConverter::ConvertColors() {
    const std::string_view color = ValueOf(prop::Color);
    if (!color.empty()) {
        const ColorValue value = ParseColor(std::string_view(color));
        if (value != kNoColor) {
            fixed_.SetU32(record::kTextColor, uint32_t(value));
            fixed_.AddCharFlags(record::cf::TextColor);
        } else {
            Note(prop::Color, ValueNote::NotAColor);
        }
    }

    // A table style's background went into its TablePayload.
    if (table_) return;
    const std::string_view background = ValueOf(prop::BackgroundColor);
    // The default applies only to an absent background. Text that does not parse gives kNoColor,
    // which is reported and leaves the field alone.
    const ColorValue value = background.empty() ? ColorValue(record::kWindowBackgroundAlt)
                                                : ParseColor(std::string_view(background));
    if (value != kNoColor) {
        fixed_.SetU32(record::kBackColor, uint32_t(value));
        fixed_.AddCharFlags(record::cf::BackColor);
    } else {
        Note(prop::BackgroundColor, ValueNote::NotAColor);
    }
}

// The two sides are independent, and each appends at most one entry. "auto" has a code of its own,
// so it is appended like the others, while "inherit" is reported.
void RecordConverter::ConvertPageBreaks() {
    if (const uint32_t breakCode = BreakCode(KeywordOf(prop::PageBreakBefore))) {
        AppendEntry(entry::kPageBreakBefore, breakCode);
    } else if (Given(prop::PageBreakBefore)) {
        Note(prop::PageBreakBefore, ValueNote::NotAKeyword);
    }
    if (const uint32_t breakCode = BreakCode(KeywordOf(prop::PageBreakAfter))) {
        AppendEntry(entry::kPageBreakAfter, breakCode);
    } else if (Given(prop::PageBreakAfter)) {
        Note(prop::PageBreakAfter, ValueNote::NotAKeyword);
    }
}

}  // namespace rv12

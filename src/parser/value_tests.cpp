// What each property accepts as its value, and the word tests the
// shorthand handlers share.
#include "parser/value_tests.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_scan.h"
#include "base/inlining.h"
#include "parser/byte_classes.h"
#include "units/color.h"

namespace rv12 {

namespace {

// Plain comparisons, unlike std::isdigit, ignore the locale and are defined for a negative char,
// so a byte above 0x7F is simply no digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What one row of the value table accepts: keywords, and tests of which any
// one suffices.
enum ValueTest : uint8_t { kLength = 1, kInteger = 2, kColor = 4, kAnyText = 8 };

struct AcceptedValues {
    uint8_t tests = 0;
    const ValueId* keywords = nullptr;
    size_t keywordCount = 0;
};

// N is deduced from the array, so the count follows when a keyword is added to a list. Only the
// pointer is kept, which is why the lists are constants at namespace scope and not temporaries.
template <size_t N>
constexpr AcceptedValues Accept(uint8_t tests, const ValueId (&keywords)[N]) {
    return {tests, keywords, N};
}
constexpr AcceptedValues Accept(uint8_t tests) { return {tests, nullptr, 0}; }

// clang-format off
constexpr ValueId kAttachment[] = {kw::Scroll, kw::Fixed};
// In these lists order matters only to DescribeAcceptedValues, which names the words as they stand
// here; HasKeyword searches the whole list.
constexpr ValueId kCollapse[] = {kw::Collapse, kw::Separate};
// IsBorderStyle does not read this list but tests the id range from None to Outset, so a style
// added here has to fall inside that range as well.
constexpr ValueId kBorderStyles[] = {kw::None,   kw::Hidden, kw::Dotted, kw::Dashed, kw::Solid,
                                     kw::Double, kw::Groove, kw::Ridge,  kw::Inset,  kw::Outset};
constexpr ValueId kBorderWidths[] = {kw::Thin, kw::Medium, kw::Thick};
constexpr ValueId kAuto[] = {kw::Auto};
constexpr ValueId kCaptionSide[] = {kw::Top, kw::Bottom};
constexpr ValueId kClear[] = {kw::None, kw::Left, kw::Right, kw::Both};
constexpr ValueId kDirection[] = {kw::Ltr, kw::Rtl};
constexpr ValueId kDisplay[] = {kw::None,          kw::Inline,           kw::Block,
                                kw::ListItem,      kw::RunIn,            kw::Table,
                                kw::InlineTable,   kw::TableRowGroup,    kw::TableHeaderGroup,
                                kw::TableFooterGroup, kw::TableRow,      kw::TableColumnGroup,
                                kw::TableColumn,   kw::TableCell,        kw::TableCaption};
constexpr ValueId kEmptyCells[] = {kw::Show, kw::Hide};
constexpr ValueId kFloat[] = {kw::None, kw::Left, kw::Right};
constexpr ValueId kFontStyle[] = {kw::Normal, kw::Italic, kw::Oblique};
constexpr ValueId kFontVariant[] = {kw::Normal, kw::SmallCaps};
// The hundreds count as keywords. The row made from this list has no integer test, so "700" is
// found by lookup while a number between the hundreds, such as "450", is refused.
constexpr ValueId kFontWeight[] = {kw::Normal,    kw::Bold,      kw::Bolder,    kw::Lighter,
                                   kw::Light,     kw::Weight100, kw::Weight200, kw::Weight300,
                                   kw::Weight400, kw::Weight500, kw::Weight600, kw::Weight700,
                                   kw::Weight800, kw::Weight900};
constexpr ValueId kNormal[] = {kw::Normal};
constexpr ValueId kListPosition[] = {kw::Inside, kw::Outside};
constexpr ValueId kListType[] = {kw::None,       kw::Disc,       kw::Circle,     kw::Square,
                                 kw::Decimal,    kw::DecimalLeadingZero,       kw::LowerRoman,
                                 kw::UpperRoman, kw::LowerGreek, kw::LowerAlpha, kw::LowerLatin,
                                 kw::UpperAlpha, kw::UpperLatin, kw::Armenian,   kw::Georgian};
constexpr ValueId kInvert[] = {kw::Invert};
constexpr ValueId kOverflow[] = {kw::Visible, kw::Hidden, kw::Scroll, kw::Auto};
constexpr ValueId kPageBreak[] = {kw::Auto, kw::Always, kw::Avoid, kw::Left, kw::Right};
constexpr ValueId kPageBreakInside[] = {kw::Auto, kw::Avoid};
constexpr ValueId kPosition[] = {kw::Static, kw::Relative, kw::Absolute, kw::Fixed};
constexpr ValueId kTableLayout[] = {kw::Auto, kw::Fixed};
constexpr ValueId kTextAlign[] = {kw::Left, kw::Right, kw::Center, kw::Justify};
constexpr ValueId kTextTransform[] = {kw::None, kw::Capitalize, kw::Uppercase, kw::Lowercase};
constexpr ValueId kUnicodeBidi[] = {kw::Normal, kw::Embed, kw::BidiOverride};
constexpr ValueId kVerticalAlign[] = {kw::Baseline, kw::Sub,    kw::Super,  kw::Top,
                                      kw::TextTop,  kw::Middle, kw::Bottom, kw::TextBottom};
constexpr ValueId kVisibility[] = {kw::Visible, kw::Hidden, kw::Collapse};
constexpr ValueId kWhiteSpace[] = {kw::Normal, kw::Pre, kw::Nowrap};

// The value rules: one row a property, what the import takes as its value.
// Properties not listed (and the shorthands, which never reach here
// expanded) take nothing.
struct ValueRule {
    PropertyId property;
    AcceptedValues accepted;
};

constexpr ValueRule kValueRules[] = {
    {prop::BackgroundAttachment, Accept(0, kAttachment)},
    {prop::BackgroundColor,      Accept(kColor)},
    {prop::BorderTopColor,       Accept(kColor)},
    {prop::BorderRightColor,     Accept(kColor)},
    {prop::BorderBottomColor,    Accept(kColor)},
    {prop::BorderLeftColor,      Accept(kColor)},
    {prop::Color,                Accept(kColor)},
    {prop::TextDecorationColor,  Accept(kColor)},
    {prop::BorderCollapse,       Accept(0, kCollapse)},
    {prop::BorderSpacing,        Accept(kLength)},
    {prop::MarginTop,            Accept(kLength)},
    {prop::MarginRight,          Accept(kLength)},
    {prop::MarginBottom,         Accept(kLength)},
    {prop::MarginLeft,           Accept(kLength)},
    {prop::MaxHeight,            Accept(kLength)},
    {prop::MaxWidth,             Accept(kLength)},
    {prop::MinHeight,            Accept(kLength)},
    {prop::MinWidth,             Accept(kLength)},
    {prop::PaddingTop,           Accept(kLength)},
    {prop::PaddingRight,         Accept(kLength)},
    {prop::PaddingBottom,        Accept(kLength)},
    {prop::PaddingLeft,          Accept(kLength)},
    {prop::TextIndent,           Accept(kLength)},
    {prop::Width,                Accept(kLength)},
    {prop::BorderTopStyle,       Accept(0, kBorderStyles)},
    {prop::BorderRightStyle,     Accept(0, kBorderStyles)},
    {prop::BorderBottomStyle,    Accept(0, kBorderStyles)},
    {prop::BorderLeftStyle,      Accept(0, kBorderStyles)},
    {prop::OutlineStyle,         Accept(0, kBorderStyles)},
    {prop::BorderTopWidth,       Accept(kLength, kBorderWidths)},
    {prop::BorderRightWidth,     Accept(kLength, kBorderWidths)},
    {prop::BorderBottomWidth,    Accept(kLength, kBorderWidths)},
    {prop::BorderLeftWidth,      Accept(kLength, kBorderWidths)},
    {prop::OutlineWidth,         Accept(kLength, kBorderWidths)},
    {prop::Bottom,               Accept(kLength, kAuto)},
    {prop::Height,               Accept(kLength, kAuto)},
    {prop::Left,                 Accept(kLength, kAuto)},
    {prop::Right,                Accept(kLength, kAuto)},
    {prop::Top,                  Accept(kLength, kAuto)},
    {prop::CaptionSide,          Accept(0, kCaptionSide)},
    {prop::Clear,                Accept(0, kClear)},
    {prop::Direction,            Accept(0, kDirection)},
    {prop::Display,              Accept(0, kDisplay)},
    {prop::EmptyCells,           Accept(0, kEmptyCells)},
    {prop::Float,                Accept(0, kFloat)},
    {prop::FontFamily,           Accept(kAnyText)},
    {prop::Quotes,               Accept(kAnyText)},
    {prop::TextDecoration,       Accept(kAnyText)},
    {prop::FontSize,             Accept(kLength | kInteger)},
    {prop::FontStyle,            Accept(0, kFontStyle)},
    {prop::FontVariant,          Accept(0, kFontVariant)},
    {prop::FontWeight,           Accept(0, kFontWeight)},
    {prop::LetterSpacing,        Accept(kLength, kNormal)},
    {prop::LineHeight,           Accept(kLength, kNormal)},
    {prop::WordSpacing,          Accept(kLength, kNormal)},
    {prop::ListStylePosition,    Accept(0, kListPosition)},
    {prop::ListStyleType,        Accept(0, kListType)},
    {prop::Orphans,              Accept(kInteger)},
    {prop::Widows,               Accept(kInteger)},
    {prop::OutlineColor,         Accept(kColor, kInvert)},
    {prop::Overflow,             Accept(0, kOverflow)},
    {prop::PageBreakAfter,       Accept(0, kPageBreak)},
    {prop::PageBreakBefore,      Accept(0, kPageBreak)},
    {prop::PageBreakInside,      Accept(0, kPageBreakInside)},
    {prop::Position,             Accept(0, kPosition)},
    {prop::TableLayout,          Accept(0, kTableLayout)},
    {prop::TextAlign,            Accept(0, kTextAlign)},
    {prop::TextTransform,        Accept(0, kTextTransform)},
    {prop::UnicodeBidi,          Accept(0, kUnicodeBidi)},
    {prop::VerticalAlign,        Accept(0, kVerticalAlign)},
    {prop::Visibility,           Accept(0, kVisibility)},
    {prop::WhiteSpace,           Accept(0, kWhiteSpace)},
    {prop::ZIndex,               Accept(kInteger, kAuto)},
};
// clang-format on

// The rows by property id, so that a lookup is one index.
struct ValueRulesById {
    AcceptedValues byId[prop::Count + 1];
};

constexpr bool EachPropertyOnce() {
    for (size_t i = 0; i < sizeof kValueRules / sizeof kValueRules[0]; ++i) {
        const PropertyId id = kValueRules[i].property;
        if (id <= 0 || id >= prop::FirstShorthand) return false;
        for (size_t j = 0; j < i; ++j)
            if (kValueRules[j].property == id) return false;
    }
    return true;
}
static_assert(EachPropertyOnce(), "a value rule for a longhand property, one row each");

constexpr ValueRulesById IndexValueRules() {
    ValueRulesById rules{};
    for (const ValueRule& row : kValueRules) rules.byId[row.property] = row.accepted;
    return rules;
}

constexpr ValueRulesById kValueRulesById = IndexValueRules();

const AcceptedValues& AcceptedFor(PropertyId id) {
    static constexpr AcceptedValues nothing{};
    return id > 0 && id <= prop::Count ? kValueRulesById.byId[id] : nothing;
}

// A linear search, as the longest list has just fifteen entries. Id 0 is turned away first, so it
// cannot match whatever a list holds.
bool HasKeyword(const AcceptedValues& accepted, ValueId id) {
    if (id == 0) return false;
    for (size_t i = 0; i < accepted.keywordCount; ++i)
        if (accepted.keywords[i] == id) return true;
    return false;
}

}  // namespace

namespace {

// IsLength's test, inlined where a value is checked.
RV12_ALWAYS_INLINE bool IsLengthText(std::string_view text) {
    if (text.empty() || (!IsDigit(text[0]) && text[0] != '-')) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) ++i;
    if (i == text.size()) return false;
    if (text[i] == '%') return true;
    if (i + 1 == text.size()) return false;
    // pt, px, pc, in, cm, em or mm.
    const char first = text[i];
    const char second = text[i + 1];
    switch (first) {
        case 'p': return second == 't' || second == 'x' || second == 'c';
        case 'i': return second == 'n';
        case 'c':
        case 'e':
        case 'm': return second == 'm';
        default: return false;
    }
}

}  // namespace

bool IsLength(std::string_view text) { return IsLengthText(text); }

bool IsInteger(std::string_view text) {
    // Without this an empty text would pass, because the loop would find nothing to object to.
    if (text.empty()) return false;
    // The digits are checked but not turned into a number, so a text of any length is judged
    // without overflow.
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsColor(std::string_view text) {
    while (!text.empty() && IsWhitespaceByte(text.back())) text.remove_suffix(1);
    // The shortest forms, such as "red", have three characters. This also guards the reads of the
    // prefix and of text[0], as trimming may have left nothing.
    if (text.size() < 3) return false;
    // The prefix alone decides; the numbers in the parentheses are not looked at here.
    if (text.substr(0, 3) == "rgb") return true;
    if (text[0] == '#') {
        // The sizes include the "#": 4 for #rgb and 7 for #rrggbb.
        if (text.size() != 4 && text.size() != 7) return false;
        for (size_t i = 1; i < text.size(); ++i)
            if (!IsHexDigit(text[i])) return false;
        return true;
    }
    return ColorTable::Get().Contains(text);
}

// Lowers the word itself, unlike the tests above, so shorthand handlers can pass a word as it was
// written.
bool IsBorderStyle(std::string_view text) {
    char lowered[24];
    // Must stay ahead of the copying loop, which has no bounds check of its own. At most 23
    // characters get through.
    if (text.size() >= sizeof lowered) return false;  // longer than every keyword
    for (size_t i = 0; i < text.size(); ++i) lowered[i] = LowerAscii(text[i]);
    const ValueId id = LookupValueId(std::string_view(lowered, text.size()));
    // Holds only while the ten style ids stand together in the keyword enum, with None first and
    // Outset last; an unrelated id placed between them would count as a style.
    return id >= kw::None && id <= kw::Outset;
}

namespace {

// The keyword and the tests of the row, on a value already lowered.
RV12_ALWAYS_INLINE bool AcceptsLowered(const AcceptedValues& accepted, std::string_view lowered) {
    // Lengths and integers start with a digit or "-"; such a value is tried
    // as one before the keywords are looked up.
    const bool numeric = !lowered.empty() && (IsDigit(lowered[0]) || lowered[0] == '-');
    if (numeric) {
        if ((accepted.tests & kLength) && IsLengthText(lowered)) return true;
        if ((accepted.tests & kInteger) && IsInteger(lowered)) return true;
    }
    if (accepted.keywordCount > 0 && HasKeyword(accepted, LookupValueId(lowered))) return true;
    if ((accepted.tests & kColor) && IsColor(lowered)) return true;
    return false;
}

struct CapitalBytes {  // "A" to "Z"
    static bool Has(char c) { return c >= 'A' && c <= 'Z'; }
    static bool Word(uint64_t word) { return HasByteIn(word, 'A', 'Z'); }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) { return InRange(v, 'A', 'Z'); }
#endif
};

// Whether a byte of the text is "A" to "Z".
RV12_ALWAYS_INLINE bool HasCapital(std::string_view text) {
    return AnyOf<CapitalBytes>(text.data(), text.size());
}

// A value with capitals: its lowered copy, on the stack when it is short.
bool AcceptsLoweredCopy(const AcceptedValues& accepted, std::string_view value) {
    // The copy needs no terminating zero because the view carries its length, so exactly 64 bytes
    // still fit; 65 go to the heap string.
    char local[64];
    std::string large;
    char* out = local;
    if (value.size() > sizeof local) {
        large.resize(value.size());
        // The string holds more than 64 bytes here, so its first element exists.
        out = &large[0];
    }
    for (size_t i = 0; i < value.size(); ++i) out[i] = LowerAscii(value[i]);
    // The view points into local or large, which both live until the call has returned its bool.
    return AcceptsLowered(accepted, std::string_view(out, value.size()));
}

}  // namespace

bool IsValidValue(PropertyId id, std::string_view value) {
    const AcceptedValues& accepted = AcceptedFor(id);
    if (accepted.tests == 0 && accepted.keywordCount == 0) return false;
    // Lowering keeps a text empty or not.
    if ((accepted.tests & kAnyText) && !value.empty()) return true;
    // The tests see the value lowered; most values are lower case already
    // and are looked at as they are.
    if (HasCapital(value)) return AcceptsLoweredCopy(accepted, value);
    return AcceptsLowered(accepted, value);
}

std::string DescribeAcceptedValues(PropertyId id) {
    const AcceptedValues& accepted = AcceptedFor(id);
    if (accepted.tests == 0 && accepted.keywordCount == 0) return "nothing (the import does not use it)";

    // Keywords first, then the tests, as one list ending in "or".
    std::vector<std::string_view> pieces;
    for (size_t i = 0; i < accepted.keywordCount; ++i)
        if (const char* name = GetValueName(accepted.keywords[i])) pieces.push_back(name);
    if (accepted.tests & kLength) pieces.push_back("a length (pt, px, pc, in, cm, em, mm or %)");
    if (accepted.tests & kInteger) pieces.push_back("an integer");
    if (accepted.tests & kColor) pieces.push_back("a color (a name, #rgb, #rrggbb or rgb(...))");
    if (accepted.tests & kAnyText) pieces.push_back("any text that is not empty");

    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += (i + 1 == pieces.size()) ? " or " : ", ";
        text += pieces[i];
    }
    return text;
}

}  // namespace rv12

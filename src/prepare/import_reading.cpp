#include "prepare/import_reading.h"

#include <string>

#include "base/ascii.h"
#include "parser/byte_classes.h"
#include "parser/value_tests.h"
#include "units/color.h"
#include "units/length.h"

namespace rv12::prepare {
namespace {

// Which relative units a property's converter turns into a field or entry.
struct Relatives {
    bool em, percent;
};

bool TakesLength(LengthValue length, Relatives relatives, bool negativeAllowed) {
    if (IsAbsoluteUnit(length.unit)) return negativeAllowed || length.number >= 0;
    if (length.unit == LengthUnit::Em) return relatives.em && (negativeAllowed || length.number >= 0);
    if (length.unit == LengthUnit::Percent)
        return relatives.percent && (negativeAllowed || length.number >= 0);
    return false;
}

}  // namespace

std::string_view CleanedValue(std::string_view value, std::string& buffer) {
    buffer.clear();
    for (char c : value) {
        // The scanner drops control bytes (line breaks and tabs too); the
        // declaration reader keeps spaces between value bytes.
        if (c == ' ') {
            if (!buffer.empty()) buffer += ' ';
        } else if (!IsControlByte(c) && IsValueByte(c)) {
            buffer += c;
        }
    }
    while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
    return buffer;
}

bool ParserTakes(PropertyId longhand, std::string_view value) {
    std::string buffer;
    const std::string_view cleaned = CleanedValue(value, buffer);
    return !cleaned.empty() && IsValidValue(longhand, cleaned);
}

bool ImportReads(PropertyId id, std::string_view value) {
    std::string buffer;
    const std::string_view v = CleanedValue(value, buffer);
    if (v.empty() || !IsValidValue(id, v)) return false;
    const LengthValue length = ParseLength(v);
    switch (id) {
        case prop::Color:
        case prop::BackgroundColor: return ParseColor(v) != kNoColor;
        case prop::FontSize:
            return (IsAbsoluteUnit(length.unit) && ToTwips(length.number, length.unit) != 0) ||
                   ((length.unit == LengthUnit::Em || length.unit == LengthUnit::Percent) &&
                    length.number != 0);
        case prop::LineHeight:
            return EqualsIgnoringAsciiCase(v, "normal") || TakesLength(length, {true, true}, true);
        case prop::TextIndent: return TakesLength(length, {true, true}, true);
        case prop::MarginTop:
        case prop::MarginRight:
        case prop::MarginBottom:
        case prop::MarginLeft:
        case prop::PaddingTop:
        case prop::PaddingRight:
        case prop::PaddingBottom:
        case prop::PaddingLeft:
            return IsAbsoluteUnit(length.unit) && ToTwips(length.number, length.unit) >= 0;
        case prop::BorderTopWidth:
        case prop::BorderRightWidth:
        case prop::BorderBottomWidth:
        case prop::BorderLeftWidth:
            // A width of 0 draws no line; "thin" and "thick" are read as 0,
            // "medium" not at all.
            return IsAbsoluteUnit(length.unit) && ToTwips(length.number, length.unit) > 0;
        case prop::Width:
        case prop::Top:
        case prop::Right:
        case prop::Bottom:
        case prop::Left: return TakesLength(length, {true, true}, false);
        case prop::Height: return TakesLength(length, {false, true}, false);
        case prop::Display:
        case prop::VerticalAlign:
        case prop::TextAlign:
        case prop::PageBreakInside:
        case prop::WhiteSpace:
        case prop::ListStyleType:
        case prop::ListStylePosition:
        case prop::FontWeight:
        case prop::FontStyle:
        case prop::PageBreakBefore:
        case prop::PageBreakAfter:
        case prop::Position:
        case prop::Float:
        case prop::BorderTopStyle:
        case prop::BorderRightStyle:
        case prop::BorderBottomStyle:
        case prop::BorderLeftStyle:
            // Read as written: a keyword in capitals passes the parser only.
            return LookupValueId(v) != 0;
        default: return true;
    }
}

}  // namespace rv12::prepare

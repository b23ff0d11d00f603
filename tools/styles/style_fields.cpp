#include "style_fields.h"

#include <limits>

#include "calls/tool_error.h"
#include "text/value_text.h"

namespace rv12css {
namespace {

using rv12::StyleRecordFields;
using rv12::support::StyleDef;
namespace record = rv12::record;

#define RV12CSS_FIELD(name, label, kind, group, bit, type, unset)                                          \
    FieldDef {                                                                                             \
#name, label, FieldKind::kind, FieldGroup::group, bit, std::numeric_limits < type> ::min(),        \
            std::numeric_limits < type> ::max(), unset,                                                    \
            [](const StyleRecordFields& f)                                                                 \
                 -> int64_t { return f.name; },                                                            \
                                             [](StyleDef & s,                                              \
                                                int64_t                                                    \
                                                    v) { s.name = type(v); },                              \
                                                                           [](StyleRecordFields & f,       \
                                                                              int64_t                      \
                                                                                  v) { f.name =            \
                                                                                           type(v); } \
    }

#define RV12CSS_ROW(name, Name, type, offset, group, flag, unset, reduction, label, shown) \
    RV12CSS_FIELD(name, label, shown, group, flag, type, unset),
const std::vector<FieldDef> kFields = {RV12_RECORD_ATTRIBUTE_FIELDS(RV12CSS_ROW)};
#undef RV12CSS_ROW
#undef RV12CSS_FIELD

struct Word {
    uint32_t value;
    const char* name;
};

// Named values of one field; anything else is shown as a number.
const Word kWeights[] = {{record::kWeightBold, "bold"}, {record::kWeightNormal, "normal"}};
const Word kListTypes[] = {{record::kNoList, "no list"},
                           {record::kBullets, "bullets"},
                           {record::kDecimal, "decimal numbers"},
                           {record::kLowerAlpha, "lower-case letters"},
                           {record::kUpperAlpha, "upper-case letters"},
                           {record::kUpperRoman, "upper-case roman numerals"},
                           {record::kLowerRoman, "lower-case roman numerals"}};
const Word kBullets[] = {{record::kBulletDisc, "filled dot"},
                         {record::kBulletCircle, "circle"},
                         {record::kBulletSquare, "square"}};
const Word kAlignments[] = {{0, "left"},
                            {record::kAlignRight, "right"},
                            {record::kAlignCenter, "centered"},
                            {record::kAlignJustify, "justified"}};
const char* const kKeepTogether = "keep lines together";
const Word kFrameBits[] = {{record::kFrameLeft, "left"},
                           {record::kFrameRight, "right"},
                           {record::kFrameTop, "top"},
                           {record::kFrameBottom, "bottom"},
                           {record::kFrameSingle, "single line"},
                           {record::kFrameDouble, "double line"}};

template <size_t N>
const char* NameOf(const Word (&words)[N], int64_t value) {
    for (const Word& w : words)
        if (int64_t(w.value) == value) return w.name;
    return nullptr;
}

template <size_t N>
std::optional<int64_t> ValueOf(const Word (&words)[N], const std::string& name) {
    for (const Word& w : words)
        if (name == w.name) return int64_t(w.value);
    return std::nullopt;
}

// charFlags and paraFlags bits carry the names of the fields they stand for.
std::vector<Word> FlagWords(FieldGroup group) {
    std::vector<Word> words;
    if (group == FieldGroup::Character) words.push_back({record::cf::FaceName, "faceName"});
    for (const FieldDef& f : kFields)
        if (f.group == group && f.flagBit != 0) words.push_back({f.flagBit, f.key});
    return words;
}

// A value in hexadecimal of the field's width.
std::string Hex(FieldKind kind, int64_t value) {
    const int digits = (kind == FieldKind::TextColor || kind == FieldKind::BackColor) ? 8 : 4;
    return HexText(uint64_t(value), digits);
}

ShownValue Named(const char* name, int64_t value) { return {Json(name), name, std::to_string(value)}; }

ShownValue Plain(int64_t value) { return {Json(value), std::to_string(value), std::to_string(value)}; }

ShownValue ShowColor(FieldKind kind, uint32_t color) {
    const std::string raw = Hex(kind, color);
    if (kind == FieldKind::TextColor && color == record::kAutoTextColor)
        return {Json("automatic"), "automatic (no color written)", raw};
    if (kind == FieldKind::BackColor) {
        if (color == record::kNoBackground) return {Json("none"), "none", raw};
        if (color == record::kWindowBackgroundAlt) return {Json("window"), "the window color", raw};
        if (color == record::kWindowBackground) return {Json(raw), "the window color", raw};
    }
    if ((color & 0xFF000000u) == 0) return {Json(ColorText(color)), ColorText(color), raw};
    return {Json(raw), "unknown color value", raw};
}

ShownValue ShowBoolByte(FieldKind kind, int64_t value) {
    static const char* const kOn[] = {"italic", "underlined", "struck through"};
    static const char* const kOff[] = {"not italic", "not underlined", "not struck through"};
    const size_t i = kind == FieldKind::Italic ? 0 : kind == FieldKind::Underline ? 1 : 2;
    const std::string raw = std::to_string(value);
    if (value == 0) return {Json(false), kOff[i], raw};
    if (value == 1) return {Json(true), kOn[i], raw};
    return {Json(value), kOn[i], raw};
}

ShownValue ShowAlignment(int64_t value) {
    const std::string raw = HexText(uint64_t(value), 4);
    if ((value & ~int64_t(record::kAlignMask | record::kKeepLinesTogether)) != 0)
        return {Json(raw), "unknown alignment bits", raw};
    Json words = Json::array();
    words.push_back(NameOf(kAlignments, value & record::kAlignMask));
    if (value & record::kKeepLinesTogether) words.push_back(kKeepTogether);
    std::string text = words[0].get<std::string>();
    if (words.size() > 1) text += ", " + words[1].get<std::string>();
    return {words, text, raw};
}

ShownValue ShowLineSpacing(int64_t value) {
    const std::string raw = std::to_string(value);
    if (value & record::kExactSpacing) {
        const std::string text = "exactly " + PointsText(value & ~int64_t(record::kExactSpacing));
        return {Json(text), text, raw};
    }
    const std::string text = std::to_string(value) + "%";
    return {Json(text), value == record::kSingleSpacing ? text + " (single)" : text, raw};
}

ShownValue ShowFrameSides(int64_t value) {
    Json words = Json::array();
    std::string text;
    int64_t rest = value;
    for (const Word& w : kFrameBits) {
        if (value & w.value) {
            words.push_back(w.name);
            text += (text.empty() ? "" : ", ") + std::string(w.name);
            rest &= ~int64_t(w.value);
        }
    }
    if (rest != 0) {
        words.push_back(HexText(uint64_t(rest), 4));
        text += (text.empty() ? "" : ", ") + std::string("unknown bits ") + HexText(uint64_t(rest), 4);
    }
    if (text.empty()) text = "none";
    return {words, text, HexText(uint64_t(value), 4)};
}

int64_t Checked(int64_t value, const FieldDef& field, const std::string& written = std::string()) {
    if (value < field.min || value > field.max)
        throw ToolError(std::string(field.key) + ": " +
                        (written.empty() ? std::to_string(value) : written) + " is out of range");
    return value;
}

[[noreturn]] void Refuse(const FieldDef& field, const Json& value, const char* expected) {
    throw ToolError(std::string(field.key) + ": " + WrittenValue(value) + " is not " + expected);
}

// A number above every field's range stays above it, instead of wrapping.
std::optional<int64_t> NumberOf(const Json& value) {
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)) return INT64_MAX;
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_string()) return ParseNumberText(value.get<std::string>());
    return std::nullopt;
}

std::optional<int64_t> ParseNamed(const FieldDef& field, const std::string& text) {
    switch (field.kind) {
        case FieldKind::Weight: return ValueOf(kWeights, text);
        case FieldKind::ListType: return ValueOf(kListTypes, text);
        case FieldKind::Bullet: return ValueOf(kBullets, text);
        case FieldKind::FontHeight: {
            const auto points = ParsePoints(text);
            return points ? std::optional<int64_t>(-*points) : std::nullopt;
        }
        case FieldKind::SignedTwips:
        case FieldKind::Twips: return ParsePoints(text);
        case FieldKind::TextColor:
            if (text == "automatic") return int64_t(record::kAutoTextColor);
            return ParseColorText(text);
        case FieldKind::BackColor:
            if (text == "none") return int64_t(record::kNoBackground);
            if (text == "window") return int64_t(record::kWindowBackgroundAlt);
            return ParseColorText(text);
        case FieldKind::LineSpacing: {
            if (text.size() > 1 && text.back() == '%')
                return ParseNumberText(text.substr(0, text.size() - 1));
            const std::string exactly = "exactly ";
            if (text.compare(0, exactly.size(), exactly) == 0) {
                const auto twips = ParsePoints(text.substr(exactly.size()));
                if (twips && *twips >= 0 && *twips < record::kExactSpacing)
                    return *twips | record::kExactSpacing;
            }
            return std::nullopt;
        }
        case FieldKind::Italic:
        case FieldKind::Underline:
        case FieldKind::StrikeOut:
        case FieldKind::Alignment:
        case FieldKind::FrameSides:
        case FieldKind::Number: return std::nullopt;
    }
    return std::nullopt;
}

const char* Expected(FieldKind kind) {
    switch (kind) {
        case FieldKind::FontHeight: return "a size such as \"12pt\" (whole twips) or a number";
        case FieldKind::Weight: return "\"bold\", \"normal\" or a number";
        case FieldKind::Italic:
        case FieldKind::Underline:
        case FieldKind::StrikeOut: return "true, false or a number";
        case FieldKind::TextColor: return "\"#rrggbb\", \"automatic\" or a number";
        case FieldKind::BackColor: return "\"#rrggbb\", \"none\", \"window\" or a number";
        case FieldKind::Alignment:
            return "a list of \"left\", \"right\", \"centered\" or \"justified\" and "
                   "\"keep lines together\", or a number";
        case FieldKind::SignedTwips:
        case FieldKind::Twips: return "a length such as \"12pt\" (whole twips) or a number of twips";
        case FieldKind::LineSpacing: return "\"150%\", \"exactly 12pt\" or a number";
        case FieldKind::FrameSides:
            return "a list of \"left\", \"right\", \"top\", \"bottom\", \"single line\", "
                   "\"double line\", or a number";
        case FieldKind::ListType: return "a list type such as \"bullets\" or a number";
        case FieldKind::Bullet: return "\"filled dot\", \"circle\", \"square\" or a number";
        case FieldKind::Number: return "a number";
    }
    return "a number";
}

}  // namespace

const std::vector<FieldDef>& NumericFields() { return kFields; }

const FieldDef* FindField(const std::string& key) {
    for (const FieldDef& f : kFields)
        if (key == f.key) return &f;
    return nullptr;
}

ShownValue ShowField(FieldKind kind, int64_t value) {
    switch (kind) {
        case FieldKind::FontHeight: {
            const std::string text = PointsText(-value);
            return {Json(text), text, std::to_string(value)};
        }
        case FieldKind::Weight:
            if (const char* name = NameOf(kWeights, value)) return Named(name, value);
            return Plain(value);
        case FieldKind::Italic:
        case FieldKind::Underline:
        case FieldKind::StrikeOut: return ShowBoolByte(kind, value);
        case FieldKind::TextColor:
        case FieldKind::BackColor: return ShowColor(kind, uint32_t(value));
        case FieldKind::Alignment: return ShowAlignment(value);
        case FieldKind::SignedTwips:
        case FieldKind::Twips: {
            const std::string text = PointsText(value);
            return {Json(text), text, std::to_string(value)};
        }
        case FieldKind::LineSpacing: return ShowLineSpacing(value);
        case FieldKind::FrameSides: return ShowFrameSides(value);
        case FieldKind::ListType:
            if (const char* name = NameOf(kListTypes, value)) return Named(name, value);
            return {Json(value), std::to_string(value) + " (no list type; read as bullets)",
                    std::to_string(value)};
        case FieldKind::Bullet:
            if (const char* name = NameOf(kBullets, value)) return Named(name, value);
            return Plain(value);
        case FieldKind::Number: return Plain(value);
    }
    return Plain(value);
}

int64_t ParseField(const FieldDef& field, const Json& value) {
    if (auto number = NumberOf(value)) return Checked(*number, field, WrittenValue(value));
    switch (field.kind) {
        case FieldKind::Italic:
        case FieldKind::Underline:
        case FieldKind::StrikeOut:
            if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
            break;
        case FieldKind::Alignment:
            if (value.is_array() && !value.empty() && value.size() <= 2) {
                int64_t bits = 0;
                bool aligned = false;
                for (const Json& word : value) {
                    if (!word.is_string()) Refuse(field, value, Expected(field.kind));
                    const std::string w = word.get<std::string>();
                    if (w == kKeepTogether) {
                        bits |= record::kKeepLinesTogether;
                    } else if (auto align = ValueOf(kAlignments, w); align && !aligned) {
                        bits |= *align;
                        aligned = true;
                    } else {
                        Refuse(field, value, Expected(field.kind));
                    }
                }
                return bits;
            }
            break;
        case FieldKind::FrameSides:
            if (value.is_array()) {
                int64_t bits = 0;
                for (const Json& word : value) {
                    std::optional<int64_t> bit;
                    if (word.is_string()) {
                        bit = ValueOf(kFrameBits, word.get<std::string>());
                        if (!bit) bit = ParseNumberText(word.get<std::string>());
                    }
                    if (!bit) Refuse(field, value, Expected(field.kind));
                    bits |= *bit;
                }
                return Checked(bits, field);
            }
            break;
        default:
            if (value.is_string()) {
                if (auto parsed = ParseNamed(field, value.get<std::string>()))
                    return Checked(*parsed, field);
            }
            break;
    }
    Refuse(field, value, Expected(field.kind));
}

Json FlagNames(uint32_t flags, FieldGroup group) {
    Json names = Json::array();
    uint32_t rest = flags;
    for (const Word& w : FlagWords(group)) {
        if (flags & w.value) {
            names.push_back(w.name);
            rest &= ~w.value;
        }
    }
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if (rest & bit) names.push_back(HexText(bit));
    return names;
}

std::string FlagText(uint32_t flags, FieldGroup group) {
    std::string text;
    for (const Json& name : FlagNames(flags, group))
        text += (text.empty() ? "" : " ") + name.get<std::string>();
    return text.empty() ? "none" : text;
}

uint32_t ParseFlags(const Json& value, FieldGroup group) {
    const char* what = group == FieldGroup::Character ? "charFlags" : "paraFlags";
    if (!value.is_array()) return uint32_t(ParseInteger(value, 0, UINT32_MAX, what));
    const std::vector<Word> words = FlagWords(group);
    uint32_t flags = 0;
    for (const Json& item : value) {
        bool found = false;
        if (item.is_string()) {
            for (const Word& w : words) {
                if (item.get<std::string>() == w.name) {
                    flags |= w.value;
                    found = true;
                }
            }
        }
        if (!found) {
            const bool number = item.is_number_integer() ||
                                (item.is_string() && ParseNumberText(item.get<std::string>()));
            if (!number) {
                std::string names;
                for (const Word& w : words) names += (names.empty() ? "" : ", ") + std::string(w.name);
                throw ToolError(std::string(what) + ": " + WrittenValue(item) +
                                " is not a field name (" + names + ") or a number");
            }
            flags |= uint32_t(ParseInteger(item, 0, UINT32_MAX, what));
        }
    }
    return flags;
}

std::string FaceNameJsonText(const std::string& bytes) {
    std::string utf8;
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            utf8 += char(b);
        } else {
            utf8 += char(0xC0 | (b >> 6));
            utf8 += char(0x80 | (b & 0x3F));
        }
    }
    return utf8;
}

std::string FaceNameBytes(const std::string& utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char b = utf8[i];
        if (b < 0x80) {
            bytes += char(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size() && (utf8[i + 1] & 0xC0) == 0x80) {
            bytes += char(((b & 0x03) << 6) | (utf8[i + 1] & 0x3F));
            ++i;
        } else {
            throw ToolError("faceName: \"" + utf8 + "\" holds a character above U+00FF");
        }
    }
    if (bytes.size() > record::kFaceNameBytes)
        throw ToolError("faceName: \"" + utf8 + "\" is longer than 32 bytes");
    return bytes;
}

int64_t ParseInteger(const Json& value, int64_t min, int64_t max, const std::string& what) {
    const std::optional<int64_t> number = NumberOf(value);
    if (!number) throw ToolError(what + ": " + WrittenValue(value) + " is not a number");
    if (*number < min || *number > max)
        throw ToolError(what + ": " + WrittenValue(value) + " is out of range");
    return *number;
}

std::string WrittenValue(const Json& value) {
    constexpr size_t kShown = 60;
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (ParseNumberText(text)) return text;
    }
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

}  // namespace rv12css

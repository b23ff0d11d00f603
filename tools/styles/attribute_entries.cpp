#include "attribute_entries.h"

#include "calls/tool_error.h"
#include "diagnostics/host_bytes.h"
#include "text/value_text.h"

namespace rv12css {
namespace {

using rv12::support::AttributeEntryDef;
namespace record = rv12::record;
namespace entry = rv12::entry;
namespace code = rv12::code;
namespace table = rv12::table;

struct Code {
    uint32_t value;
    const char* name;
};

const Code kDisplayCodes[] = {{code::kDisplayInline, "inline"},
                              {code::kDisplayBlock, "block"},
                              {code::kDisplayRunIn, "run-in"},
                              {code::kDisplayTable, "table"},
                              {code::kDisplayInlineTable, "inline-table"},
                              {code::kDisplayTableRowGroup, "table-row-group"},
                              {code::kDisplayTableHeaderGroup, "table-header-group"},
                              {code::kDisplayTableFooterGroup, "table-footer-group"},
                              {code::kDisplayTableRow, "table-row"},
                              {code::kDisplayTableColumnGroup, "table-column-group"},
                              {code::kDisplayTableColumn, "table-column"},
                              {code::kDisplayTableCell, "table-cell"},
                              {code::kDisplayTableCaption, "table-caption"},
                              {code::kDisplayNone, "none"},
                              {code::kDisplayListItem, "list-item"}};
const Code kWhiteSpaceCodes[] = {{code::kWhiteSpaceNormal, "normal"},
                                 {code::kWhiteSpacePre, "pre"},
                                 {code::kWhiteSpaceNowrap, "nowrap"}};
const Code kPositionCodes[] = {{code::kPositionStatic, "static"},
                               {code::kPositionRelative, "relative"},
                               {code::kPositionAbsolute, "absolute"},
                               {code::kPositionFixed, "fixed"}};
const Code kFloatCodes[] = {{code::kFloatLeft, "left"}, {code::kFloatRight, "right"}};
const Code kBreakCodes[] = {{code::kBreakLeft, "left"},
                            {code::kBreakRight, "right"},
                            {code::kBreakAlways, "always"},
                            {code::kBreakAvoid, "avoid"},
                            {code::kBreakAuto, "auto"}};

enum class Shape { Code, Payload };

struct EntryDef {
    uint32_t id;  // its name is hostformat's AttributeEntryName
    Shape shape;
    const Code* codes;
    size_t codeCount;
};

#define RV12CSS_CODES(table) table, sizeof(table) / sizeof(table[0])

const EntryDef kEntries[] = {
    {entry::kDisplay, Shape::Code, RV12CSS_CODES(kDisplayCodes)},
    {entry::kRelativeFontSize, Shape::Payload, nullptr, 0},
    {entry::kAllMargins, Shape::Payload, nullptr, 0},
    {entry::kMarginLeft, Shape::Payload, nullptr, 0},
    {entry::kMarginTop, Shape::Payload, nullptr, 0},
    {entry::kMarginRight, Shape::Payload, nullptr, 0},
    {entry::kMarginBottom, Shape::Payload, nullptr, 0},
    {entry::kWhiteSpace, Shape::Code, RV12CSS_CODES(kWhiteSpaceCodes)},
    {entry::kWidth, Shape::Payload, nullptr, 0},
    {entry::kRelativeTextIndent, Shape::Payload, nullptr, 0},
    {entry::kPosition, Shape::Code, RV12CSS_CODES(kPositionCodes)},
    {entry::kTop, Shape::Payload, nullptr, 0},
    {entry::kLeft, Shape::Payload, nullptr, 0},
    {entry::kRight, Shape::Payload, nullptr, 0},
    {entry::kBottom, Shape::Payload, nullptr, 0},
    {entry::kHeight, Shape::Payload, nullptr, 0},
    {entry::kFloat, Shape::Code, RV12CSS_CODES(kFloatCodes)},
    {entry::kPageBreakAfter, Shape::Code, RV12CSS_CODES(kBreakCodes)},
    {entry::kPageBreakBefore, Shape::Code, RV12CSS_CODES(kBreakCodes)},
};

#undef RV12CSS_CODES

const char* const kSides[] = {"left", "top", "right", "bottom"};
const Code kVerticalAlignments[] = {
    {table::kAlignDefault, "default"}, {table::kAlignMiddle, "middle"}, {table::kAlignBottom, "bottom"}};
const Code kTableFlags[] = {{table::kBorderGiven << 0, "border-left"},
                            {table::kBorderGiven << 1, "border-top"},
                            {table::kBorderGiven << 2, "border-right"},
                            {table::kBorderGiven << 3, "border-bottom"},
                            {table::kPaddingGiven << 0, "padding-left"},
                            {table::kPaddingGiven << 1, "padding-top"},
                            {table::kPaddingGiven << 2, "padding-right"},
                            {table::kPaddingGiven << 3, "padding-bottom"},
                            {table::kBackgroundNotAColor, "background not a color"},
                            {table::kAlways, "vertical-align"}};

const EntryDef* FindEntry(uint32_t id) {
    for (const EntryDef& d : kEntries)
        if (d.id == id) return &d;
    return nullptr;
}

const char* CodeName(const Code* codes, size_t count, uint32_t value) {
    for (size_t i = 0; i < count; ++i)
        if (codes[i].value == value) return codes[i].name;
    return nullptr;
}

template <size_t N>
const char* CodeName(const Code (&codes)[N], uint32_t value) {
    return CodeName(codes, N, value);
}

template <size_t N>
std::optional<uint32_t> CodeValue(const Code (&codes)[N], const std::string& name) {
    for (const Code& c : codes)
        if (name == c.name) return c.value;
    return std::nullopt;
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::vector<uint8_t> ParseHexBytes(const std::string& text) {
    if (text.size() % 2 != 0) throw ToolError("bytes: \"" + text + "\" is not pairs of hex digits");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto value = ParseNumberText("0x" + text.substr(i, 2));
        if (!value) throw ToolError("bytes: \"" + text + "\" is not pairs of hex digits");
        bytes.push_back(uint8_t(*value));
    }
    return bytes;
}

ShownValue ShowTableBackground(uint32_t color) {
    const std::string raw = HexText(color, 8);
    if (color == record::kWindowBackgroundAlt) return {Json("window"), "the window color", raw};
    if ((color & 0xFF000000u) == 0) return {Json(ColorText(color)), ColorText(color), raw};
    return {Json(raw), "unknown color value", raw};
}

ShownValue ShowSides(const uint8_t* at) {
    Json json = Json::object();
    std::string text, raw;
    for (size_t i = 0; i < 4; ++i) {
        const uint16_t twips = rv12::diagnostics::ReadU16(at + 2 * i);
        json[kSides[i]] = PointsText(twips);
        text += (i ? ", " : "") + std::string(kSides[i]) + " " + PointsText(twips);
        raw += (i ? " " : "twips ") + std::to_string(twips);
    }
    return {json, text, raw};
}

ShownValue ShowTableFlags(uint32_t flags) {
    Json names = Json::array();
    uint32_t rest = flags;
    for (const Code& c : kTableFlags) {
        if (flags & c.value) {
            names.push_back(c.name);
            rest &= ~c.value;
        }
    }
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if (rest & bit) names.push_back(HexText(bit));
    std::string text;
    for (const Json& n : names) text += (text.empty() ? "" : ", ") + n.get<std::string>();
    return {names, text.empty() ? "none" : text, HexText(flags, 4)};
}

// The table payload as lines and as JSON.
Json DescribeTable(const std::vector<uint8_t>& table, std::vector<FieldLine>& lines) {
    const uint8_t* t = table.data();
    const ShownValue borders = ShowSides(t + table::kBorderWidths);
    const ShownValue paddings = ShowSides(t + table::kPaddings);
    const ShownValue background =
        ShowTableBackground(rv12::diagnostics::ReadU32(t + table::kBackground));
    const uint32_t align = rv12::diagnostics::ReadU32(t + table::kVerticalAlign);
    const char* alignName = CodeName(kVerticalAlignments, align);
    const ShownValue vertical =
        alignName ? ShownValue{Json(alignName), alignName, std::to_string(align)}
                  : ShownValue{Json(align), std::to_string(align), std::to_string(align)};
    const uint32_t reserved = rv12::diagnostics::ReadU32(t + table::kReserved);
    const ShownValue flags = ShowTableFlags(rv12::diagnostics::ReadU32(t + table::kFlags));

    lines.push_back({"borderWidth", "border widths", borders, ""});
    lines.push_back({"padding", "paddings", paddings, ""});
    lines.push_back({"background", "cell background", background, ""});
    lines.push_back({"verticalAlign", "vertical alignment", vertical, ""});
    if (reserved != 0)
        lines.push_back({"reserved",
                         "reserved",
                         {Json(reserved), std::to_string(reserved), std::to_string(reserved)},
                         ""});
    lines.push_back({"flags", "table flags", flags, ""});

    Json json = Json::object();
    for (const FieldLine& line : lines) json[line.key] = line.value.json;
    return json;
}

void PutSides(const Json& sides, uint8_t* at, const std::string& what) {
    if (!sides.is_object()) throw ToolError("table: " + what + " is not an object of four sides");
    for (auto it = sides.begin(); it != sides.end(); ++it) {
        size_t side = 4;
        for (size_t i = 0; i < 4; ++i)
            if (it.key() == kSides[i]) side = i;
        if (side == 4) throw ToolError("table: " + what + " has no side \"" + it.key() + "\"");
        int64_t twips;
        const auto points =
            it.value().is_string() ? ParsePoints(it.value().get<std::string>()) : std::nullopt;
        if (points)
            twips = *points;
        else
            twips = ParseInteger(it.value(), 0, 0xFFFF, "table: " + what + " " + it.key());
        if (twips < 0 || twips > 0xFFFF)
            throw ToolError("table: " + what + " " + it.key() + " is out of range");
        rv12::diagnostics::WriteU16(at + 2 * side, uint16_t(twips));
    }
}

std::vector<uint8_t> ParseTable(const Json& table) {
    if (!table.is_object()) throw ToolError("table: not an object");
    std::vector<uint8_t> bytes(table::kPayloadSize, 0);
    uint8_t* t = bytes.data();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "borderWidth") {
            PutSides(value, t + table::kBorderWidths, key);
        } else if (key == "padding") {
            PutSides(value, t + table::kPaddings, key);
        } else if (key == "background") {
            std::optional<uint32_t> color;
            if (value.is_string()) {
                const std::string text = value.get<std::string>();
                color = text == "window" ? std::optional<uint32_t>(record::kWindowBackgroundAlt)
                                         : ParseColorText(text);
            }
            rv12::diagnostics::WriteU32(
                t + table::kBackground,
                color ? *color : uint32_t(ParseInteger(value, 0, UINT32_MAX, "table: background")));
        } else if (key == "verticalAlign") {
            const auto named = value.is_string()
                                   ? CodeValue(kVerticalAlignments, value.get<std::string>())
                                   : std::nullopt;
            rv12::diagnostics::WriteU32(
                t + table::kVerticalAlign,
                named ? *named : uint32_t(ParseInteger(value, 0, UINT32_MAX, "table: verticalAlign")));
        } else if (key == "reserved") {
            rv12::diagnostics::WriteU32(t + table::kReserved,
                                        uint32_t(ParseInteger(value, 0, UINT32_MAX, "table: reserved")));
        } else if (key == "flags") {
            uint32_t flags = 0;
            if (!value.is_array()) throw ToolError("table: flags is not a list");
            for (const Json& item : value) {
                const auto named =
                    item.is_string() ? CodeValue(kTableFlags, item.get<std::string>()) : std::nullopt;
                flags |= named ? *named : uint32_t(ParseInteger(item, 0, UINT32_MAX, "table: flags"));
            }
            rv12::diagnostics::WriteU32(t + table::kFlags, flags);
        } else {
            throw ToolError("table: unknown key \"" + key + "\"");
        }
    }
    return bytes;
}

}  // namespace

EntryLine DescribeEntry(const AttributeEntryDef& entry) {
    EntryLine line;
    const EntryDef* def = FindEntry(entry.id);
    line.label =
        def ? rv12::diagnostics::AttributeEntryName(def->id) : "entry " + std::to_string(entry.id);
    const size_t size = rv12::entry::kHeaderSize + entry.payload.size();
    line.raw = "id " + std::to_string(entry.id) + ", value " + std::to_string(entry.value) + ", unit " +
               std::to_string(entry.unit) + ", " + std::to_string(size) + " bytes";
    if (entry.reserved != 0) line.raw += ", reserved " + std::to_string(entry.reserved);

    const bool hasNumber =
        entry.payload.size() == rv12::entry::kNumberEntrySize - rv12::entry::kHeaderSize;
    const bool hasTable = entry.payload.size() == table::kPayloadSize;
    const int32_t number = hasNumber ? rv12::diagnostics::ReadI32(entry.payload.data()) : 0;

    if (def && def->shape == Shape::Code) {
        const char* name = CodeName(def->codes, def->codeCount, entry.value);
        line.text =
            (name ? std::string(name) : "unknown") + " (code " + std::to_string(entry.value) + ")";
    } else if (hasNumber && entry.value == rv12::entry::kTwips) {
        line.text = PointsText(number) + " (" + std::to_string(number) + " twips)";
    } else if (hasNumber && entry.value == rv12::entry::kNumber) {
        line.text = std::to_string(number) + "%";
    } else {
        line.text = "value " + std::to_string(entry.value);
    }
    if (hasNumber && !(def && def->shape == Shape::Payload &&
                       (entry.value == rv12::entry::kTwips || entry.value == rv12::entry::kNumber)))
        line.text += ", payload " + std::to_string(number);
    if (hasTable) line.text += ", with a table payload";

    Json& json = line.json;
    json = Json::object();
    if (def) json["entry"] = rv12::diagnostics::AttributeEntryName(def->id);
    json["id"] = entry.id;
    json["value"] = entry.value;
    json["unit"] = entry.unit;
    if (entry.reserved != 0) json["reserved"] = entry.reserved;
    if (hasNumber)
        json["payload"] = number;
    else if (hasTable)
        json["table"] = DescribeTable(entry.payload, line.details);
    else if (!entry.payload.empty())
        json["bytes"] = HexBytes(entry.payload);
    json["meaning"] = line.text;
    return line;
}

AttributeEntryDef ParseEntry(const Json& json) {
    if (!json.is_object()) throw ToolError("an attribute entry is not an object");
    AttributeEntryDef entry;
    bool hasId = false;
    const EntryDef* named = nullptr;
    int payloads = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "id") {
            entry.id = uint32_t(ParseInteger(value, 0, UINT32_MAX, "entry id"));
            hasId = true;
        } else if (key == "entry") {
            if (value.is_string())
                for (const EntryDef& d : kEntries)
                    if (value.get<std::string>() == rv12::diagnostics::AttributeEntryName(d.id))
                        named = &d;
            if (!named) throw ToolError("entry: " + WrittenValue(value) + " names no attribute entry");
        } else if (key == "value") {
            entry.value = uint32_t(ParseInteger(value, 0, UINT32_MAX, "entry value"));
        } else if (key == "unit") {
            entry.unit = uint32_t(ParseInteger(value, 0, UINT32_MAX, "entry unit"));
        } else if (key == "reserved") {
            entry.reserved = uint32_t(ParseInteger(value, 0, UINT32_MAX, "entry reserved"));
        } else if (key == "payload") {
            entry.payload.resize(rv12::entry::kNumberEntrySize - rv12::entry::kHeaderSize);
            rv12::diagnostics::WriteU32(
                entry.payload.data(),
                uint32_t(ParseInteger(value, INT32_MIN, INT32_MAX, "entry payload")));
            ++payloads;
        } else if (key == "table") {
            entry.payload = ParseTable(value);
            ++payloads;
        } else if (key == "bytes") {
            if (!value.is_string()) throw ToolError("bytes: not a string of hex digits");
            entry.payload = ParseHexBytes(value.get<std::string>());
            ++payloads;
        } else if (key != "meaning") {
            throw ToolError("attribute entry: unknown key \"" + key + "\"");
        }
    }
    if (!hasId) {
        if (!named) throw ToolError("attribute entry: neither \"id\" nor \"entry\" given");
        entry.id = named->id;
    }
    if (payloads > 1)
        throw ToolError("attribute entry: more than one of \"payload\", \"table\" and \"bytes\"");
    return entry;
}

}  // namespace rv12css

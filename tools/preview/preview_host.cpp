#include "preview_host.h"

#include "styles/attribute_entries.h"
#include "styles/documents.h"
#include "text/html_text.h"
#include "text/value_text.h"

namespace rv12css {
namespace {

namespace record = rv12::record;
using rv12::StyleRecordFields;

class SampleCss {
public:
    void Add(const std::string& property, const std::string& value) {
        if (!css_.empty()) css_ += "; ";
        css_ += property + ": " + value;
    }
    std::string Take() { return std::move(css_); }

private:
    std::string css_;
};

std::string FaceName(const StyleRecordFields& f) {
    size_t length = 0;
    while (length < f.faceName.size() && f.faceName[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(f.faceName.data()), length);
}

// A color the page can draw, or nothing for a value that is none.
std::string ColorCss(uint32_t color) {
    if ((color & 0xFF000000u) != 0) return std::string();
    return ColorText(color);
}

// Tenths of a percent as "180%" or "39.6%".
std::string PercentCss(uint32_t tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + "%";
}

const char* const kSideNames[] = {"left", "right", "top", "bottom"};
const uint16_t kSideBits[] = {record::kFrameLeft, record::kFrameRight, record::kFrameTop,
                              record::kFrameBottom};

void AddCharacterFields(const StyleRecordFields& f, bool character, HostSample& sample, SampleCss& css) {
    const auto counts = [&](uint32_t bit) { return !character || (f.charFlags & bit) != 0; };
    const std::string face = FaceName(f);
    if (counts(record::cf::FaceName) && !face.empty())
        css.Add("font-family", CssString(AnsiToUtf8(face)));
    if (counts(record::cf::FontHeight) && f.fontHeight != 0)
        css.Add("font-size",
                PointsText(f.fontHeight < 0 ? -int64_t(f.fontHeight) : int64_t(f.fontHeight)));
    if (counts(record::cf::FontWeight) && f.fontWeight != 0) {
        if (f.fontWeight >= 1 && f.fontWeight <= 1000)
            css.Add("font-weight", std::to_string(f.fontWeight));
        else
            sample.notes.push_back("font weight " + std::to_string(f.fontWeight) +
                                   " is no weight a page can draw");
    }
    if (counts(record::cf::Italic)) css.Add("font-style", f.italic ? "italic" : "normal");
    std::string lines;
    if (counts(record::cf::Underline) && f.underline) lines = "underline";
    if (counts(record::cf::StrikeOut) && f.strikeOut)
        lines += lines.empty() ? "line-through" : " line-through";
    if (!lines.empty()) css.Add("text-decoration-line", lines);
    if (counts(record::cf::TextColor)) {
        if (f.textColor == record::kAutoTextColor) {
            // A run in automatic color takes the paragraph's.
            if (!character) css.Add("color", "WindowText");
        } else if (const std::string color = ColorCss(f.textColor); !color.empty()) {
            css.Add("color", color);
        } else {
            sample.notes.push_back("text color " + HexText(f.textColor, 8) +
                                   " is no color a page can draw");
        }
    }
    if (counts(record::cf::BackColor) && f.backColor != record::kNoBackground) {
        if (f.backColor == record::kWindowBackground || f.backColor == record::kWindowBackgroundAlt) {
            css.Add("background-color", "Window");
        } else if (const std::string color = ColorCss(f.backColor); !color.empty()) {
            css.Add("background-color", color);
        } else {
            sample.notes.push_back("background " + HexText(f.backColor, 8) +
                                   " is no color a page can draw");
        }
    }
}

void AddSpacing(const StyleRecordFields& f, SampleCss& css) {
    switch (f.paraAlign & record::kAlignMask) {
        case record::kAlignRight: css.Add("text-align", "right"); break;
        case record::kAlignCenter: css.Add("text-align", "center"); break;
        case record::kAlignJustify: css.Add("text-align", "justify"); break;
        default: break;
    }
    if (f.paraAlign & record::kKeepLinesTogether) css.Add("break-inside", "avoid");
    if (f.lineSpacing & record::kExactSpacing)
        css.Add("line-height", PointsText(f.lineSpacing & ~record::kExactSpacing));
    else if (f.lineSpacing != 0)
        css.Add("line-height", PercentCss(uint32_t(f.lineSpacing) * kSingleSpacingPercent / 10));
}

void AddParagraphFields(const StyleRecordFields& f, SampleCss& css) {
    AddSpacing(f, css);
    const struct {
        const char* property;
        int16_t twips;
    } lengths[] = {{"margin-left", f.leftIndent},
                   {"margin-right", f.rightIndent},
                   {"margin-top", f.spaceBefore},
                   {"margin-bottom", f.spaceAfter},
                   {"text-indent", f.firstLineIndent}};
    for (const auto& length : lengths)
        if (length.twips != 0) css.Add(length.property, PointsText(length.twips));
    const char* line = (f.frameFlags & record::kFrameDouble) ? "double" : "solid";
    for (size_t side = 0; side < 4; ++side)
        if (f.frameFlags & kSideBits[side])
            css.Add(std::string("border-") + kSideNames[side], PointsText(f.frameWidth) + " " + line);
    if (f.paraFlags & record::pf::FramePadding) css.Add("padding", PointsText(f.framePadding));
}

// Two items' markers in the host's numbering, or its bullet twice.
std::vector<std::string> ListMarkers(const StyleRecordFields& f) {
    switch (f.listType) {
        case record::kNoList: return {};
        case record::kDecimal: return {"1.", "2."};
        case record::kLowerAlpha: return {"a.", "b."};
        case record::kUpperAlpha: return {"A.", "B."};
        case record::kUpperRoman: return {"I.", "II."};
        case record::kLowerRoman: return {"i.", "ii."};
        default: break;
    }
    // Every other type is read as bullets, in the host's bullet font.
    const char* bullet = f.bulletChar == record::kBulletCircle   ? "\xE2\x97\xA6"
                         : f.bulletChar == record::kBulletSquare ? "\xE2\x96\xAA"
                                                                 : "\xE2\x80\xA2";
    return {bullet, bullet};
}

// A number from an entry's description, as long as it is one.
bool EntryNumber(const Json& entry, const char* key, int64_t& number) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return false;
    number = it->get<int64_t>();
    return true;
}

// The words of an entry's meaning before its code: "pre" of "pre (code 26)".
std::string CodeWord(const EntryLine& line) {
    const size_t at = line.text.find(" (code ");
    return at == std::string::npos ? std::string() : line.text.substr(0, at);
}

// The table payload as the cell's borders, paddings, background and alignment.
void AddTablePayload(const Json& table, HostSample& sample, SampleCss& css) {
    const Json& widths = table.value("borderWidth", Json::object());
    const Json& paddings = table.value("padding", Json::object());
    const Json& flags = table.value("flags", Json::array());
    const auto flagged = [&](const std::string& name) {
        for (const Json& flag : flags)
            if (flag == name) return true;
        return false;
    };
    const auto points = [](const Json& sides, const char* side) {
        const auto it = sides.find(side);
        if (it == sides.end() || !it->is_string()) return std::string();
        const auto twips = ParsePoints(it->get<std::string>());
        return twips ? PointsText(*twips) : std::string();
    };
    for (const char* side : {"left", "top", "right", "bottom"}) {
        const std::string width = points(widths, side);
        if (flagged(std::string("border-") + side) && !width.empty())
            css.Add(std::string("border-") + side, width + " solid");
    }
    std::string padding;
    for (const char* side : {"top", "right", "bottom", "left"}) {
        const std::string width = points(paddings, side);
        padding += (padding.empty() ? "" : " ") + (width.empty() ? std::string("0pt") : width);
    }
    css.Add("padding", padding);
    const Json& background = table.value("background", Json());
    if (background == "window") {
        css.Add("background-color", "Window");
    } else if (const auto color = background.is_string() ? ParseColorText(background.get<std::string>())
                                                         : std::nullopt) {
        css.Add("background-color", ColorText(*color));
    } else {
        sample.notes.push_back("cell background " + background.dump() + " is no color a page can draw");
    }
    const Json& align = table.value("verticalAlign", Json());
    css.Add("vertical-align", align == "middle" ? "middle" : align == "bottom" ? "bottom" : "top");
}

}  // namespace

HostSample SampleOfRecord(const rv12::support::DecodedStyle& style) {
    HostSample sample;
    const StyleRecordFields f = StoredByHost(style.fields);
    if (f.styleType == record::kCharacterStyle)
        sample.shape = SampleShape::Character;
    else if (f.styleType == record::kParagraphStyle)
        sample.shape = SampleShape::Paragraph;
    else
        return sample;

    SampleCss css;
    const bool character = sample.shape == SampleShape::Character;
    AddCharacterFields(f, character, sample, css);
    if (!character) AddParagraphFields(f, css);
    for (const rv12::support::AttributeEntryDef& entry : style.definition.attributes) {
        const EntryLine line = DescribeEntry(entry);
        const Json& json = line.json;
        const std::string name = json.value("entry", std::string());
        int64_t number = 0;
        if (name == "display" && json.contains("table") && !character) {
            sample.shape = SampleShape::TableCell;
            AddTablePayload(json["table"], sample, css);
        } else if (name == "relative font size" && EntryNumber(json, "payload", number) &&
                   f.fontHeight == 0) {
            css.Add("font-size", std::to_string(number) + "%");
        } else if (name == "relative text indent" && EntryNumber(json, "payload", number) &&
                   !character) {
            css.Add("text-indent", std::to_string(number) + "%");
        } else if (name == "white-space") {
            const std::string word = CodeWord(line);
            if (word == "normal" || word == "pre" || word == "nowrap") css.Add("white-space", word);
        }
    }
    if (!character) {
        sample.markers = ListMarkers(f);
        if (!sample.markers.empty() && f.firstLineIndent < 0)
            sample.markerWidth = PointsText(-int64_t(f.firstLineIndent));
    }
    sample.css = css.Take();
    return sample;
}

}  // namespace rv12css

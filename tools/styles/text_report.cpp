#include "text_report.h"

namespace rv12css {
namespace {

constexpr size_t kLabelColumn = 26;  // from the line start
constexpr size_t kValueColumn = 40;

// Columns count characters: names and face names are UTF-8.
size_t Width(const std::string& text) {
    size_t width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width;
    return width;
}

void Pad(std::string& line, size_t width) {
    const size_t used = Width(line);
    line += used < width ? std::string(width - used, ' ') : " ";
}

void Row(std::string& out, const std::string& indent, const std::string& label, const std::string& value,
         const std::string& raw, const std::string& note = "") {
    std::string line = indent + label;
    Pad(line, kLabelColumn);
    line += value;
    if (!raw.empty() || !note.empty()) {
        Pad(line, kLabelColumn + kValueColumn);
        line += raw;
        if (!note.empty()) line += (raw.empty() ? "(" : "  (") + note + ")";
    }
    out += line + "\n";
}

}  // namespace

std::string StyleText(const StyleLines& style, const std::string* parentName) {
    std::string out = std::to_string(style.position) + ". \"" + style.name + "\": " + style.type.text;
    if (style.parentIndex != 0) {
        out += ", based on style " + std::to_string(style.parentIndex);
        if (parentName) out += " \"" + *parentName + "\"";
    }
    out += "\n";
    if (style.fields.empty()) out += "   no field set\n";
    for (const FieldLine& field : style.fields)
        Row(out, "   ", field.label, field.value.text, field.key + " " + field.value.raw, field.note);
    Row(out, "   ", "character flags", style.charFlags.text, "charFlags " + style.charFlags.raw);
    Row(out, "   ", "paragraph flags", style.paraFlags.text, "paraFlags " + style.paraFlags.raw);
    if (!style.entries.empty()) out += "   attribute entries\n";
    for (const EntryLine& entry : style.entries) {
        Row(out, "     ", entry.label, entry.text, entry.raw);
        for (const FieldLine& detail : entry.details)
            Row(out, "       ", detail.label, detail.value.text, detail.value.raw);
    }
    return out;
}

std::string StylesText(const std::vector<StyleLines>& styles, size_t blockSize) {
    std::string out = "style block: " + std::to_string(styles.size()) +
                      (styles.size() == 1 ? " record, " : " records, ") + std::to_string(blockSize) +
                      " bytes\n";
    for (const StyleLines& style : styles) {
        const bool parentKnown = style.parentIndex > 0 && size_t(style.parentIndex) <= styles.size();
        out +=
            "\n" + StyleText(style, parentKnown ? &styles[size_t(style.parentIndex) - 1].name : nullptr);
    }
    return out;
}

}  // namespace rv12css

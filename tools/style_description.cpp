#include "style_description.h"

#include "attribute_entries.h"
#include "style_reader.h"
#include "value_text.h"

namespace rv12css {
namespace {

using rv12::support::DecodedStyle;
namespace record = rv12::record;

ShownValue ShowType(uint16_t type) {
    if (type == record::kParagraphStyle) return {Json("paragraph"), "paragraph style", "1"};
    if (type == record::kCharacterStyle) return {Json("character"), "character style", "2"};
    return {Json(type), "type " + std::to_string(type) + " (neither kind: the export skips it)",
            std::to_string(type)};
}

// The name ends at the first zero byte or at the end of the array, so a name that fills the array
// needs no terminator.
std::string FaceNameOf(const rv12::StyleRecordFields& f) {
    size_t length = 0;
    while (length < f.faceName.size() && f.faceName[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(f.faceName.data()), length);
}

// Whether a field counts as present for the export, and why not when it
// holds a value nonetheless.
bool Counts(const FieldDef& def, int64_t value, const rv12::StyleRecordFields& f, std::string& note) {
    if (def.group == FieldGroup::Character) {
        // In a character style the flag bit alone decides, so a flagged 0 counts. A type that is
        // neither kind counts no character field and gets no note.
        if (f.styleType == record::kCharacterStyle) {
            const bool flagged = (f.charFlags & def.flagBit) != 0;
            if (!flagged) note = "not counted: its charFlags bit is clear";
            return flagged;
        }
        // A paragraph style's character fields count unless they hold their
        // "not set" value; italic 0 counts as "not italic".
        return f.styleType == record::kParagraphStyle &&
               (def.kind == FieldKind::Italic || value != def.unset);
    }
    // Here 1 is the value that does not count, so a list type of 0 does and is shown.
    if (def.kind == FieldKind::ListType) return value != 1;
    // Padding is the one paragraph field decided by its bit: a flagged 0 counts, an unflagged 5
    // does not. The other paragraph fields are judged by value and their bits are ignored.
    if (def.flagBit == record::pf::FramePadding) {
        const bool flagged = (f.paraFlags & record::pf::FramePadding) != 0;
        if (!flagged) note = "not counted: its paraFlags bit is clear";
        return flagged;
    }
    return value != 0;
}

}  // namespace

std::vector<StyleLines> DescribeStyles(const std::vector<DecodedStyle>& styles) {
    std::vector<StyleLines> described;
    described.reserve(styles.size());
    for (size_t i = 0; i < styles.size(); ++i) {
        const DecodedStyle& style = styles[i];
        const rv12::StyleRecordFields& f = style.fields;
        StyleLines lines;
        lines.position = i + 1;
        lines.name = style.definition.name;
        lines.type = ShowType(f.styleType);
        lines.parentIndex = f.parentIndex;

        const std::string face = FaceNameOf(f);
        const bool faceCounts = f.styleType == record::kCharacterStyle
                                    ? (f.charFlags & record::cf::FaceName) != 0
                                    : f.styleType == record::kParagraphStyle && !face.empty();
        if (!face.empty() || faceCounts) {
            FieldLine line{"faceName", "font face",
                           {Json(FaceNameJsonText(face)), FaceNameJsonText(face),
                            std::to_string(face.size()) + " bytes"},
                           ""};
            if (!faceCounts && f.styleType == record::kCharacterStyle)
                line.note = "not counted: its charFlags bit is clear";
            lines.fields.push_back(std::move(line));
        }
        for (const FieldDef& def : NumericFields()) {
            const int64_t value = def.get(f);
            std::string note;
            const bool counts = Counts(def, value, f, note);
            if (value == def.unset && !counts) continue;
            lines.fields.push_back({def.key, def.label, ShowField(def.kind, value), counts ? "" : note});
        }
        lines.charFlags = {FlagNames(f.charFlags, FieldGroup::Character),
                           FlagText(f.charFlags, FieldGroup::Character), HexText(f.charFlags, 8)};
        lines.paraFlags = {FlagNames(f.paraFlags, FieldGroup::Paragraph),
                           FlagText(f.paraFlags, FieldGroup::Paragraph), HexText(f.paraFlags, 8)};
        for (const rv12::support::AttributeEntryDef& entry : style.definition.attributes)
            lines.entries.push_back(DescribeEntry(entry));
        described.push_back(std::move(lines));
    }
    return described;
}

Json StylesJson(const std::vector<StyleLines>& styles, size_t blockSize) {
    Json root = Json::object();
    root["source"] = SourceText(RecordSource::StyleBlock);
    root["block"] = {{"size", blockSize}, {"records", styles.size()}};
    Json list = Json::array();
    for (const StyleLines& style : styles) {
        Json s = Json::object();
        s["name"] = style.name;
        s["styleType"] = style.type.json;
        if (style.parentIndex != 0) s["parentIndex"] = style.parentIndex;
        Json fields = Json::object();
        for (const FieldLine& field : style.fields) fields[field.key] = field.value.json;
        s["fields"] = std::move(fields);
        s["charFlags"] = style.charFlags.json;
        s["paraFlags"] = style.paraFlags.json;
        Json entries = Json::array();
        for (const EntryLine& entry : style.entries) entries.push_back(entry.json);
        s["attributes"] = std::move(entries);
        list.push_back(std::move(s));
    }
    root["styles"] = std::move(list);
    return root;
}

}  // namespace rv12css

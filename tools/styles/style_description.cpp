#include "style_description.h"

#include "attribute_entries.h"
#include "calls/output_file.h"
#include "calls/tool_error.h"
#include "diagnostics/host_bytes.h"
#include "json_text.h"
#include "rv12_css_formats.h"
#include "style_reader.h"
#include "text/text_input.h"
#include "text/value_text.h"
#include "text_report.h"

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

std::string FaceNameOf(const rv12::StyleRecordFields& f) {
    size_t length = 0;
    while (length < f.faceName.size() && f.faceName[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(f.faceName.data()), length);
}

// Whether a field counts as present for the export, and why not when it
// holds a value nonetheless.
bool Counts(const FieldDef& def, int64_t value, const rv12::StyleRecordFields& f, std::string& note) {
    if (def.group == FieldGroup::Character) {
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
    if (def.kind == FieldKind::ListType) return value != 1;
    if (def.flagBit == record::pf::FramePadding) {
        const bool flagged = (f.paraFlags & record::pf::FramePadding) != 0;
        if (!flagged) note = "not counted: its paraFlags bit is clear";
        return flagged;
    }
    return value != 0;
}

}  // namespace

StyleLines DescribeStyle(const DecodedStyle& style, size_t position) {
    const rv12::StyleRecordFields& f = style.fields;
    StyleLines lines;
    lines.position = position;
    lines.name = style.definition.name;
    lines.type = ShowType(f.styleType);
    lines.parentIndex = f.parentIndex;

    const std::string face = FaceNameOf(f);
    const bool faceCounts = f.styleType == record::kCharacterStyle
                                ? (f.charFlags & record::cf::FaceName) != 0
                                : f.styleType == record::kParagraphStyle && !face.empty();
    if (!face.empty() || faceCounts) {
        FieldLine line{"faceName",
                       "font face",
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
    return lines;
}

std::vector<StyleLines> DescribeStyles(const std::vector<DecodedStyle>& styles) {
    std::vector<StyleLines> described;
    described.reserve(styles.size());
    for (size_t i = 0; i < styles.size(); ++i) described.push_back(DescribeStyle(styles[i], i + 1));
    return described;
}

Json StyleJson(const StyleLines& style) {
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
    return s;
}

Json StylesJson(const std::vector<StyleLines>& styles, size_t blockSize) {
    Json root = Json::object();
    root["source"] = SourceText(RecordSource::StyleBlock);
    root["block"] = {{"size", blockSize}, {"records", styles.size()}};
    Json list = Json::array();
    for (const StyleLines& style : styles) list.push_back(StyleJson(style));
    root["styles"] = std::move(list);
    return root;
}

StyleBlockRecords::StyleBlockRecords(const uint8_t* block, size_t size) : size_(size) {
    constexpr size_t kHeaderSize = 16;
    if (size < kHeaderSize) throw ToolError("the style block has no header");
    using rv12::diagnostics::ReadU32;
    const uint32_t used = ReadU32(block + RV12_STYLE_BLOCK_USED_SIZE),
                   first = ReadU32(block + RV12_STYLE_BLOCK_FIRST_RECORD),
                   count = ReadU32(block + RV12_STYLE_BLOCK_RECORD_COUNT);
    if (used > size || first > used) throw ToolError("the style block's header does not fit it");
    std::optional<std::vector<rv12::RecordSpan>> spans =
        rv12::diagnostics::RecordsOf(block + first, used - first, count);
    if (!spans) throw ToolError("the style block's records do not fit in it");
    spans_ = std::move(*spans);
}

DecodedStyle StyleBlockRecords::Decode(size_t index) const {
    const rv12::RecordSpan& span = spans_[index];
    return std::move(rv12::support::DecodeStyleRecords(span.data, span.size, 1)[0]);
}

void WriteStylesReport(const StyleBlockRecords& records, const CssText& input, bool json,
                       OutputFile& out) {
    const size_t count = records.Count();
    const std::string note = GuessNote(input);
    std::string piece;
    if (json) {
        piece = "{\n  \"source\": \"" + std::string(SourceText(RecordSource::StyleBlock)) +
                "\",\n  \"block\": ";
        AppendJson({{"size", records.BlockSize()}, {"records", count}}, 2, piece);
        piece += ",\n  \"input\": ";
        AppendJson({{"encoding", EncodingName(input.encoding)},
                    {"encodingGuessed", input.source == EncodingSource::Guessed}},
                   2, piece);
        piece += ",\n  \"styles\": [";
        out.Write(piece);
        for (size_t i = 0; i < count; ++i) {
            piece = (i ? ",\n" : "\n") + std::string(4, ' ');
            AppendJson(StyleJson(DescribeStyle(records.Decode(i), i + 1)), 4, piece);
            out.Write(piece);
        }
        out.Write(count == 0 ? "]\n}\n" : "\n  ]\n}\n");
        return;
    }
    if (!note.empty()) out.Write("text read as " + note + "\n");
    out.Write("style block: " + std::to_string(count) + (count == 1 ? " record, " : " records, ") +
              std::to_string(records.BlockSize()) + " bytes\n");
    for (size_t i = 0; i < count; ++i) {
        const StyleLines style = DescribeStyle(records.Decode(i), i + 1);
        std::string parentName;
        const bool parentKnown = style.parentIndex > 0 && size_t(style.parentIndex) <= count;
        if (parentKnown) parentName = records.Decode(size_t(style.parentIndex) - 1).definition.name;
        out.Write("\n" + StyleText(style, parentKnown ? &parentName : nullptr));
    }
}

}  // namespace rv12css

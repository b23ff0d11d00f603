#include "round_trip.h"

#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "calls/filter_calls.h"
#include "calls/input_files.h"
#include "calls/tool_error.h"
#include "diagnostics/host_bytes.h"
#include "rv12_css_formats.h"
#include "styles/attribute_entries.h"
#include "styles/documents.h"
#include "styles/style_description.h"

namespace rv12css {
namespace {

using rv12::support::DecodedStyle;

bool Exported(const DecodedStyle& style) {
    return style.definition.type == rv12::record::kParagraphStyle ||
           style.definition.type == rv12::record::kCharacterStyle;
}

// The field lines of a record as a host stores it, in record order.
std::vector<FieldLine> StoredLines(DecodedStyle style) {
    style.fields = StoredByHost(style.fields);
    return DescribeStyle(style, 1).fields;
}

bool WindowColor(uint32_t color) { return color == 0x40000000 || color == 0x50000000; }

std::string Shown(const FieldLine& line) {
    return line.value.text.empty() ? line.value.raw : line.value.text;
}

// The document a host stores of an import's records, for the export: the
// records as the block holds them, stored as the host stores them, in a
// document of the shape a description of them makes.
std::vector<uint8_t> StoredDocument(const ImportedBlock& block) {
    using rv12::diagnostics::ReadU32;
    const uint8_t* header = block.Data();
    const uint32_t count = ReadU32(header + RV12_STYLE_BLOCK_RECORD_COUNT);
    const size_t start = ReadU32(header + RV12_STYLE_BLOCK_FIRST_RECORD);
    const size_t bytes = ReadU32(header + RV12_STYLE_BLOCK_USED_SIZE) - start;
    std::vector<uint8_t> document;
    size_t first = 0;
    try {
        document = rv12::diagnostics::DocumentAround(header + start, bytes, count, first);
    } catch (const std::invalid_argument& e) {
        throw ToolError(std::string("cannot lay out the styles: ") + e.what());
    }
    const std::optional<std::vector<rv12::RecordSpan>> spans =
        rv12::diagnostics::RecordsOf(document.data() + first, bytes, count);
    if (!spans) throw ToolError("the style block's records do not fit in it");
    for (const rv12::RecordSpan& span : *spans) {
        uint8_t* fixedPart = document.data() + (span.data - document.data());
        rv12::diagnostics::WriteRecordFields(
            StoredByHost(rv12::diagnostics::ReadRecordFields(fixedPart)), fixedPart);
    }
    return document;
}

}  // namespace

void RoundTripLosses(const CssText& input, StyleLosses& losses) {
    // A large text makes every stage large, so each holds only its own
    // input and output: the import's block until the document is made of
    // it, the document until the export has written it, the CSS until it is
    // imported. The text is then imported once more, for the records to
    // compare (kept through the second import, they would add to its peak),
    // and the records are decoded one at a time.
    ImportedBlock again;
    {
        std::string css;
        {
            GlobalBlock document;
            {
                std::vector<uint8_t> bytes;
                {
                    ImportedBlock block;
                    if (ImportCss(input.filterText, block) != 0) return;
                    bytes = StoredDocument(block);
                }
                document = GlobalBlock::CopyOf(bytes);
            }
            if (ExportToMemory(document, css) != 0) return;
        }
        // With room for the zero bytes that end it, so that they move nothing.
        std::vector<uint8_t> text;
        text.reserve(css.size() + kFilterTextEnd);
        text.assign(css.begin(), css.end());
        css = std::string();
        text = FilterText(std::move(text));
        if (ImportCss(text, again) != 0) again = ImportedBlock();
    }
    // What comes back, by name: the first record of each.
    std::optional<StyleBlockRecords> back;
    std::unordered_map<std::string, size_t> written;
    if (again.Size() > 0) {
        back.emplace(again.Data(), again.Size());
        for (size_t i = 0; i < back->Count(); ++i) written.emplace(back->Decode(i).definition.name, i);
    }

    ImportedBlock imported;
    if (ImportCss(input.filterText, imported) != 0) return;
    const StyleBlockRecords stored(imported.Data(), imported.Size());
    for (size_t record = 0; record < stored.Count(); ++record) {
        const DecodedStyle style = stored.Decode(record);
        if (!Exported(style)) continue;  // explain says so on its own
        // The export writes blanks as "_"; the import makes no name with one.
        std::string name = style.definition.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        const auto found = written.find(name);
        std::optional<DecodedStyle> returnedStyle;
        if (found != written.end()) returnedStyle = back->Decode(found->second);
        const DecodedStyle* again_style = returnedStyle ? &*returnedStyle : nullptr;
        if (again_style == nullptr) {
            losses.Add({record, style.definition.name, "the style", "the style", std::string()});
            continue;
        }
        if (again_style->definition.type != style.definition.type)
            losses.Add({record, style.definition.name, "the style's type",
                        DescribeStyle(style, 1).type.text, DescribeStyle(*again_style, 1).type.text});
        std::unordered_map<std::string, FieldLine> returned;
        if (again_style)
            for (FieldLine& line : StoredLines(*again_style))
                returned.emplace(line.key, std::move(line));
        for (const FieldLine& stored : StoredLines(style)) {
            // A field a host stores as "not set", or that does not count, is nothing to lose.
            if (!stored.note.empty()) continue;
            // The window color is written as the window's color of the moment:
            // what the host shows, not a loss the author could mend.
            if (stored.key == "backColor" && WindowColor(style.fields.backColor)) continue;
            const auto other = returned.find(stored.key);
            if (other != returned.end() && other->second.note.empty() &&
                other->second.value.raw == stored.value.raw)
                continue;
            losses.Add({record, style.definition.name, stored.label + " (" + stored.key + ")",
                        Shown(stored), other == returned.end() ? std::string() : Shown(other->second)});
        }
        // The export writes no attribute entry; one that comes back is made
        // anew from a declaration, and counts as kept when it is the same.
        const std::vector<EntryLine> again_entries =
            again_style ? DescribeStyle(*again_style, 1).entries : std::vector<EntryLine>();
        for (const EntryLine& entry : DescribeStyle(style, 1).entries) {
            bool same = false;
            for (const EntryLine& e : again_entries) same = same || e.json == entry.json;
            if (same) continue;
            std::string text = entry.text;
            for (const FieldLine& detail : entry.details)
                text += "; " + detail.label + " " + Shown(detail);
            losses.Add(
                {record, style.definition.name, "the " + entry.label + " entry", text, std::string()});
        }
    }
}

}  // namespace rv12css

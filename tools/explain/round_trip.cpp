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

// The records of an import, as a host stores them, in a document for the
// export: the records as the block holds them, in a document of the shape a
// description of them makes.
class StoredRecords {
public:
    explicit StoredRecords(const ImportedBlock& block) {
        using rv12::diagnostics::ReadU32;
        const uint8_t* header = block.Data();
        count_ = ReadU32(header + RV12_STYLE_BLOCK_RECORD_COUNT);
        const size_t first = ReadU32(header + RV12_STYLE_BLOCK_FIRST_RECORD);
        bytes_ = ReadU32(header + RV12_STYLE_BLOCK_USED_SIZE) - first;
        try {
            document_ = rv12::diagnostics::DocumentAround(header + first, bytes_, count_, first_);
        } catch (const std::invalid_argument& e) {
            throw ToolError(std::string("cannot lay out the styles: ") + e.what());
        }
        std::optional<std::vector<rv12::RecordSpan>> spans =
            rv12::diagnostics::RecordsOf(document_.data() + first_, bytes_, count_);
        if (!spans) throw ToolError("the style block's records do not fit in it");
        spans_ = std::move(*spans);
        for (const rv12::RecordSpan& span : spans_) {
            uint8_t* fixedPart = document_.data() + (span.data - document_.data());
            rv12::diagnostics::WriteRecordFields(
                StoredByHost(rv12::diagnostics::ReadRecordFields(fixedPart)), fixedPart);
        }
    }
    const std::vector<uint8_t>& Document() const { return document_; }
    size_t Count() const { return spans_.size(); }
    DecodedStyle Decode(size_t index) const {
        return std::move(
            rv12::support::DecodeStyleRecords(spans_[index].data, spans_[index].size, 1)[0]);
    }

private:
    std::vector<uint8_t> document_;
    std::vector<rv12::RecordSpan> spans_;
    uint32_t count_ = 0;
    size_t bytes_ = 0, first_ = 0;
};

}  // namespace

size_t RoundTripLosses(const CssText& input, const std::function<void(RoundTripLoss&&)>& take) {
    size_t found = 0;
    const auto loss = [&](RoundTripLoss&& lost) {
        ++found;
        take(std::move(lost));
    };
    // A large text makes every stage large: each holds its input only until
    // the next is made (the import's block until the document is made of it,
    // the CSS written until it is imported), and the records are decoded one
    // at a time.
    std::optional<StoredRecords> stored;
    {
        ImportedBlock block;
        if (ImportCss(input.filterText, block) != 0) return found;
        stored.emplace(block);
    }
    ImportedBlock again;
    {
        std::string css;
        if (ExportToMemory(stored->Document(), css) != 0) return found;
        std::vector<uint8_t> text(css.begin(), css.end());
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

    for (size_t record = 0; record < stored->Count(); ++record) {
        const DecodedStyle style = stored->Decode(record);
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
            loss({record, style.definition.name, "the style", "the style", std::string()});
            continue;
        }
        if (again_style->definition.type != style.definition.type)
            loss({record, style.definition.name, "the style's type", DescribeStyle(style, 1).type.text,
                  DescribeStyle(*again_style, 1).type.text});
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
            loss({record, style.definition.name, stored.label + " (" + stored.key + ")", Shown(stored),
                  other == returned.end() ? std::string() : Shown(other->second)});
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
            loss({record, style.definition.name, "the " + entry.label + " entry", text, std::string()});
        }
    }
    return found;
}

std::string LossText(const RoundTripLoss& loss) {
    std::string text = "style \"" + loss.style + "\": ";
    if (loss.what == "the style")
        return text + "the export writes no rule for it: a round trip loses the style";
    text += loss.what + " \"" + loss.kept + "\" is kept by the host, but the export ";
    return text + (loss.back.empty()
                       ? "does not write it back: a round trip loses it"
                       : "writes it back otherwise: a round trip gives \"" + loss.back + "\"");
}

}  // namespace rv12css

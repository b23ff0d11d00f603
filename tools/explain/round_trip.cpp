#include "round_trip.h"

#include <unordered_map>

#include "calls/filter_calls.h"
#include "calls/input_files.h"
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

}  // namespace

std::vector<RoundTripLoss> RoundTripLosses(const CssText& input) {
    std::vector<RoundTripLoss> losses;
    // A large text makes every stage large: each one's input goes as soon
    // as the next is made.
    std::vector<DecodedStyle> styles;
    std::vector<uint8_t> exported;
    {
        ImportedBlock block;
        if (ImportCss(input.filterText, block) != 0) return losses;
        {
            std::string css;
            const ExportInput document = DocumentFromBlock(block.Data(), block.Size());
            if (ExportToMemory(document.document, css) != 0) return losses;
            exported.assign(css.begin(), css.end());
        }
        styles = DecodeBlock(block.Data(), block.Size());
    }

    std::unordered_map<std::string, const DecodedStyle*> written;
    std::vector<DecodedStyle> back;
    {
        ImportedBlock again;
        const std::vector<uint8_t> text = FilterText(std::move(exported));
        if (ImportCss(text, again) == 0) back = DecodeBlock(again.Data(), again.Size());
    }
    for (const DecodedStyle& style : back) written.emplace(style.definition.name, &style);

    for (const DecodedStyle& style : styles) {
        if (!Exported(style)) continue;  // explain says so on its own
        // The export writes blanks as "_"; the import makes no name with one.
        std::string name = style.definition.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        const auto found = written.find(name);
        const DecodedStyle* again_style = found == written.end() ? nullptr : found->second;
        if (again_style == nullptr) {
            losses.push_back({style.definition.name, "the style", "the style", std::string()});
            continue;
        }
        if (again_style->definition.type != style.definition.type)
            losses.push_back({style.definition.name, "the style's type",
                              DescribeStyle(style, 1).type.text,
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
            losses.push_back({style.definition.name, stored.label + " (" + stored.key + ")",
                              Shown(stored),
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
            losses.push_back(
                {style.definition.name, "the " + entry.label + " entry", text, std::string()});
        }
    }
    return losses;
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

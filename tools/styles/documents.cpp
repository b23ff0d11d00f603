#include "documents.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "calls/tool_error.h"
#include "diagnostics/host_bytes.h"
#include "rv12_css_formats.h"
#include "style_reader.h"
#include "text/text_input.h"

namespace rv12css {
namespace {

using rv12::support::DecodedStyle;
using rv12::support::DocumentDef;

std::vector<uint8_t> Build(const DocumentDef& definition,
                           rv12::support::BuiltDocument* built = nullptr) {
    try {
        rv12::support::BuiltDocument document = rv12::support::BuildDocument(definition);
        std::vector<uint8_t> bytes = document.bytes;
        if (built) *built = std::move(document);
        return bytes;
    } catch (const std::invalid_argument& e) {
        throw ToolError(std::string("cannot lay out the styles: ") + e.what());
    }
}

// The document's records, from the style block of an import, as a host
// stores them.
void StoreAsHost(std::vector<uint8_t>& document, const rv12::support::BuiltDocument& built) {
    for (size_t offset : built.recordOffsets) {
        uint8_t* fixedPart = document.data() + offset;
        rv12::diagnostics::WriteRecordFields(
            StoredByHost(rv12::diagnostics::ReadRecordFields(fixedPart)), fixedPart);
    }
}

}  // namespace

rv12::StyleRecordFields StoredByHost(rv12::StyleRecordFields fields) {
    namespace record = rv12::record;
    if ((fields.charFlags & record::cf::FaceName) == 0) {
        fields.faceName.fill(0);
        fields.faceNameWide.fill(0);
    }
    for (const FieldDef& field : NumericFields()) {
        const uint32_t flags =
            field.group == FieldGroup::Character ? fields.charFlags : fields.paraFlags;
        if (field.flagBit != 0 && (flags & field.flagBit) == 0) field.put(fields, field.unset);
    }
    return fields;
}

InputKind DetectInput(const std::vector<uint8_t>& bytes) {
    // Text is looked at by its characters: in UTF-16 every other byte is zero.
    size_t i = 0, step = 1, low = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    if (bytes.size() >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        step = 2;
        low = bytes[0] == 0xFF ? 0 : 1;
        i = 2;
    }
    const auto character = [&](size_t at) -> int {
        if (at + step > bytes.size()) return -1;
        if (step == 2 && bytes[at + 1 - low] != 0) return 0x100;
        return bytes[at + low];
    };
    while (character(i) == ' ' || character(i) == '\t' || character(i) == '\r' || character(i) == '\n')
        i += step;
    if (character(i) == '{') return InputKind::Description;
    if (step == 2) return InputKind::Text;
    if (rv12::diagnostics::IsStyleBlock(bytes.data(), bytes.size())) return InputKind::StyleBlock;
    if (rv12::diagnostics::IsDocumentBlock(bytes.data(), bytes.size())) return InputKind::DocumentBlock;
    // Text holds no control bytes but line ends, tabs and form feeds.
    const size_t probe = std::min<size_t>(bytes.size(), 4096);
    const bool text =
        probe > 0 && std::all_of(bytes.begin(), bytes.begin() + probe, [](uint8_t b) {
            return b >= 0x20 || b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == '\v';
        });
    return text ? InputKind::Text : InputKind::Unknown;
}

std::vector<DecodedStyle> DecodeBlock(const uint8_t* block, size_t size) {
    try {
        return rv12::support::DecodeStyleBlock(block, size);
    } catch (const rv12::FilterError&) {
        throw ToolError("the style block's records do not fit in it");
    }
}

std::vector<DecodedStyle> DecodeBlock(const std::vector<uint8_t>& block) {
    return DecodeBlock(block.data(), block.size());
}

std::vector<uint8_t> DocumentFromStyleBlock(const uint8_t* block, size_t size) {
    const std::vector<DecodedStyle> styles = DecodeBlock(block, size);
    DocumentDef definition;
    for (const DecodedStyle& style : styles) definition.styles.push_back(style.definition);
    rv12::support::BuiltDocument built;
    std::vector<uint8_t> document = Build(definition, &built);
    // The records go in as the block holds them, not as rebuilt.
    size_t at = rv12::diagnostics::ReadU32(block + RV12_STYLE_BLOCK_FIRST_RECORD);
    for (size_t i = 0; i < styles.size(); ++i) {
        const size_t recordSize = styles[i].fields.recordSize;
        const size_t next =
            i + 1 < built.recordOffsets.size() ? built.recordOffsets[i + 1] : document.size();
        if (next - built.recordOffsets[i] != recordSize)
            throw ToolError("a record of the style block cannot be copied");
        std::memcpy(document.data() + built.recordOffsets[i], block + at, recordSize);
        at += recordSize;
    }
    StoreAsHost(document, built);
    return document;
}

ExportInput DocumentFromDescription(const StyleDescription& description) {
    rv12::support::BuiltDocument built;
    std::vector<uint8_t> document = Build(description.document, &built);
    if (description.source == RecordSource::StyleBlock) StoreAsHost(document, built);
    return {std::move(document), FirstUnwritableName(description.document.styles), description.warnings,
            description.notes};
}

std::string FirstUnwritableName(const std::vector<rv12::support::StyleDef>& styles) {
    for (const rv12::support::StyleDef& style : styles) {
        const bool written = !style.name.empty() && (style.type == rv12::record::kParagraphStyle ||
                                                     style.type == rv12::record::kCharacterStyle);
        if (written &&
            style.name.find_first_of(rv12::record::kNameCharactersCssCannotCarry) != std::string::npos)
            return style.name;
    }
    return std::string();
}

ExportInput DocumentFromBlock(const uint8_t* block, size_t size) {
    std::vector<rv12::support::StyleDef> definitions;
    for (const DecodedStyle& style : DecodeBlock(block, size)) definitions.push_back(style.definition);
    ExportInput input{DocumentFromStyleBlock(block, size), FirstUnwritableName(definitions), {}, {}};
    const std::string note = SkippedStylesNote(definitions);
    if (!note.empty()) input.notes.push_back(note);
    return input;
}

ExportInput DocumentFromInput(const std::vector<uint8_t>& bytes, const std::string& name) {
    switch (DetectInput(bytes)) {
        case InputKind::Description:
            return DocumentFromDescription(ReadStyleDescription(ParseJsonText(JsonTextAsUtf8(bytes))));
        case InputKind::StyleBlock: return DocumentFromBlock(bytes);
        case InputKind::DocumentBlock: return {bytes, std::string(), {}, {}};
        case InputKind::Text:
            throw ToolError(
                "text, not a JSON description of styles or a host block (for CSS, \"rv12css roundtrip " +
                name + "\" shows the CSS a host would write back)");
        case InputKind::Unknown: break;
    }
    throw ToolError(
        "neither a JSON description of styles nor a style or document block (its header leads outside "
        "its bytes)");
}

}  // namespace rv12css

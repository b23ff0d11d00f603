#include "documents.h"

#include <cstring>
#include <stdexcept>

#include "base/filter_result.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_block.h"
#include "style_reader.h"
#include "tool_error.h"

namespace rv12css {
namespace {

using rv12::support::DecodedStyle;
using rv12::support::DocumentDef;

// The bytes are copied out before the document is moved into built, as they could not be relied on
// after the move. Callers that edit records need built for its recordOffsets.
std::vector<uint8_t> Build(const DocumentDef& definition, rv12::support::BuiltDocument* built = nullptr) {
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
    // Only the fixed part of a record is rewritten, at its old place, so the offsets stay valid
    // for the next round.
    for (size_t offset : built.recordOffsets) {
        uint8_t* fixedPart = document.data() + offset;
        rv12::WriteStyleRecordFields(StoredByHost(rv12::ReadStyleRecordFields(fixedPart)), fixedPart);
    }
}

}  // namespace

// Works on its own copy of the fields. A numeric field whose bit is clear in its group's flags is
// replaced by its unset value, even if it held a number; a flagBit of 0 marks a field that does
// not depend on a flag and is kept.
rv12::StyleRecordFields StoredByHost(rv12::StyleRecordFields fields) {
    namespace record = rv12::record;
    if ((fields.charFlags & record::cf::FaceName) == 0) {
        fields.faceName.fill(0);
        fields.faceNameWide.fill(0);
    }
    for (const FieldDef& field : NumericFields()) {
        const uint32_t flags = field.group == FieldGroup::Character ? fields.charFlags : fields.paraFlags;
        if (field.flagBit != 0 && (flags & field.flagBit) == 0) field.put(fields, field.unset);
    }
    return fields;
}

InputKind DetectInput(const std::vector<uint8_t>& bytes) {
    size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    if (i < bytes.size() && bytes[i] == '{') return InputKind::Description;
    namespace styleblock = rv12::styleblock;
    if (bytes.size() >= styleblock::kHeaderSize) {
        const uint32_t used = rv12::ReadU32(bytes.data() + styleblock::kUsedSize);
        if (used >= styleblock::kHeaderSize && used <= bytes.size() &&
            rv12::ReadU32(bytes.data() + styleblock::kFirstRecord) == styleblock::kHeaderSize &&
            rv12::ReadU32(bytes.data() + styleblock::kConstant) == styleblock::kConstantValue)
            return InputKind::StyleBlock;
    }
    return InputKind::DocumentBlock;
}

std::vector<DecodedStyle> DecodeBlock(const std::vector<uint8_t>& block) {
    try {
        return rv12::support::DecodeStyleBlock(block.data(), block.size());
    } catch (const rv12::FilterError&) {
        throw ToolError("the style block's records do not fit in it");
    }
}

std::vector<uint8_t> DocumentFromStyleBlock(const std::vector<uint8_t>& block) {
    const std::vector<DecodedStyle> styles = DecodeBlock(block);
    DocumentDef definition;
    for (const DecodedStyle& style : styles) definition.styles.push_back(style.definition);
    rv12::support::BuiltDocument built;
    std::vector<uint8_t> document = Build(definition, &built);
    // The records go in as the block holds them, not as rebuilt.
    size_t at = rv12::ReadU32(block.data() + rv12::styleblock::kFirstRecord);
    for (size_t i = 0; i < styles.size(); ++i) {
        const size_t size = styles[i].fields.recordSize;
        const size_t next = i + 1 < built.recordOffsets.size() ? built.recordOffsets[i + 1] : document.size();
        if (next - built.recordOffsets[i] != size) throw ToolError("a record of the style block cannot be copied");
        std::memcpy(document.data() + built.recordOffsets[i], block.data() + at, size);
        at += size;
    }
    StoreAsHost(document, built);
    return document;
}

ExportInput DocumentFromDescription(const StyleDescription& description) {
    rv12::support::BuiltDocument built;
    std::vector<uint8_t> document = Build(description.document, &built);
    if (description.source == RecordSource::StyleBlock) StoreAsHost(document, built);
    return {std::move(document), FirstUnwritableName(description.document.styles)};
}

// Only named paragraph and character styles are examined. Since empty names are skipped, an empty
// result can only mean that no such name was found.
std::string FirstUnwritableName(const std::vector<rv12::support::StyleDef>& styles) {
    for (const rv12::support::StyleDef& style : styles) {
        const bool written = !style.name.empty() && (style.type == rv12::record::kParagraphStyle ||
                                                     style.type == rv12::record::kCharacterStyle);
        if (written && style.name.find_first_of(rv12::record::kNameCharactersCssCannotCarry) != std::string::npos)
            return style.name;
    }
    return std::string();
}

ExportInput DocumentFromBlock(const std::vector<uint8_t>& block) {
    std::vector<rv12::support::StyleDef> definitions;
    for (const DecodedStyle& style : DecodeBlock(block)) definitions.push_back(style.definition);
    return {DocumentFromStyleBlock(block), FirstUnwritableName(definitions)};
}

ExportInput DocumentFromInput(const std::vector<uint8_t>& bytes) {
    switch (DetectInput(bytes)) {
        case InputKind::Description:
            return DocumentFromDescription(
                ReadStyleDescription(ParseJsonText(std::string(bytes.begin(), bytes.end()))));
        case InputKind::StyleBlock: return DocumentFromBlock(bytes);
        case InputKind::DocumentBlock: return {bytes, std::string()};
    }
    return {bytes, std::string()};
}

}  // namespace rv12css

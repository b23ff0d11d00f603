// Host document blocks for an export, made from what the tool is given: a
// JSON description, a style block (what an import returns), or a document
// block as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document_builder.h"
#include "style_fields.h"
#include "style_reader.h"

namespace rv12css {

enum class InputKind {
    Description,    // "{" after blanks and a byte-order mark (UTF-8, or UTF-16 either way round)
    StyleBlock,     // a 16-byte header: used size, 16, 100, count
    DocumentBlock,  // a header whose way to the style list stays inside the bytes
    Text,           // none of these, and no zero byte: CSS, most likely
    Unknown,
};

InputKind DetectInput(const std::vector<uint8_t>& bytes);

// The records of a style block; throws ToolError when they do not fit it.
std::vector<rv12::support::DecodedStyle> DecodeBlock(const uint8_t* block, size_t size);
std::vector<rv12::support::DecodedStyle> DecodeBlock(const std::vector<uint8_t>& block);

// A record of a style block as a host stores it in a document. The import
// sets only some fields and says which through charFlags and paraFlags; the
// others it leaves at 0, which is not every field's "not set" value. A host
// gives each field whose flag bit is clear its "not set" value: the face name
// empty (charFlags 0x1), textColor the automatic color (0x80), backColor no
// background (0x100), listType 1, no list (paraFlags 0x800), and 0 for the
// other fields with a flag bit. Fields without one (listParam3, listParam5),
// the flags, the name and the attribute entries stay as they are.
rv12::StyleRecordFields StoredByHost(rv12::StyleRecordFields fields);

// A document whose style list holds the block's records: byte for byte, but
// with their fields as StoredByHost gives them.
std::vector<uint8_t> DocumentFromStyleBlock(const uint8_t* block, size_t size);

// The first style the export writes whose name holds a character of
// "#{}/@\" (the export stops there with result 11); empty when none does.
std::string FirstUnwritableName(const std::vector<rv12::support::StyleDef>& styles);

struct ExportInput {
    std::vector<uint8_t> document;
    std::string unwritableName;         // see FirstUnwritableName; empty for a document block
    std::vector<std::string> warnings;  // a description's (see StyleDescription)
    std::vector<std::string> notes;     // what is worth knowing, not wrong (--quiet drops them)
};

// A document holding the described styles; for the source "style block",
// with their fields as StoredByHost gives them. Throws ToolError.
ExportInput DocumentFromDescription(const StyleDescription& description);

// Whatever the bytes are, the document block to export; throws ToolError for
// bytes that are none of the inputs an export takes (name is the file's, for
// the command the message suggests).
ExportInput DocumentFromInput(const std::vector<uint8_t>& bytes, const std::string& name);
ExportInput DocumentFromBlock(const uint8_t* block, size_t size);
inline ExportInput DocumentFromBlock(const std::vector<uint8_t>& block) {
    return DocumentFromBlock(block.data(), block.size());
}

}  // namespace rv12css

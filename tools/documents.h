// Host document blocks for an export, made from what the tool is given: a
// JSON description, a style block (what an import returns), or a document
// block as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document_builder.h"
#include "style_fields.h"

namespace rv12css {

enum class InputKind { Description, StyleBlock, DocumentBlock };

// A description starts with "{" (after blanks and a UTF-8 byte-order mark);
// a style block with its 16-byte header (used size, 16, 100, count).
InputKind DetectInput(const std::vector<uint8_t>& bytes);

// The records of a style block; throws ToolError when they do not fit it.
std::vector<rv12::support::DecodedStyle> DecodeBlock(const std::vector<uint8_t>& block);

// A document whose style list holds the block's records, byte for byte.
std::vector<uint8_t> DocumentFromStyleBlock(const std::vector<uint8_t>& block);

// A document holding the described styles; throws ToolError.
std::vector<uint8_t> DocumentFromDescription(const Json& description);

// The first style the export writes whose name holds a character of
// "#{}/@\" (the export stops there with result 11); empty when none does.
std::string FirstUnwritableName(const std::vector<rv12::support::StyleSpec>& styles);

struct ExportInput {
    std::vector<uint8_t> document;
    std::string unwritableName;  // see FirstUnwritableName; empty for a document block
};

// Whatever the bytes are, the document block to export.
ExportInput DocumentFromInput(const std::vector<uint8_t>& bytes);
ExportInput DocumentFromBlock(const std::vector<uint8_t>& block);

}  // namespace rv12css

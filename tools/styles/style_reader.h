// A JSON description of styles (the schema `import --json` prints) back to
// the host document that holds them.
#pragma once

#include <string>
#include <vector>

#include "document_builder.h"
#include "style_fields.h"

namespace rv12css {

// Where a description's records come from: its top-level "source".
enum class RecordSource {
    Document,    // "document", the default: the records mean what they say
    StyleBlock,  // "style block": an import's result, which the export reads
                 // as a host stores it (see StoredByHost in documents.h)
};

// The "source" text of each kind.
const char* SourceText(RecordSource source);

struct StyleDescription {
    rv12::support::DocumentDef document;
    RecordSource source = RecordSource::Document;
    // One line each: what the export will not write as the description says
    // ("style 2 \"h1\": ..."), for standard error.
    std::vector<std::string> warnings;
    // Lines that say what is so, not what is wrong (the styles an import's
    // records hold that the export skips); --quiet drops them.
    std::vector<std::string> notes;
};

// Throws ToolError naming the style and the key that is wrong.
StyleDescription ReadStyleDescription(const Json& root);

// One line counting the styles an export skips for their type, or nothing.
std::string SkippedStylesNote(const std::vector<rv12::support::StyleDef>& styles);

// The text parsed as JSON; throws ToolError with the parser's position.
Json ParseJsonText(const std::string& text);

}  // namespace rv12css

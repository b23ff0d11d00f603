// A JSON description of styles (the schema `import --json` prints) back to
// the host document that holds them.
#pragma once

#include <string>

#include "document_builder.h"
#include "style_fields.h"

namespace rv12css {

// Throws ToolError naming the style and the key that is wrong.
rv12::support::DocumentSpec ReadStyleDescription(const Json& root);

// The text parsed as JSON; throws ToolError with the parser's position.
Json ParseJsonText(const std::string& text);

}  // namespace rv12css

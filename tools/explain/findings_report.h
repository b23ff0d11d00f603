// The findings of `explain` written as they go out, line by line: for a
// person, and as JSON.
#pragma once

#include <string>
#include <vector>

#include "calls/output_file.h"
#include "explain.h"
#include "styles/style_fields.h"
#include "text/text_input.h"

namespace rv12css {

// One finding with its fields: line, column, offset, kind, and property,
// value and selector where it has them, then the message.
Json FindingJson(const Finding& finding);

// "file:line:column: message [kind]" per finding, a line saying how the text
// was read when that was guessed, and the summary line "file: ...".
void WriteFindingsText(const std::vector<Finding>& findings, const std::string& file,
                       const CssText& text, OutputFile& out);

// {"file", "encoding", "encodingGuessed", "findings": [...], "summary": {...}},
// laid out from the column indent, without a line end.
void WriteFindingsJson(const std::vector<Finding>& findings, const std::string& file,
                       const CssText& text, size_t indent, OutputFile& out);

}  // namespace rv12css

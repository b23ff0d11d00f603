// Compact texts of parse results, so that a case reads as one line and as
// CSS: rules "h1,h2{color:red;font-size:12pt}" separated by a space,
// declarations "name:value" (the id for one the table does not name).
#pragma once

#include <string>
#include <string_view>

#include "cssom/rule.h"
#include "cssom/style_sheet.h"

namespace rv12::testing {

std::string DumpDeclarations(const DeclarationRun& declarations);
std::string DumpSheet(const StyleSheet& sheet);
// Parses the text (all its bytes) with a fresh parser and dumps the sheet.
std::string ParseAndDump(std::string_view css);
// AddDeclarations of the block: its dump, or "null" when no list was made.
std::string DumpBlock(std::string_view block);

}  // namespace rv12::testing

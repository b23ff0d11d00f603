// One reduced host style to the text of its CSS rule.
#pragma once

#include <cstddef>
#include <string>

#include "export/drop_inherited.h"
#include "platform/platform.h"

namespace rv12 {

// Room for the declarations of any one style: every attribute at its longest
// (a face name of 31 bytes, numbers of 24 characters) takes well under half.
constexpr size_t kDeclarationsRoom = 2048;

// Appends the style name (count units) in the ANSI code page to out, every
// blank replaced by "_", in full however long. Throws
// FilterError{InvalidStyleName} when the name holds any of "#{}/@\" or cannot
// be converted; out is as it was then. scratch is the conversion's room,
// reused from name to name.
void AppendSelectorText(const WCHAR* units, size_t count, std::string& scratch, std::string& out);
// The same as a text of its own.
std::string SelectorText(const std::u16string& name);

// Writes the declarations of the style's attributes in their fixed order,
// "name: value;" each, into out (kDeclarationsRoom bytes); returns their
// length, 0 when the style makes none.
size_t FormatDeclarations(const ExportStyle& style, char* out);
// The length FormatDeclarations gives, found without writing the text.
size_t DeclarationsLength(const ExportStyle& style);

}  // namespace rv12

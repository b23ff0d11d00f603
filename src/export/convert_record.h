// One reduced host style to one CSS rule.
#pragma once

#include <string>

#include "cssom/declaration.h"
#include "cssom/rule.h"
#include "cssom/style_sheet.h"
#include "export/drop_inherited.h"

namespace rv12 {

// The style name in the ANSI code page, every blank replaced by "_", in
// full however long. Throws FilterError{InvalidStyleName} when the name
// holds any of "#{}/@\" or cannot be converted.
std::string SelectorText(const std::u16string& name);

// Makes the declaration through the factory and appends it.
void AppendDeclaration(DeclarationList& list, PropertyId id, const char* text);

// Appends the declarations of the style's attributes in their fixed order.
void AppendStyleDeclarations(DeclarationList& list, const ExportStyle& style);

// Adds the style's rule to the sheet; a style without declarations adds none.
void ConvertRecord(const std::u16string& name, const ExportStyle& style, StyleSheet& sheet);

}  // namespace rv12

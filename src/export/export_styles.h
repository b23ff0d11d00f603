// Export body: host style records to rules of a StyleSheet, and the sheet's
// rules to CSS text.
#pragma once

#include "cssom/style_sheet.h"
#include "export/text_sink.h"
#include "hostformat/document_block.h"

namespace rv12 {

// Visits every record of the list: skips empty names, other types and the
// first "[NORMAL]"; reduces each other record against its parent and adds its
// rule to the sheet. Throws FilterError{InvalidStyleName} for a forbidden name
// character and FilterError{InvalidInput} for a record that does not fit.
void ExportStyles(const StyleList& list, StyleSheet& sheet);

// One line per rule: " sel {" declarations "}\r\n"; RuleEnded after each rule.
void WriteRules(const StyleSheet& sheet, TextSink& sink);

}  // namespace rv12

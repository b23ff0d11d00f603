// Placeholder until the record conversion lands: no rules, no text.
#include "export/export_styles.h"

namespace rv12 {

void ExportStyles(const StyleList&, StyleSheet&) {}
void WriteRules(const StyleSheet&, TextSink&) {}

}  // namespace rv12

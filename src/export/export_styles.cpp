#include "export/export_styles.h"

#include <optional>
#include <string>
#include <vector>

#include "cssom/rule.h"
#include "export/convert_record.h"
#include "export/drop_inherited.h"
#include "hostformat/style_record.h"
#include "parser/keywords.h"

namespace rv12 {
namespace {

// "[NORMAL]" with a-z folded to A-Z and nothing else.
bool IsNormalStyleName(const std::u16string& name) {
    static const char kNormal[] = "[NORMAL]";
    constexpr size_t kLength = sizeof(kNormal) - 1;
    if (name.size() != kLength) return false;
    for (size_t i = 0; i < kLength; ++i) {
        char16_t unit = name[i];
        if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - (u'a' - u'A'));
        if (unit != char16_t(kNormal[i])) return false;
    }
    return true;
}

}  // namespace

void ExportStyles(const StyleList& list, StyleSheet& sheet) {
    if (list.count == 0) return;
    // One pass checks every record and keeps its place, so a parent is found
    // by index and never by walking the list again.
    const std::vector<RecordSpan> records = IndexRecords(list.records, list.bytes, list.count);
    // The reduced state of every style converted so far, by position.
    std::vector<std::optional<StyleRecordFields>> reduced(records.size());

    bool normalStyleSeen = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const RecordSpan& record = records[i];
        if (record.nameSize <= 2) continue;
        ExportStyle style{ReadStyleRecordFields(record.data)};
        if (style.fields.styleType != record::kParagraphStyle &&
            style.fields.styleType != record::kCharacterStyle)
            continue;
        const std::u16string name = ReadRecordName(record);
        // A name that ends at once would give a rule without a selector.
        if (name.empty()) continue;
        if (!normalStyleSeen && record.nameSize >= 9 && IsNormalStyleName(name)) {
            normalStyleSeen = true;
            continue;
        }

        // A parent outside the list names nothing: the style is written in full.
        const int parentIndex = style.fields.parentIndex;
        if (parentIndex >= 2 && size_t(parentIndex) <= records.size()) {
            const size_t parent = size_t(parentIndex) - 1;
            if (reduced[parent])
                DropInherited(style, *reduced[parent]);
            else
                DropInherited(style, ReadStyleRecordFields(records[parent].data));
        }
        ConvertRecord(name, style, sheet);
        reduced[i] = style.fields;
    }
}

void WriteRules(const StyleSheet& sheet, TextSink& sink) {
    std::string line;  // reused, so its capacity settles after a few rules
    for (const StyleRule* rule : sheet.GetRules()) {
        if (!rule) continue;
        line.clear();
        line += ' ';
        const auto& selectors = rule->GetSelectors();
        if (!selectors.empty() && selectors.front()) line += selectors.front()->GetText();
        line += " {";
        for (const Declaration* declaration : rule->GetDeclarations()) {
            if (!declaration) continue;
            const PropertyId id = declaration->GetPropertyId();
            if (const char* name = GetPropertyName(id)) line += name;
            line += ": ";
            if (id == prop::FontFamily) {
                line += '\'';
                line += declaration->GetValue();
                line += "';";
            } else {
                line += declaration->GetValue();
                line += ';';
            }
        }
        line += "}\r\n";
        sink.Append(line.data(), line.size());
        sink.RuleEnded();
    }
}

}  // namespace rv12

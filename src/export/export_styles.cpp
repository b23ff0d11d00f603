// The export body: the walk over the style list's records, and the writer of
// the rules' text.
#include "export/export_styles.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "cssom/rule.h"
#include "export/convert_record.h"
#include "export/drop_inherited.h"
#include "hostformat/style_record.h"
#include "keywords/keywords.h"

namespace rv12 {
namespace {

// "[NORMAL]" in any ASCII letter case, and nothing else.
bool IsNormalStyleName(const std::u16string& name) {
    return EqualsIgnoringAsciiCase(std::u16string_view(name), "[NORMAL]");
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
    std::u16string name;  // reused, so its room settles after a few records
    for (size_t i = 0; i < records.size(); ++i) {
        const RecordSpan& record = records[i];
        if (record.nameSize <= 2) continue;
        ExportStyle style{ReadStyleRecordFields(record.data)};
        if (style.fields.styleType != record::kParagraphStyle &&
            style.fields.styleType != record::kCharacterStyle)
            continue;
        ReadRecordName(record, name);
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

namespace {

// The property names with their lengths, measured once.
std::string_view PropertyNameOf(PropertyId id) {
    static const auto kNames = [] {
        std::array<std::string_view, prop::Count + 1> names{};
        for (PropertyId i = 1; i <= prop::Count; ++i) {
            if (const char* name = GetPropertyName(i)) names[size_t(i)] = name;
        }
        return names;
    }();
    if (id >= 1 && id <= prop::Count) return kNames[size_t(id)];
    const char* name = GetPropertyName(id);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

// Appends to a buffer sized beforehand.
class LineWriter {
public:
    explicit LineWriter(char* at) : at_(at) {}
    void Put(std::string_view text) {
        if (text.empty()) return;
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    char* End() const { return at_; }

private:
    char* at_;
};

}  // namespace

void WriteRules(const StyleSheet& sheet, TextSink& sink) {
    std::vector<char> line;  // reused, so its size settles after a few rules
    for (const StyleRule* rule : sheet.GetRules()) {
        if (!rule) continue;
        const auto& selectors = rule->GetSelectors();
        const std::string_view selector =
            !selectors.empty() && selectors.front() ? std::string_view(selectors.front()->GetText()) : "";
        // " selector {", then "name: value;" or "name: 'value';", then "}\r\n".
        size_t size = 1 + selector.size() + 2 + 3;
        for (const Declaration* declaration : rule->GetDeclarations()) {
            if (!declaration) continue;
            size += PropertyNameOf(declaration->GetPropertyId()).size() + 2 + declaration->GetValue().size() + 3;
        }
        if (line.size() < size) line.resize(size);

        LineWriter out(line.data());
        out.Put(" ");
        out.Put(selector);
        out.Put(" {");
        for (const Declaration* declaration : rule->GetDeclarations()) {
            if (!declaration) continue;
            const PropertyId id = declaration->GetPropertyId();
            out.Put(PropertyNameOf(id));
            if (id == prop::FontFamily) {
                out.Put(": '");
                out.Put(declaration->GetValue());
                out.Put("';");
            } else {
                out.Put(": ");
                out.Put(declaration->GetValue());
                out.Put(";");
            }
        }
        out.Put("}\r\n");
        sink.Append(line.data(), size_t(out.End() - line.data()));
        sink.RuleEnded();
    }
}

}  // namespace rv12

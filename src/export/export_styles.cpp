// The export body: the walk over the style list's records and the text of
// their rules.
#include "export/export_styles.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "base/ascii.h"
#include "base/filter_result.h"
#include "export/convert_record.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"

namespace rv12 {
namespace {

// "[NORMAL]" in any ASCII letter case, and nothing else.
bool IsNormalStyleName(std::basic_string_view<WCHAR> name) { return EqualsIgnoringAsciiCase(name, "[NORMAL]"); }

// The name's units before its zero unit into units, whose room is reused.
void ReadName(const RecordSpan& record, WideString& units) {
    const uint8_t* at = record.data + record::kFixedSize;
    const size_t count = record.nameSize / 2;
    units.clear();
    for (size_t i = 0; i < count; ++i) {
        const uint16_t unit = ReadU16(at + 2 * i);
        if (unit == 0) break;
        units.push_back(WCHAR(unit));
    }
}

}  // namespace

// The bytes of one line: " ", the selector, " {", the declarations, "}\r\n".
constexpr size_t kLineFrame = 1 + 2 + 3;

StyleExport::StyleExport(const StyleList& list, Measure measure) {
    if (list.count == 0) return;
    // One pass checks every record and keeps its place, so a parent is found
    // by index and never by walking the list again.
    size_t nameUnits = 0;
    {
        // Every record takes at least the fixed part, so bytes bounds the
        // count worth reserving even when count is a lie.
        entries_.reserve(std::min<size_t>(list.count, list.bytes / record::kFixedSize + 1));
        RecordSequence sequence(list.records, list.bytes, list.count);
        RecordSpan span;
        while (sequence.Next(span)) {
            entries_.push_back({span.data, 0, 0});
            nameUnits += span.nameSize / 2;
        }
    }
    // Room for names of one byte a unit, the usual case.
    names_.reserve(nameUnits);

    bool normalStyleSeen = false;
    WideString name;  // reused, so its room settles after a few records
    std::string converted;
    char declarations[kDeclarationsRoom];
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        const uint32_t nameStart = uint32_t(names_.size());
        entry.nameEnd = nameStart;
        const RecordSpan record{entry.data, ReadU32(entry.data + record::kRecordSize),
                                ReadU16(entry.data + record::kNameSize)};
        if (record.nameSize <= 2) continue;
        const uint16_t styleType = ReadU16(entry.data + record::kStyleType);
        if (styleType != record::kParagraphStyle && styleType != record::kCharacterStyle) continue;
        ReadName(record, name);
        // A name that ends at once would give a rule without a selector.
        if (name.empty()) continue;
        if (!normalStyleSeen && record.nameSize >= 9 && IsNormalStyleName(name)) {
            normalStyleSeen = true;
            continue;
        }
        AppendSelectorText(name.data(), name.size(), converted, names_);
        // The text could not be handed over anyway: its length is 32 bits wide.
        if (names_.size() > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
        entry.nameEnd = uint32_t(names_.size());

        // A parent outside the list names nothing: the style is written in
        // full. One not converted yet (later in the list, skipped, the style
        // itself) is compared as stored.
        ExportStyle style{ReadStyleRecordFields(entry.data)};
        const int parentIndex = style.stored.parentIndex;
        if (parentIndex >= 2 && size_t(parentIndex) <= entries_.size()) {
            const Entry& parent = entries_[size_t(parentIndex) - 1];
            StyleRecordFields parentFields = ReadStyleRecordFields(parent.data);
            ClearDropped(parentFields, parent.dropped);
            entry.dropped = DropInherited(style, parentFields);
        }
        if (measure == Measure::Yes) {
            const size_t length = FormatDeclarations(style, declarations);
            if (length > 0) textSize_ += kLineFrame + (entry.nameEnd - nameStart) + length;
        }
    }
}

void StyleExport::Write(TextSink& sink) const {
    char declarations[kDeclarationsRoom];
    uint32_t nameStart = 0;
    for (const Entry& entry : entries_) {
        const std::string_view selector(names_.data() + nameStart, entry.nameEnd - nameStart);
        nameStart = entry.nameEnd;
        if (selector.empty()) continue;
        const ExportStyle style(ReadStyleRecordFields(entry.data), entry.dropped);
        const size_t length = FormatDeclarations(style, declarations);
        if (length == 0) continue;
        sink.Append(" ", 1);
        sink.Append(selector.data(), selector.size());
        sink.Append(" {", 2);
        sink.Append(declarations, length);
        sink.Append("}\r\n", 3);
        sink.RuleEnded();
    }
}

}  // namespace rv12

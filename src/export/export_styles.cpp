// The export body: the walk over the style list's records and the text of
// their rules.
#include "export/export_styles.h"

#include <algorithm>
#include <cstring>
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
void ReadName(const uint8_t* record, uint16_t nameSize, WideString& units) {
    const uint8_t* at = record + record::kFixedSize;
    const size_t count = nameSize / 2;
    units.clear();
    for (size_t i = 0; i < count; ++i) {
        const uint16_t unit = ReadU16(at + 2 * i);
        if (unit == 0) break;
        units.push_back(WCHAR(unit));
    }
}

// Every ANSI code page, UTF-8 included, holds ASCII as it is, so such a name
// needs no conversion and need not be kept.
bool IsAscii(const WideString& units) {
    return std::all_of(units.begin(), units.end(), [](WCHAR unit) { return unit < 0x80; });
}

bool HoldsCharacterCssCannotCarry(const WideString& asciiUnits) {
    constexpr size_t kCount = sizeof record::kNameCharactersCssCannotCarry - 1;
    return std::any_of(asciiUnits.begin(), asciiUnits.end(), [](WCHAR unit) {
        return std::memchr(record::kNameCharactersCssCannotCarry, int(unit), kCount) != nullptr;
    });
}

// The count units of an ASCII name at record's name as its selector.
void CopyAsciiSelector(const uint8_t* record, size_t count, char* out) {
    const uint8_t* at = record + record::kFixedSize;
    for (size_t i = 0; i < count; ++i) {
        const char c = char(at[2 * i]);
        out[i] = c == ' ' ? '_' : c;
    }
}

// The units before the zero unit of a name known to be ASCII and not empty.
size_t AsciiNameLength(const uint8_t* record) {
    const uint8_t* at = record + record::kFixedSize;
    const size_t count = ReadU16(record + record::kNameSize) / 2;
    size_t length = 0;
    while (length < count && ReadU16(at + 2 * length) != 0) ++length;
    return length;
}

}  // namespace

// The bytes of one line: " ", the selector, " {", the declarations, "}\r\n".
constexpr size_t kLineFrame = 1 + 2 + 3;

StyleExport::StyleExport(const StyleList& list, Measure measure) : records_(list.records) {
    if (list.count == 0) return;
    // Records are found by 32-bit offsets; a host's documents never come near.
    if (list.bytes > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
    // One pass checks every record and keeps its place, so a parent is found
    // by index and never by walking the list again.
    {
        // Every record takes at least the fixed part, so bytes bounds the
        // count worth reserving even when count is a lie.
        entries_.reserve(std::min<size_t>(list.count, list.bytes / record::kFixedSize + 1));
        RecordSequence sequence(list.records, list.bytes, list.count);
        RecordSpan span;
        while (sequence.Next(span)) entries_.push_back({uint32_t(span.data - records_), 0});
    }

    bool normalStyleSeen = false;
    WideString name;  // reused, so its room settles after a few records
    std::string converted;
    for (Entry& entry : entries_) {
        const uint8_t* data = records_ + entry.offset;
        const uint16_t nameSize = ReadU16(data + record::kNameSize);
        if (nameSize <= 2) continue;
        const uint16_t styleType = ReadU16(data + record::kStyleType);
        if (styleType != record::kParagraphStyle && styleType != record::kCharacterStyle) continue;
        ReadName(data, nameSize, name);
        // A name that ends at once would give a rule without a selector.
        if (name.empty()) continue;
        if (!normalStyleSeen && nameSize >= 9 && IsNormalStyleName(name)) {
            normalStyleSeen = true;
            continue;
        }
        uint32_t marks = kWritten;
        size_t selectorLength = name.size();
        if (IsAscii(name)) {
            if (HoldsCharacterCssCannotCarry(name)) Fail(FilterResult::InvalidStyleName);
        } else {
            const size_t start = names_.size();
            AppendSelectorText(name.data(), name.size(), converted, names_);
            // The text could not be handed over anyway: its length is 32 bits wide.
            if (names_.size() > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
            convertedEnds_.push_back(uint32_t(names_.size()));
            selectorLength = names_.size() - start;
            marks |= kConvertedName;
        }

        // A parent outside the list names nothing: the style is written in
        // full. One not reduced yet (later in the list, skipped, the style
        // itself) is compared as stored.
        const StyleRecordView stored = ViewStyleRecord(data);
        DroppedAttributes dropped = 0;
        const int parentIndex = stored.parentIndex;
        if (parentIndex >= 2 && size_t(parentIndex) <= entries_.size()) {
            const Entry& parent = entries_[size_t(parentIndex) - 1];
            StyleRecordView parentFields = ViewStyleRecord(records_ + parent.offset);
            ClearDropped(parentFields, parent.state & kAllDroppedAttributes);
            dropped = InheritedAttributes(stored, parentFields);
        }
        entry.state = dropped | marks;
        if (measure == Measure::Yes) {
            const size_t length = DeclarationsLength(ExportStyle(stored, dropped));
            if (length > 0) textSize_ += kLineFrame + selectorLength + length;
        }
    }
}

void StyleExport::Write(TextSink& sink) const {
    // One line at a time, handed to the sink whole; its room grows only for
    // a longer selector than any before.
    std::vector<char> line(kLineFrame + kDeclarationsRoom + 256);
    size_t converted = 0;
    uint32_t convertedStart = 0;
    for (const Entry& entry : entries_) {
        if (!(entry.state & kWritten)) continue;
        const uint8_t* data = records_ + entry.offset;
        std::string_view selector;
        size_t selectorLength = 0;
        if (entry.state & kConvertedName) {
            const uint32_t end = convertedEnds_[converted++];
            selector = std::string_view(names_.data() + convertedStart, end - convertedStart);
            convertedStart = end;
            selectorLength = selector.size();
        } else {
            selectorLength = AsciiNameLength(data);
        }
        const size_t needed = kLineFrame + selectorLength + kDeclarationsRoom;
        if (line.size() < needed) line.resize(needed);
        char* at = line.data();
        *at++ = ' ';
        if (entry.state & kConvertedName) {
            std::memcpy(at, selector.data(), selectorLength);
        } else {
            CopyAsciiSelector(data, selectorLength, at);
        }
        at += selectorLength;
        *at++ = ' ';
        *at++ = '{';
        const ExportStyle style(ViewStyleRecord(data), entry.state & kAllDroppedAttributes);
        const size_t length = FormatDeclarations(style, at);
        if (length == 0) continue;
        at += length;
        std::memcpy(at, "}\r\n", 3);
        at += 3;
        sink.Append(line.data(), size_t(at - line.data()));
        sink.RuleEnded();
    }
}

}  // namespace rv12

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

// What one look at a name's units tells.
struct NameScan {
    size_t length = 0;     // units before the zero unit
    bool ascii = true;     // every ANSI code page, UTF-8 included, holds ASCII as it is
    bool refused = false;  // an ASCII character CSS cannot carry
};

NameScan ScanName(const uint8_t* record, uint16_t nameSize) {
    const uint8_t* at = record + record::kFixedSize;
    const size_t count = nameSize / 2;
    NameScan scan;
    for (; scan.length < count; ++scan.length) {
        const uint16_t unit = ReadU16(at + 2 * scan.length);
        if (unit == 0) break;
        if (unit >= 0x80) {
            scan.ascii = false;
        } else if (record::IsNameCharacterCssCannotCarry(unit)) {
            scan.refused = true;
        }
    }
    return scan;
}

// "[NORMAL]" in any ASCII letter case, for a name of length units.
bool IsNormalStyleName(const uint8_t* record, size_t length) {
    constexpr std::string_view kNormal = "[NORMAL]";
    if (length != kNormal.size()) return false;
    WCHAR units[kNormal.size()];
    for (size_t i = 0; i < kNormal.size(); ++i) units[i] = WCHAR(ReadU16(record + record::kFixedSize + 2 * i));
    return EqualsIgnoringAsciiCase(std::basic_string_view<WCHAR>(units, kNormal.size()), kNormal);
}

// The selector of a name known to be ASCII and not empty, at out, which has
// room for nameSize / 2 bytes; returns its length.
size_t CopyAsciiSelector(const uint8_t* record, uint16_t nameSize, char* out) {
    const uint8_t* at = record + record::kFixedSize;
    const size_t count = nameSize / 2;
    size_t length = 0;
    for (; length < count; ++length) {
        // An ASCII unit's high byte is zero, so the low byte alone tells the end.
        const char c = char(at[2 * length]);
        if (c == 0) break;
        out[length] = c == ' ' ? '_' : c;
    }
    return length;
}

// How many records ahead the walks ask for the records they will read: a
// large document is many times the caches, and a style's parent may lie
// anywhere before it.
constexpr size_t kRecordsAhead = 8;
// How far ahead of the record it checks the first walk asks for bytes.
constexpr size_t kBytesAhead = 2048;
constexpr size_t kCacheLine = 64;

// Asks for the cache lines of a record's fixed part and its name's first
// units. Only a hint: nothing is read.
void PrefetchRecord(const uint8_t* record) {
    constexpr size_t kRead = record::kFixedSize + 16;
    for (size_t at = 0; at < kRead; at += kCacheLine) __builtin_prefetch(record + at);
    __builtin_prefetch(record + kRead - 1);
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
        size_t asked = 0;  // the bytes asked for so far
        while (sequence.Next(span)) {
            const size_t offset = size_t(span.data - records_);
            entries_.push_back({uint32_t(offset), 0});
            const size_t wanted = std::min<size_t>(list.bytes, offset + span.size + kBytesAhead);
            for (; asked < wanted; asked += kCacheLine) __builtin_prefetch(records_ + asked);
        }
    }

    bool normalStyleSeen = false;
    WideString name;  // reused, so its room settles after a few records
    std::string converted;
    for (size_t index = 0; index < entries_.size(); ++index) {
        AskAhead(index, measure == Measure::Yes);
        Entry& entry = entries_[index];
        const uint8_t* data = records_ + entry.offset;
        const uint16_t nameSize = ReadU16(data + record::kNameSize);
        if (nameSize <= 2) continue;
        const uint16_t styleType = ReadU16(data + record::kStyleType);
        if (styleType != record::kParagraphStyle && styleType != record::kCharacterStyle) continue;
        const NameScan scan = ScanName(data, nameSize);
        // A name that ends at once would give a rule without a selector.
        if (scan.length == 0) continue;
        if (!normalStyleSeen && IsNormalStyleName(data, scan.length)) {
            normalStyleSeen = true;
            continue;
        }
        uint32_t marks = kWritten;
        size_t selectorLength = scan.length;
        if (scan.ascii) {
            if (scan.refused) Fail(FilterResult::InvalidStyleName);
        } else {
            ReadName(data, nameSize, name);
            const size_t start = names_.size();
            AppendSelectorText(name.data(), name.size(), converted, names_);
            // The text could not be handed over anyway: its length is 32 bits wide.
            if (names_.size() > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
            convertedEnds_.push_back(uint32_t(names_.size()));
            selectorLength = names_.size() - start;
            marks |= kConvertedName;
        }

        entry.state = marks;
        // A block made at the text's size needs the reductions now; a file
        // gets them as it is written, when the records are at hand anyway.
        if (measure == Measure::Yes) {
            const StyleRecordView stored = ViewStyleRecord(data);
            const DroppedAttributes dropped = Reduction(stored);
            entry.state |= dropped;
            const size_t length = DeclarationsLength(ExportStyle(stored, dropped));
            if (length > 0) textSize_ += kLineFrame + selectorLength + length;
        }
    }
    reduced_ = measure == Measure::Yes;
}

// A parent outside the list names nothing: the style is written in full. One
// not reduced yet (later in the list, skipped, the style itself) is compared
// as stored. Styles are reduced in list order, whichever walk does it.
DroppedAttributes StyleExport::Reduction(const StyleRecordView& stored) const {
    const int parentIndex = stored.parentIndex;
    if (parentIndex < 2 || size_t(parentIndex) > entries_.size()) return 0;
    const Entry& parent = entries_[size_t(parentIndex) - 1];
    StyleRecordView parentFields = ViewStyleRecord(records_ + parent.offset);
    ClearDropped(parentFields, parent.state & kAllDroppedAttributes);
    return InheritedAttributes(stored, parentFields);
}

void StyleExport::AskAhead(size_t index, bool parents) const {
    const size_t count = entries_.size();
    if (index + 2 * kRecordsAhead < count) PrefetchRecord(records_ + entries_[index + 2 * kRecordsAhead].offset);
    // That record was asked for a while ago, so its parent index is at hand.
    if (parents && index + kRecordsAhead < count) {
        const int parentIndex = ReadI16(records_ + entries_[index + kRecordsAhead].offset + record::kParentIndex);
        if (parentIndex >= 2 && size_t(parentIndex) <= count)
            PrefetchRecord(records_ + entries_[size_t(parentIndex) - 1].offset);
    }
}

void StyleExport::Write(TextSink& sink) {
    // One line at a time, handed to the sink whole. line serves where the
    // sink has no room; it grows only for a longer selector than any before.
    std::vector<char> line;
    size_t converted = 0;
    uint32_t convertedStart = 0;
    for (size_t index = 0; index < entries_.size(); ++index) {
        AskAhead(index, !reduced_);
        Entry& entry = entries_[index];
        if (!(entry.state & kWritten)) continue;
        const uint8_t* data = records_ + entry.offset;
        std::string_view selector;
        size_t selectorRoom = 0;
        if (entry.state & kConvertedName) {
            const uint32_t end = convertedEnds_[converted++];
            selector = std::string_view(names_.data() + convertedStart, end - convertedStart);
            convertedStart = end;
            selectorRoom = selector.size();
        } else {
            selectorRoom = ReadU16(data + record::kNameSize) / 2;
        }
        // Straight into the sink where it has the room, else through line.
        const size_t room = kLineFrame + selectorRoom + kDeclarationsRoom;
        char* const start = sink.Room(room);
        if (!start && line.size() < room) line.resize(room);
        char* at = start ? start : line.data();
        *at++ = ' ';
        if (entry.state & kConvertedName) {
            std::memcpy(at, selector.data(), selector.size());
            at += selector.size();
        } else {
            at += CopyAsciiSelector(data, ReadU16(data + record::kNameSize), at);
        }
        *at++ = ' ';
        *at++ = '{';
        const StyleRecordView stored = ViewStyleRecord(data);
        if (!reduced_) entry.state |= Reduction(stored);
        const ExportStyle style(stored, entry.state & kAllDroppedAttributes);
        const size_t length = FormatDeclarations(style, at);
        if (length == 0) continue;
        at += length;
        std::memcpy(at, "}\r\n", 3);
        at += 3;
        if (start) {
            sink.Commit(size_t(at - start));
        } else {
            sink.Append(line.data(), size_t(at - line.data()));
        }
        sink.RuleEnded();
    }
    reduced_ = true;
}

}  // namespace rv12

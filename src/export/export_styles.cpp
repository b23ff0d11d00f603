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
    for (size_t i = 0; i < kNormal.size(); ++i)
        units[i] = WCHAR(ReadU16(record + record::kFixedSize + 2 * i));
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
        // Arithmetic rather than a choice: blanks come at no pattern.
        out[length] = char(c ^ ((c == ' ') * (' ' ^ '_')));
    }
    return length;
}

}  // namespace

// The bytes of one line: " ", the selector, " {", the declarations, "}\r\n".
constexpr size_t kLineFrame = 1 + 2 + 3;

SheetWriter::SheetWriter(const StyleList& list, Measure measure) : walk_(list) {
    Admission admission;
    for (size_t index = 0; index < walk_.Count(); ++index) {
        walk_.AskAhead(index, measure == Measure::Yes);
        RecordWalk::Entry& entry = walk_.At(index);
        const uint8_t* data = walk_.Record(entry);
        size_t selectorLength = 0;
        const uint32_t marks = Admit(data, admission, selectorLength);
        if (marks == 0) continue;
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

uint32_t SheetWriter::Admit(const uint8_t* data, Admission& admission, size_t& selectorLength) {
    const uint16_t nameSize = ReadU16(data + record::kNameSize);
    if (nameSize <= 2) return 0;
    const uint16_t styleType = ReadU16(data + record::kStyleType);
    if (styleType != record::kParagraphStyle && styleType != record::kCharacterStyle) return 0;
    const NameScan scan = ScanName(data, nameSize);
    // A name that ends at once would give a rule without a selector.
    if (scan.length == 0) return 0;
    if (!admission.normalStyleSeen && IsNormalStyleName(data, scan.length)) {
        admission.normalStyleSeen = true;
        return 0;
    }
    selectorLength = scan.length;
    if (scan.ascii) {
        if (scan.refused) Fail(FilterResult::InvalidStyleName);
        return kWritten;
    }
    ReadName(data, nameSize, admission.name);
    const size_t start = names_.size();
    AppendSelectorText(admission.name.data(), admission.name.size(), admission.converted, names_);
    // The text could not be handed over anyway: its length is 32 bits wide.
    if (names_.size() > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
    convertedEnds_.push_back(uint32_t(names_.size()));
    selectorLength = names_.size() - start;
    return kWritten | kConvertedName;
}

// A parent outside the list names nothing: the style is written in full. One
// not reduced yet (later in the list, skipped, the style itself) is compared
// as stored. Styles are reduced in list order, whichever walk does it.
DroppedAttributes SheetWriter::Reduction(const StyleRecordView& stored) const {
    const RecordWalk::Entry* parent = walk_.Parent(stored.parentIndex);
    if (parent == nullptr) return 0;
    StyleRecordView parentFields = ViewStyleRecord(walk_.Record(*parent));
    ClearDropped(parentFields, parent->state & kAllDroppedAttributes);
    return InheritedAttributes(stored, parentFields);
}

void SheetWriter::Write(TextSink& sink) {
    // One line at a time, handed to the sink whole. line serves where the
    // sink has no room; it grows only for a longer selector than any before.
    std::vector<char> line;
    size_t converted = 0;
    uint32_t convertedStart = 0;
    for (size_t index = 0; index < walk_.Count(); ++index) {
        walk_.AskAhead(index, !reduced_);
        RecordWalk::Entry& entry = walk_.At(index);
        if (!(entry.state & kWritten)) continue;
        const uint8_t* data = walk_.Record(entry);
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

// One record per distinct selector name: the name made, the record begun,
// converted and completed.
#include "import/style_block_builder.h"

#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"
#include "platform/code_page.h"

namespace rv12 {

namespace {

// What one look at a selector text tells.
struct TextScan {
    bool refused = false;  // it holds a character CSS cannot carry in a style name
    bool ascii = true;     // ASCII without a zero byte: its own UTF-16 form
};

TextScan ScanText(std::string_view text) {
    TextScan scan;
    for (const char c : text) {
        const uint8_t byte = uint8_t(c);
        if (record::IsNameCharacterCssCannotCarry(byte)) scan.refused = true;
        // A zero byte would end the text early: such a name takes the set of names too.
        if (byte == 0 || byte >= 0x80) scan.ascii = false;
    }
    return scan;
}

}  // namespace

StyleBlockBuilder::StyleBlockBuilder(StyleSheet& sheet)
    : sheet_(sheet), buffer_(block_), converter_(sheet, buffer_, fixed_) {}

void StyleBlockBuilder::SetObserver(ImportObserver* observer) {
    observer_ = observer;
    converter_.SetObserver(observer);
}

void StyleBlockBuilder::ConvertRules() {
    const Span<const Selector> selectors = sheet_.AllSelectors();
    // What the first selector with each text came to: a later one with the
    // same text repeats a name that is refused, or repeats a record.
    firstOutcome_.assign(sheet_.NameCount(), kUnseen);
    size_t namesSeen = 0;
    for (size_t i = 0; i < selectors.size(); ++i) {
        const uint32_t nameNumber = sheet_.NameOf(i);
        if (firstOutcome_[nameNumber] == kUnseen) {
            firstOutcome_[nameNumber] = uint8_t(ConvertSelector(selectors[i], nameNumber));
            if (++namesSeen % kProjectionStep == 0) ProjectBlockSize(namesSeen, firstOutcome_.size());
            continue;
        }
        const uint8_t first = firstOutcome_[nameNumber];
        const auto outcome = SelectorOutcome(first);
        Report(selectors[i],
               outcome == SelectorOutcome::UnwritableName || outcome == SelectorOutcome::NameTooLong
                   ? outcome
                   : SelectorOutcome::Repeated);
    }
}

// The names still to come are taken to make records of the average size so
// far, and a sixteenth more, so that a sheet of even records grows its
// block once or twice and ends with little room unused, which the block
// holds beside the whole sheet at the call's peak; names that make no record
// only make the guess larger.
void StyleBlockBuilder::ProjectBlockSize(size_t namesSeen, size_t names) {
    const size_t made = block_.Fill() + buffer_.BytesUsed();
    const double projected = double(made) / double(namesSeen) * double(names) * 1.0625;
    // After a sixteenth of the names the average has settled.
    block_.ExpectFinalSize(projected < double(SIZE_MAX / 2) ? size_t(projected) : SIZE_MAX / 2,
                           namesSeen >= names / kFirmShare);
}

SelectorOutcome StyleBlockBuilder::ConvertSelector(const Selector& selector, uint32_t nameNumber) {
    const std::string_view name = selector.GetText();
    const TextScan scan = ScanText(name);
    if (scan.refused) {
        Report(selector, SelectorOutcome::UnwritableName);
        return SelectorOutcome::UnwritableName;
    }
    SelectorOutcome outcome = MakeWideName(name, scan.ascii);
    if (outcome == SelectorOutcome::NameTooLong || HasStyleNamed(scan.ascii, outcome)) {
        if (outcome != SelectorOutcome::NameTooLong) outcome = SelectorOutcome::Repeated;
        Report(selector, outcome);
        return outcome;
    }
    Report(selector, outcome);
    BeginRecord();
    converter_.ConvertProperties(nameNumber);
    fixed_.SetU32(record::kRecordSize, uint32_t(buffer_.CurrentRecordBytes()));
    buffer_.OverwriteRecordStart(fixed_.Bytes(), fixed_.Size());
    if (!asciiNamesOnly_) names_.Add(wideName_.data(), wideName_.size());
    if (observer_ != nullptr) observer_->OnRecordFinished(fixed_.Bytes());
    return outcome;
}

bool StyleBlockBuilder::HasStyleNamed(bool asciiText, SelectorOutcome outcome) {
    if (asciiNamesOnly_) {
        if (outcome == SelectorOutcome::Converted && asciiText) return false;
        StartNameSet();
    }
    return names_.Contains(wideName_.data(), wideName_.size());
}

void StyleBlockBuilder::StartNameSet() {
    names_.Reserve(firstOutcome_.size());
    WideString wide;
    for (uint32_t n = 0; n < firstOutcome_.size(); ++n) {
        if (firstOutcome_[n] != uint8_t(SelectorOutcome::Converted)) continue;
        const std::string_view text = sheet_.NameText(n);
        wide.assign(text.begin(), text.end());
        wide.push_back(WCHAR(0));
        names_.Add(wide.data(), wide.size());
    }
    asciiNamesOnly_ = false;
}

SelectorOutcome StyleBlockBuilder::MakeWideName(std::string_view name, bool ascii) {
    // Converted as the zero-terminated text it was read as, so that a lead
    // byte at its end meets the zero as before. ASCII without a zero byte
    // has no lead byte: its bytes are converted where they lie, the zero
    // unit added (the same units, from the same calls).
    bool converted = false;
    if (ascii && !name.empty()) {
        converted = ToWide(name.data(), name.size(), wideName_);
        if (converted) wideName_.push_back(WCHAR(0));
    } else {
        zeroTerminated_.assign(name.data(), name.size());
        converted = ToWide(zeroTerminated_.c_str(), wideName_);
    }
    if (!converted) {
        // Unconvertible text keeps a record, under the empty name.
        wideName_.assign(1, WCHAR(0));
        return SelectorOutcome::NameUnconverted;
    }
    return wideName_.size() - 1 <= kMaxNameUnits ? SelectorOutcome::Converted
                                                 : SelectorOutcome::NameTooLong;
}

void StyleBlockBuilder::BeginRecord() {
    const WCHAR* const units = wideName_.data();
    const size_t count = wideName_.size();
    nameBytes_.resize(count * 2);
    uint8_t* const bytes = nameBytes_.data();
    for (size_t i = 0; i < count; ++i) WriteU16(bytes + 2 * i, uint16_t(units[i]));

    buffer_.BeginRecord();
    fixed_.Reset(uint16_t(nameBytes_.size()));
    // The fixed part is complete only with the record: it is written once, then.
    buffer_.LeaveRoomInRecord(fixed_.Size());
    buffer_.AppendToRecord(bytes, nameBytes_.size());
}

HGLOBAL StyleBlockBuilder::TakeBlock() {
    if (buffer_.RecordCount() != 0) buffer_.FlushRecords(RecordBuffer::Flush::All);
    return block_.Finish(buffer_.RecordCount());
}

}  // namespace rv12

// One record per distinct selector name: the name made, the record begun,
// converted and completed.
#include "import/style_block_builder.h"

#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"
#include "platform/code_page.h"

namespace rv12 {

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
    constexpr uint8_t kUnseen = 0xFF;
    std::vector<uint8_t> firstOutcome(sheet_.NameCount(), kUnseen);
    names_.Reserve(firstOutcome.size());
    for (size_t i = 0; i < selectors.size(); ++i) {
        uint8_t& first = firstOutcome[sheet_.NameOf(i)];
        if (first == kUnseen) {
            first = uint8_t(ConvertSelector(selectors[i]));
            continue;
        }
        const auto outcome = SelectorOutcome(first);
        Report(selectors[i], outcome == SelectorOutcome::UnwritableName || outcome == SelectorOutcome::NameTooLong
                                 ? outcome
                                 : SelectorOutcome::Repeated);
    }
}

SelectorOutcome StyleBlockBuilder::ConvertSelector(const Selector& selector) {
    const std::string_view name = selector.GetText();
    if (name.find_first_of(record::kNameCharactersCssCannotCarry) != std::string_view::npos) {
        Report(selector, SelectorOutcome::UnwritableName);
        return SelectorOutcome::UnwritableName;
    }
    SelectorOutcome outcome = MakeWideName(name);
    if (outcome == SelectorOutcome::NameTooLong || HasStyleNamed()) {
        if (outcome != SelectorOutcome::NameTooLong) outcome = SelectorOutcome::Repeated;
        Report(selector, outcome);
        return outcome;
    }
    Report(selector, outcome);
    BeginRecord();
    converter_.ConvertProperties(name);
    fixed_.SetU32(record::kRecordSize, uint32_t(buffer_.CurrentRecordBytes()));
    buffer_.OverwriteRecordStart(fixed_.Bytes(), fixed_.Size());
    names_.Add(wideName_.data(), wideName_.size());
    if (observer_ != nullptr) observer_->OnRecordFinished(fixed_.Bytes());
    return outcome;
}

SelectorOutcome StyleBlockBuilder::MakeWideName(std::string_view name) {
    // A sheet's texts are followed by a zero byte.
    if (!ToWide(name.data(), wideName_)) {
        // Unconvertible text keeps a record, under the empty name.
        wideName_.assign(1, WCHAR(0));
        return SelectorOutcome::NameUnconverted;
    }
    return wideName_.size() - 1 <= kMaxNameUnits ? SelectorOutcome::Converted : SelectorOutcome::NameTooLong;
}

void StyleBlockBuilder::BeginRecord() {
    nameBytes_.resize(wideName_.size() * 2);
    uint8_t* bytes = nameBytes_.data();
    for (size_t i = 0; i < wideName_.size(); ++i) WriteU16(bytes + 2 * i, uint16_t(wideName_[i]));

    buffer_.BeginRecord();
    fixed_.Reset(uint16_t(nameBytes_.size()));
    buffer_.AppendToRecord(fixed_.Bytes(), fixed_.Size());
    buffer_.AppendToRecord(bytes, nameBytes_.size());
}

HGLOBAL StyleBlockBuilder::TakeBlock() {
    if (buffer_.RecordCount() != 0) buffer_.FlushRecords(RecordBuffer::Flush::All);
    return block_.Finish(buffer_.RecordCount());
}

}  // namespace rv12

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
    size_t selectors = 0;
    for (const StyleRule* rule : sheet_.GetRules()) selectors += rule->GetSelectors().size();
    names_.reserve(selectors);
    for (const StyleRule* rule : sheet_.GetRules()) {
        for (const Selector* selector : rule->GetSelectors()) {
            if (selector != nullptr) ConvertSelector(*selector);
        }
    }
}

void StyleBlockBuilder::ConvertSelector(const Selector& selector) {
    const std::string& name = selector.GetText();
    if (name.find_first_of(record::kNameCharactersCssCannotCarry) != std::string::npos) {
        Report(selector, SelectorOutcome::UnwritableName);
        return;
    }
    const SelectorOutcome outcome = MakeWideName(name);
    if (outcome == SelectorOutcome::NameTooLong || HasStyleNamed()) {
        Report(selector, outcome == SelectorOutcome::NameTooLong ? outcome : SelectorOutcome::Repeated);
        return;
    }
    Report(selector, outcome);
    BeginRecord();
    converter_.ConvertProperties(name);
    fixed_.SetU32(record::kRecordSize, uint32_t(buffer_.CurrentRecordBytes()));
    buffer_.OverwriteRecordStart(fixed_.Bytes(), fixed_.Size());
    names_.insert(wideName_);
    if (observer_ != nullptr) observer_->OnRecordFinished(fixed_.Bytes());
}

SelectorOutcome StyleBlockBuilder::MakeWideName(const std::string& name) {
    if (!ToWide(name.c_str(), wideName_)) {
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

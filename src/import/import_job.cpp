// One import call: the result slot checked, the text normalised, parsed
// and converted, the block handed over.
#include "import/import_job.h"

#include <cstring>

#include "cssom/style_sheet.h"
#include "base/filter_result.h"
#include "import/style_block_builder.h"
#include "parser/css_parser.h"
#include "platform/platform.h"

namespace rv12 {

ImportJob::ImportJob(const void* text, void** slot) : text_(text), slot_(slot) {}

ImportJob::~ImportJob() = default;

void ImportJob::StoreHandle(void* handle) {
    // The host's slot need not be aligned.
    std::memcpy(slot_, &handle, sizeof handle);
}

void ImportJob::PrepareInput() {
    if (slot_ == nullptr || IsBadReadPtr(slot_, sizeof(void*)) || IsBadWritePtr(slot_, sizeof(void*))) {
        Fail(FilterResult::GeneralFailure);
    }
    StoreHandle(nullptr);
    input_.Normalise(text_);
}

void ImportJob::Run() {
    PrepareInput();
    sheet_.reset(new StyleSheet);
    // The text outlives the sheet: its selectors and values are views of
    // the import's own copy, never of the host's memory.
    const std::string_view text(input_.View());
    sheet_->ViewTextsOf(text);
    CssParser parser;
    if (parser.Parse(text.data(), text.size(), *sheet_) != 0) Fail(FilterResult::GeneralFailure);
    if (sheet_->GetRules().empty()) Fail(FilterResult::GeneralFailure);

    builder_.reset(new StyleBlockBuilder(*sheet_));
    builder_->ConvertRules();
    StoreHandle(builder_->TakeBlock());
}

}  // namespace rv12

// One import call: the result slot checked, the text normalised, parsed
// and converted, the block handed over.
#include "filter/import_job.h"

#include <cstring>

#include "base/filter_result.h"
#include "cssom/style_sheet.h"
#include "import/import_sheet.h"
#include "import/style_block_builder.h"
#include "platform/platform.h"

namespace rv12 {

ImportJob::ImportJob(const void* text, void** slot) : text_(text), slot_(slot) {}

ImportJob::~ImportJob() = default;

void ImportJob::StoreHandle(void* handle) {
    // The host's slot need not be aligned.
    std::memcpy(slot_, &handle, sizeof handle);
}

void ImportJob::PrepareInput() {
    // The slot is asked about before the text, so that it fails first.
    if (slot_ == nullptr || !ReadableAndWritable(slot_, sizeof(void*)))
        Fail(FilterResult::GeneralFailure);
    StoreHandle(nullptr);
    input_.Normalise(text_);
}

void ImportJob::Run() {
    PrepareInput();
    // The text outlives the sheet: its selectors and values are views of
    // the import's own copy, never of the host's memory.
    builder_ = ImportSheet(input_.View(), sheet_.Sheet(), ImportObservers());
    StoreHandle(builder_->TakeBlock());
}

}  // namespace rv12

// One export call: the document checked and locked, the output prepared,
// the styles converted and written, the result handed over.
#include "filter/export_job.h"

#include <cstring>

#include "base/filter_result.h"
#include "export/export_styles.h"

namespace rv12 {

// Runs one conversion from a locked document block to a file or memory target, both reached
// through the same sink. The constructor only stores the arguments and picks the target; file_ and
// both outputs are declared before sink_, so they are ready when it is bound. Validation must come
// first in Run, because it locks the block and fills the size and header that the style search
// reads. A failure leaves by exception, and the members' destructors do the cleanup.
ExportJob::ExportJob(HGLOBAL document, HANDLE file, HGLOBAL* outputSlot, const void* hostData,
                     uint32_t* outputLength)
    : document_(document),
      file_(file),
      outputSlot_(outputSlot),
      hostData_(hostData),
      outputLength_(outputLength),
      fileOutput_(file),
      sink_(IsMemoryOutput() ? static_cast<OutputTarget&>(memoryOutput_) : fileOutput_) {}

ExportJob::~ExportJob() = default;

void ExportJob::Run() {
    ValidateInput();
    const StyleList list =
        FindStyleList(static_cast<const uint8_t*>(documentLock_.Get()), documentSize_, header_);
    SheetWriter styles(list, IsMemoryOutput() ? SheetWriter::Measure::Yes : SheetWriter::Measure::No);
    // The block is made as large as the text at once, so it is never moved
    // or copied while the text grows.
    if (IsMemoryOutput()) memoryOutput_.Reserve(styles.TextSize());
    styles.Write(sink_);
    sink_.Flush();
    HandOver();
}

void ExportJob::ValidateInput() {
    CheckDocument();
    // Unreadable host data counts as none given and does not fail the export.
    if (hostData_ && IsBadReadPtr(hostData_, kHostDataSize)) hostData_ = nullptr;
    PrepareOutput();
}

void ExportJob::CheckDocument() {
    if (!document_) Fail(FilterResult::InvalidInput);
    documentSize_ = GlobalSize(document_);
    // A block of exactly the header's size is refused too, and the check comes before the header
    // is read from it.
    if (documentSize_ <= kDocumentHeaderSize) Fail(FilterResult::InvalidInput);
    const auto* block = static_cast<const uint8_t*>(documentLock_.Lock(document_));
    if (!block) Fail(FilterResult::InvalidInput);
    header_ = ReadDocumentHeader(block);
    const FilterResult verdict = CheckDocumentHeader(header_);
    if (verdict != FilterResult::Success) Fail(verdict);
}

void ExportJob::PrepareOutput() {
    if (!IsMemoryOutput()) {
        // This cuts the host's file, so it runs after the document checks: a rejected document
        // leaves the file's content as it was.
        fileOutput_.Prepare();
        return;
    }
    if (outputSlot_ && IsBadWritePtr(outputSlot_, sizeof(HGLOBAL))) outputSlot_ = nullptr;
    if (!outputSlot_) Fail(FilterResult::OutputError);
    memoryOutput_.Prepare();
}

void ExportJob::HandOver() {
    if (IsMemoryOutput()) {
        // Release can still throw while trimming the block, so it comes before either host slot is
        // written.
        const HGLOBAL block = memoryOutput_.Release();
        std::memcpy(outputSlot_, &block, sizeof block);
    }
    // A null or unwritable length pointer is skipped and the export still succeeds; the count
    // leaves out the block's closing zero byte.
    if (outputLength_ && !IsBadWritePtr(outputLength_, sizeof(uint32_t))) {
        const uint32_t total = sink_.TotalWritten();
        std::memcpy(outputLength_, &total, sizeof total);
    }
}

}  // namespace rv12

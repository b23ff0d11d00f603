// One RV_Ex_Export call: the host's document in, CSS text out into a file or
// a new memory block. Destroying the job is the teardown, on success and
// failure alike: the document is unlocked and an output block that was not
// handed over is freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter/output_sink.h"
#include "hostformat/document_block.h"
#include "platform/guards.h"
#include "platform/platform.h"

namespace rv12 {

class ExportJob {
public:
    static constexpr size_t kHostDataSize = 450;

    ExportJob(HGLOBAL document, HANDLE file, HGLOBAL* outputSlot, const void* hostData,
              uint32_t* outputLength);
    ~ExportJob();
    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;

    // Throws FilterError with the failure's code; nothing reaches the host's
    // slots then. On success the block (memory output) and the length are
    // handed over.
    void Run();

private:
    // The document checks, the host data check, then the output preparation.
    void ValidateInput();
    void CheckDocument();
    void PrepareOutput();
    void HandOver();
    bool IsMemoryOutput() const { return file_ == INVALID_HANDLE_VALUE; }

    HGLOBAL document_;
    HANDLE file_;
    HGLOBAL* outputSlot_;  // the host's slot need not be aligned
    const void* hostData_;
    uint32_t* outputLength_;

    DocumentHeader header_;
    size_t documentSize_ = 0;

    // Declared in the reverse order of teardown.
    MemoryOutput memoryOutput_;  // frees a block that was not handed over
    FileOutput fileOutput_;
    OutputSink sink_;
    BlockLock documentLock_;
};

}  // namespace rv12

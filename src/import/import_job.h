// One RV_Ex_Import call: CSS text in, StyleBlock handle out.
#pragma once

#include <cstdint>

namespace rv12 {

class ImportJob {
public:
    ImportJob(uintptr_t a1, uintptr_t a2, const void* text, void** slot, uintptr_t a5, uintptr_t a6);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    // Throws FilterError with the failure code; on success the slot holds the block.
    void RunImport();

private:
    const void* text_;
    void** slot_;
};

}  // namespace rv12

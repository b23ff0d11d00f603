// One RV_Ex_Import call: CSS text in, StyleBlock handle out.
#pragma once

#include <cstdint>
#include <memory>

#include "import/import_text.h"

namespace rv12 {

class StyleSheet;
class StyleBlockBuilder;

class ImportJob {
public:
    ImportJob(uintptr_t a1, uintptr_t a2, const void* text, void** slot, uintptr_t a5, uintptr_t a6);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    // Throws FilterError with the failure code; on success the slot holds the block.
    void RunImport();

private:
    // Checks and clears the result slot, then normalises the text.
    void PrepareInput();
    void StoreHandle(void* handle);

    // The host's arguments; only the text and the slot are used.
    uintptr_t a1_, a2_;
    const void* text_;
    void** slot_;
    uintptr_t a5_, a6_;

    ImportText input_;
    std::unique_ptr<StyleSheet> sheet_;
    // Holds the block until it is handed over; destroyed before the sheet.
    std::unique_ptr<StyleBlockBuilder> builder_;
};

}  // namespace rv12

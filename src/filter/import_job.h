// One RV_Ex_Import call: CSS text in, StyleBlock handle out.
#pragma once

#include <cstdint>

#include "import/import_text.h"
#include "import/kept_sheet_room.h"
#include "import/style_block_builder.h"

namespace rv12 {

class ImportJob {
public:
    // The two arguments of RV_Ex_Import that the import uses; the host's
    // four others carry nothing for it.
    ImportJob(const void* text, void** slot);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    // Throws FilterError with the failure code; on success the slot holds the block.
    void Run();

private:
    // Checks and clears the result slot, then normalises the text.
    void PrepareInput();
    void StoreHandle(void* handle);

    const void* text_;
    void** slot_;

    ImportText input_;
    // A sheet in the room kept for the thread, given back (up to its bound) at the end.
    KeptSheetRoom::Lease sheet_;
    // Holds the block until it is handed over; destroyed before the sheet.
    // A member rather than a heap object: a small call takes no room for it.
    StyleBlockBuilder builder_;
};

}  // namespace rv12

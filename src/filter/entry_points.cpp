// The five exported functions. On Windows the module definition gives them
// their ordinals and undecorated names; elsewhere the version script keeps
// everything else out of the dynamic symbol table.
#include "rv12_css.h"

#include <cstring>
#include <memory>

#include "filter/entry_guard.h"
#include "filter/export_job.h"
#include "filter/filter_info.h"
#include "filter/import_job.h"
#include "platform/platform.h"

extern "C" {

void RV12_CALL GetFilterInfo(void* info) { rv12::FillFilterInfo(info); }

uint16_t RV12_CALL RV_Import(uintptr_t, uintptr_t, uintptr_t) {
    return uint16_t(rv12::FilterResult::NotSupported);
}

uint16_t RV12_CALL RV_Ex_Export(void* doc, void* file, void** outSlot, const void* hostData,
                                uint32_t* outLen) {
    return rv12::RunGuarded([&] {
        // On the heap: the job carries the 8000-byte text buffer, and the
        // host's stack is not ours to spend.
        const auto job = std::make_unique<rv12::ExportJob>(doc, file, outSlot, hostData, outLen);
        job->Run();
    });
}

uint16_t RV12_CALL RV_Export(void* doc, void* file, void** outSlot) {
    return RV_Ex_Export(doc, file, outSlot, nullptr, nullptr);
}

uint16_t RV12_CALL RV_Ex_Import(uintptr_t, uintptr_t, const void* text, void** slot, uintptr_t,
                                uintptr_t) {
    const uint16_t code = rv12::RunGuarded([&] {
        rv12::ImportJob job(text, slot);
        job.Run();
    });
    // A failed import leaves a null handle wherever the slot can be written,
    // however early the failure came.
    if (code != uint16_t(rv12::FilterResult::Success) && slot && !IsBadReadPtr(slot, sizeof(HGLOBAL)) &&
        !IsBadWritePtr(slot, sizeof(HGLOBAL))) {
        const HGLOBAL none = nullptr;
        std::memcpy(slot, &none, sizeof none);
    }
    return code;
}

}  // extern "C"

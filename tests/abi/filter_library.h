// The built library (librv12_css.so, or rv12_css.dll beside the test), loaded
// the way a host loads it: dlopen and dlsym natively; LoadLibraryA and
// GetProcAddress on Windows, by ordinal and by name. Blocks handed to the
// library are made with the memory-block functions it answers to: its own
// exports natively, the system's on Windows.
//
//   const FilterLibrary& lib = FilterLibrary::Get();
//   ASSERT_TRUE(lib.Loaded()) << lib.Error();
//   void* doc = lib.CopyToBlock(bytes);
//   uint16_t code = lib.ByOrdinal().exExport(doc, RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
//
// The library is set by RV12_LIBRARY in the environment, or is the one built
// beside the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rv12_css.h"

namespace rv12::testing {

struct FilterEntries {
    void(RV12_CALL* getFilterInfo)(void*) = nullptr;
    uint16_t(RV12_CALL* import)(uintptr_t, uintptr_t, uintptr_t) = nullptr;
    uint16_t(RV12_CALL* exportDocument)(void*, void*, void**) = nullptr;
    uint16_t(RV12_CALL* exImport)(uintptr_t, uintptr_t, const void*, void**, uintptr_t,
                                  uintptr_t) = nullptr;
    uint16_t(RV12_CALL* exExport)(void*, void*, void**, const void*, uint32_t*) = nullptr;

    bool Complete() const { return getFilterInfo && import && exportDocument && exImport && exExport; }
};

class FilterLibrary {
public:
    // Loaded on first use, kept until the process ends.
    static const FilterLibrary& Get();

    bool Loaded() const { return byName_.Complete() && byOrdinal_.Complete() && memoryComplete_; }
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }

    const FilterEntries& ByName() const { return byName_; }
    // Windows: through the ordinals of the module definition. Natively the
    // same as ByName.
    const FilterEntries& ByOrdinal() const { return byOrdinal_; }

    // Any other name the library would answer to (null when none).
    void* Symbol(const char* name) const;
    // Windows: what an ordinal answers to (null when nothing).
    void* Ordinal(unsigned ordinal) const;

    // A moveable, zero-initialised block holding the bytes.
    void* CopyToBlock(const std::vector<uint8_t>& bytes) const;
    // A GMEM_FIXED block, filled through its handle as hosts do.
    void* CopyToFixedBlock(const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> ReadBlock(void* block) const;
    size_t BlockSize(void* block) const;
    // True when the block was freed.
    bool FreeBlock(void* block) const;

private:
    FilterLibrary();

    void* module_ = nullptr;
    std::string path_;
    std::string error_;
    FilterEntries byName_;
    FilterEntries byOrdinal_;
    bool memoryComplete_ = false;
    void* (*alloc_)(unsigned int, size_t) = nullptr;
    void* (*lock_)(void*) = nullptr;
    int (*unlock_)(void*) = nullptr;
    void* (*free_)(void*) = nullptr;
    size_t (*size_)(void*) = nullptr;
};

}  // namespace rv12::testing

/*
 * Finds the library, resolves its entry points and the memory-block functions, and offers small
 * helpers for making, reading and freeing blocks. The constructor does all the resolving once and
 * records a failure as text instead of throwing, so callers check Loaded() before using an entry
 * or a block helper. The helpers go through function pointers that are set to the system's
 * functions on Windows and to the library's exports elsewhere, which lets the same code serve
 * both.
 */
#include "abi/filter_library.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace rv12::testing {
namespace {

// Copies the pointer's bytes, as a direct cast from an object pointer to a function pointer is
// only conditionally supported in C++. A null address stays null, which the completeness checks
// rely on.
template <typename T>
void Assign(T& target, void* address) {
    static_assert(sizeof(T) == sizeof(void*), "function pointers are pointer sized here");
    std::memcpy(&target, &address, sizeof target);
}

#ifdef _WIN32
// Win32's global memory family, seen through plain function types.
void* SystemAlloc(unsigned int flags, size_t bytes) { return GlobalAlloc(flags, bytes); }
void* SystemLock(void* block) { return GlobalLock(block); }
int SystemUnlock(void* block) { return GlobalUnlock(block); }
void* SystemFree(void* block) { return GlobalFree(block); }
size_t SystemSize(void* block) { return GlobalSize(block); }
#endif

// Written as numbers because the native build has no Windows header to name them.
constexpr unsigned kBlockFlags = 0x0002 | 0x0040;  // moveable, zero-initialised

}  // namespace

const FilterLibrary& FilterLibrary::Get() {
    // A function-local static is initialised once even with several threads, and holding a pointer
    // means no destructor runs at exit.
    static const FilterLibrary* library = new FilterLibrary();  // never unloaded
    return *library;
}

FilterLibrary::FilterLibrary() {
    const char* fromEnvironment = std::getenv("RV12_LIBRARY");
    // A variable that is set but empty counts as unset.
    path_ = fromEnvironment && *fromEnvironment ? fromEnvironment : RV12_LIBRARY_PATH;
#ifdef _WIN32
    module_ = LoadLibraryA(path_.c_str());
    if (!module_) {
        error_ = "LoadLibraryA(" + path_ + ") failed with " + std::to_string(GetLastError());
        return;
    }
    // The order must match the assignments below. A swap would call an entry through the wrong
    // signature.
    const unsigned ordinals[] = {7, 1, 2, 5, 6};
    void* entries[5];
    for (int i = 0; i < 5; ++i) entries[i] = Ordinal(ordinals[i]);
    Assign(byOrdinal_.getFilterInfo, entries[0]);
    Assign(byOrdinal_.import, entries[1]);
    Assign(byOrdinal_.exportDocument, entries[2]);
    Assign(byOrdinal_.exImport, entries[3]);
    Assign(byOrdinal_.exExport, entries[4]);
    alloc_ = SystemAlloc;
    lock_ = SystemLock;
    unlock_ = SystemUnlock;
    free_ = SystemFree;
    size_ = SystemSize;
#else
    // RTLD_NOW makes unresolved functions fail here and not at a later call. RTLD_LOCAL keeps the
    // exports from serving other libraries' lookups.
    module_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
        // dlerror may return null, which must not be appended to a string.
        const char* why = dlerror();
        error_ = "dlopen(" + path_ + "): " + (why ? why : "failed");
        return;
    }
    Assign(alloc_, Symbol("GlobalAlloc"));
    Assign(lock_, Symbol("GlobalLock"));
    Assign(unlock_, Symbol("GlobalUnlock"));
    Assign(free_, Symbol("GlobalFree"));
    Assign(size_, Symbol("GlobalSize"));
#endif
    Assign(byName_.getFilterInfo, Symbol("GetFilterInfo"));
    Assign(byName_.import, Symbol("RV_Import"));
    Assign(byName_.exportDocument, Symbol("RV_Export"));
    Assign(byName_.exImport, Symbol("RV_Ex_Import"));
    Assign(byName_.exExport, Symbol("RV_Ex_Export"));
#ifndef _WIN32
    // Lets Loaded() and callers of ByOrdinal() work without ordinals.
    byOrdinal_ = byName_;
#endif
    memoryComplete_ = alloc_ && lock_ && unlock_ && free_ && size_;
    if (!byName_.Complete() || !byOrdinal_.Complete() || !memoryComplete_)
        error_ = path_ + " lacks some of its entry points";
}

void* FilterLibrary::Symbol(const char* name) const {
    // With dlsym a null handle can mean the default search scope and find symbols of other
    // libraries.
    if (!module_) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
#else
    return dlsym(module_, name);
#endif
}

void* FilterLibrary::Ordinal(unsigned ordinal) const {
#ifdef _WIN32
    if (!module_) return nullptr;
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(module_), MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
#else
    (void)ordinal;
    return nullptr;
#endif
}

void* FilterLibrary::CopyToBlock(const std::vector<uint8_t>& bytes) const {
    void* block = alloc_(kBlockFlags, bytes.size());
    // An empty input returns its block without locking, as there is nothing to copy. The caller
    // owns the result.
    if (!block || bytes.empty()) return block;
    void* data = lock_(block);
    if (!data) {
        // The caller gets null and could not free the block itself.
        free_(block);
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    unlock_(block);
    return block;
}

void* FilterLibrary::CopyToFixedBlock(const std::vector<uint8_t>& bytes) const {
    void* block = alloc_(0, bytes.size());  // GMEM_FIXED: the handle is the memory
    if (block && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

std::vector<uint8_t> FilterLibrary::ReadBlock(void* block) const {
    std::vector<uint8_t> bytes;
    const size_t size = size_(block);
    // An empty block and one that cannot be locked both give an empty vector.
    const void* data = size ? lock_(block) : nullptr;
    if (!data) return bytes;
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.assign(begin, begin + size);
    unlock_(block);
    return bytes;
}

size_t FilterLibrary::BlockSize(void* block) const { return size_(block); }

// GlobalFree returns null on success and the handle on failure.
bool FilterLibrary::FreeBlock(void* block) const { return free_(block) == nullptr; }

}  // namespace rv12::testing

// The pointer probes of the WebAssembly build (platform_posix.cpp): bounds
// checks against the size of the module's memory. Run under node; exits
// with the number of failed checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAIL %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    const uintptr_t end = uintptr_t(__builtin_wasm_memory_size(0)) * 65536;
    char* heap = static_cast<char*>(std::malloc(64));
    std::memset(heap, 'x', 64);
    const auto at = [](uintptr_t address) { return reinterpret_cast<char*>(address); };

    struct Range {
        const char* what;
        char* start;
        UINT_PTR bytes;
        bool bad;
    } ranges[] = {
        {"null", nullptr, 1, true},
        {"a heap block", heap, 64, false},
        {"nothing at a heap block", heap, 0, false},
        {"the memory's last byte", at(end - 1), 1, false},
        {"one byte past the memory's end", at(end - 1), 2, true},
        {"the memory's end itself", at(end), 1, true},
        {"a length that wraps around", heap, ~UINT_PTR(0), true},
        {"the lowest addresses, inside the memory", at(8), 8, false},
    };
    for (const Range& r : ranges) {
        Check(IsBadReadPtr(r.start, r.bytes) == (r.bad ? TRUE : FALSE), r.what);
        Check(IsBadWritePtr(r.start, r.bytes) == (r.bad ? TRUE : FALSE), r.what);
    }

    // A string is readable up to its zero, or for as many bytes as asked.
    heap[63] = '\0';
    Check(IsBadStringPtrA(heap, ~UINT_PTR(0)) == FALSE, "a string ending in the heap");
    Check(IsBadStringPtrA(nullptr, 4) == TRUE, "a null string");
    char* last = at(end - 4);
    std::memset(last, 'y', 4);
    Check(IsBadStringPtrA(last, 4) == FALSE, "four bytes asked, four there");
    Check(IsBadStringPtrA(last, 5) == TRUE, "no zero before the memory's end");
    Check(IsBadStringPtrA(last, ~UINT_PTR(0)) == TRUE, "no zero at all");
    Check(IsBadStringPtrA(at(end), 0) == FALSE, "nothing asked past the end");
    Check(IsBadStringPtrA(at(end), 1) == TRUE, "one byte past the end");
    last[2] = '\0';
    Check(IsBadStringPtrA(last, ~UINT_PTR(0)) == FALSE, "a zero just before the memory's end");

    std::free(heap);
    if (failures == 0) std::printf("all probes answer as the memory's bounds say\n");
    return failures;
}

// Export of arbitrary bytes as a host document block through RV_Ex_Export,
// into a memory block and into a file; both must give the same code and
// the same text. Text that comes out is imported again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "rv12_css.h"
#include "support/style_block_check.h"

namespace {

using rv12::fuzz::Expect;
using rv12::fuzz::Finding;

// Success and the refusals this target accepts from an export; any other code is a finding.
bool Allowed(uint16_t code) { return code == 0 || code == 1 || code == 10 || code == 11; }

// One memory-backed file serves all runs of the process. If it cannot be created, the descriptor
// stays -1 and the file comparison is skipped.
int OutputFile() {
    static const int fd = memfd_create("rv12-export-fuzz", 0);
    return fd;
}

std::string FileText(int fd) {
    const off_t end = lseek(fd, 0, SEEK_CUR);
    std::string text(size_t(end), '\0');
    if (end > 0 && pread(fd, &text[0], text.size(), 0) != ssize_t(end))
        Finding("output file unreadable");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t blocksBefore = rv12::faults::LiveBlocks();
    HGLOBAL doc = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!doc) return 0;
    if (size > 0) {
        void* bytes = GlobalLock(doc);
        std::memcpy(bytes, data, size);
        GlobalUnlock(doc);
    }

    void* const sentinel = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
    void* slot = sentinel;
    uint32_t length = 0xA5A5A5A5;
    const uint16_t code = RV_Ex_Export(doc, RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
    Expect(Allowed(code), "unexpected code " + std::to_string(code));
    std::string text;
    if (code == 0) {
        const std::string fault = rv12::testing::CheckExportBlock(slot, length);
        if (!fault.empty()) Finding("memory output: " + fault);
        const auto* bytes = static_cast<const char*>(GlobalLock(slot));
        text.assign(bytes, length);
        GlobalUnlock(slot);
        Expect(GlobalFree(slot) == nullptr, "output block not freeable");
    } else {
        Expect(slot == sentinel && length == 0xA5A5A5A5, "a failed export wrote to the host's slots");
    }
    Expect(rv12::faults::LiveBlocks() == blocksBefore + 1, "a block left behind");

    const int fd = OutputFile();
    if (fd >= 0 && lseek(fd, 0, SEEK_SET) == 0) {
        uint32_t fileLength = 0xA5A5A5A5;
        const uint16_t fileCode =
            RV_Ex_Export(doc, reinterpret_cast<void*>(intptr_t(fd)), nullptr, nullptr, &fileLength);
        if (fileCode != code)
            Finding("file and memory output: codes " + std::to_string(fileCode) + " and " +
                    std::to_string(code));
        if (code == 0) {
            Expect(fileLength == length, "file and memory output: different lengths");
            Expect(FileText(fd) == text, "file and memory output: different texts");
        }
    }

    // The document block is the host's: never written to.
    const auto* after = static_cast<const uint8_t*>(GlobalLock(doc));
    Expect(size == 0 || std::memcmp(after, data, size) == 0, "the export wrote to the document");
    GlobalUnlock(doc);
    GlobalFree(doc);

    if (!text.empty()) {
        void* imported = nullptr;
        const uint16_t importCode = RV_Ex_Import(0, 0, text.c_str(), &imported, 0, 0);
        Expect(importCode == 0 || importCode == 9,
               "exported text imports with code " + std::to_string(importCode));
        if (imported) {
            const std::string fault = rv12::testing::CheckStyleBlock(imported);
            if (!fault.empty()) Finding("import of the exported text: " + fault);
            GlobalFree(imported);
        }
    }
    Expect(rv12::faults::LiveBlocks() == blocksBefore, "a block left behind");
    return 0;
}

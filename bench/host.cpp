#include "host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostformat/byte_io.h"
#include "hostformat/style_block.h"
#include "rv12_css.h"
#ifdef _WIN32
#include <windows.h>  // the system's GlobalAlloc family
#endif

namespace rv12::bench {

HostBlock::HostBlock(const std::vector<uint8_t>& bytes) : size_(bytes.size()) {
    handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    void* data = handle_ != nullptr ? GlobalLock(handle_) : nullptr;
    if (data == nullptr) {
        std::fprintf(stderr, "cannot allocate a global block of %zu bytes\n", bytes.size());
        std::exit(2);
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(handle_);
}

HostBlock::~HostBlock() { GlobalFree(handle_); }

namespace {

// Reads one 32-bit header field under a lock of its own. A null block, a failed lock or a block
// too short for the field gives 0.
uint32_t HeaderField(void* block, size_t offset) {
    const auto* data = static_cast<const uint8_t*>(block != nullptr ? GlobalLock(block) : nullptr);
    if (data == nullptr) return 0;
    uint32_t value = 0;
    // The whole field has to fit: one at offset 12 needs a block of at least 16 bytes.
    if (GlobalSize(block) >= offset + 4) value = rv12::ReadU32(data + offset);
    GlobalUnlock(block);
    return value;
}

}  // namespace

uint32_t StyleBlockUsedSize(void* block) { return HeaderField(block, rv12::styleblock::kUsedSize); }

uint32_t StyleBlockRecordCount(void* block) {
    return HeaderField(block, rv12::styleblock::kRecordCount);
}

std::vector<uint8_t> ImportToBytes(const std::string& text, const char* what) {
    void* slot = nullptr;
    const uint16_t code = RV_Ex_Import(0, 0, text.c_str(), &slot, 0, 0);
    if (code != 0 || slot == nullptr) {
        std::fprintf(stderr, "import of %s failed with code %u\n", what, code);
        std::exit(2);
    }
    const uint32_t used = StyleBlockUsedSize(slot);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(slot));
    // The length comes from the header's used size and not from GlobalSize, so any spare space at
    // the end of the block is left out.
    std::vector<uint8_t> bytes(data, data + used);
    GlobalUnlock(slot);
    GlobalFree(slot);
    return bytes;
}

std::string ExportToText(const HostBlock& document, const char* what) {
    void* out = nullptr;
    uint32_t length = 0;
    const uint16_t code = RV_Ex_Export(document.Handle(), RV12_MEMORY_OUTPUT, &out, nullptr, &length);
    // Success without a block is treated as a failure too, as there would be nothing to lock
    // below.
    if (code != 0 || out == nullptr) {
        std::fprintf(stderr, "export of %s failed with code %u\n", what, code);
        std::exit(2);
    }
    const auto* data = static_cast<const char*>(GlobalLock(out));
    // The length reported by the export sets the end of the text, so no terminating zero is
    // needed.
    std::string text(data, length);
    GlobalUnlock(out);
    GlobalFree(out);
    return text;
}

}  // namespace rv12::bench

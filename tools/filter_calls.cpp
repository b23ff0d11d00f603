#include "filter_calls.h"

#include <cstring>
#include <new>

#include "tool_error.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "rv12_css.h"
#include "rv12_css_formats.h"

namespace rv12css {
namespace {

// Takes the lowest byte first whatever the machine's byte order or the pointer's alignment: 2C 01
// 00 00 gives 300.
uint32_t U32At(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Holds a block locked for as long as it lives.
class Locked {
public:
    explicit Locked(void* handle) : handle_(handle), data_(GlobalLock(handle)) {}
    ~Locked() {
        if (data_) GlobalUnlock(handle_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    const uint8_t* Data() const { return static_cast<const uint8_t*>(data_); }

private:
    void* handle_;
    void* data_;
};

#ifdef _WIN32
class OutputFile {
public:
    explicit OutputFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE)
            throw ToolError("cannot open for writing (Windows error " +
                            std::to_string(GetLastError()) + ")");
    }
    ~OutputFile() { CloseHandle(handle_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    void* Handle() const { return handle_; }

private:
    HANDLE handle_;
};
#else
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : fd_(open(path.c_str(), O_WRONLY | O_CREAT, 0644)) {
        if (fd_ < 0) throw ToolError(std::string("cannot open for writing: ") + std::strerror(errno));
    }
    ~OutputFile() { close(fd_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A descriptor travels in the handle argument.
    void* Handle() const { return reinterpret_cast<void*>(static_cast<intptr_t>(fd_)); }

private:
    int fd_;
};
#endif

}  // namespace

GlobalBlock::~GlobalBlock() {
    if (handle_) GlobalFree(handle_);
}

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
    if (this != &other) {
        // Overwriting the handle would leak the old block; the test for self-assignment keeps a
        // block from being freed and then kept.
        if (handle_) GlobalFree(handle_);
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

GlobalBlock GlobalBlock::CopyOf(const std::vector<uint8_t>& bytes) {
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
    if (!block.Get()) throw std::bad_alloc();
    // There is nothing to copy from an empty vector, and on Windows a moveable block of size zero
    // cannot be locked.
    if (!bytes.empty()) {
        void* p = GlobalLock(block.Get());
        if (!p) throw std::bad_alloc();
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block.Get());
    }
    return block;
}

size_t GlobalBlock::Size() const { return handle_ ? GlobalSize(handle_) : 0; }

std::vector<uint8_t> GlobalBlock::Read(size_t bytes) const {
    if (bytes > Size()) throw ToolError("the filter's block is smaller than its contents claim");
    if (bytes == 0) return {};
    Locked locked(handle_);
    if (!locked.Data()) throw ToolError("the filter's block cannot be locked");
    return std::vector<uint8_t>(locked.Data(), locked.Data() + bytes);
}

uint16_t ImportCss(const std::vector<uint8_t>& text, std::vector<uint8_t>& block) {
    void* slot = nullptr;
    const uint16_t code = RV_Ex_Import(0, 0, text.data(), &slot, 0, 0);
    GlobalBlock result(slot);
    if (code != 0) return code;
    if (result.Size() < RV12_STYLE_BLOCK_HEADER_SIZE) throw ToolError("the filter's style block has no header");
    const std::vector<uint8_t> header = result.Read(RV12_STYLE_BLOCK_HEADER_SIZE);
    const uint32_t used = U32At(header.data() + RV12_STYLE_BLOCK_USED_SIZE);
    if (used < RV12_STYLE_BLOCK_HEADER_SIZE) throw ToolError("the filter's style block has a broken header");
    block = result.Read(used);
    return code;
}

uint16_t ExportToMemory(const std::vector<uint8_t>& document, std::string& css) {
    GlobalBlock doc = GlobalBlock::CopyOf(document);
    void* slot = nullptr;
    uint32_t length = 0;
    const uint16_t code = RV_Ex_Export(doc.Get(), RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
    GlobalBlock text(slot);
    if (code != 0) return code;
    // The text is followed by one zero byte.
    const std::vector<uint8_t> bytes = text.Read(size_t(length) + 1);
    // The length leaves the zero out: for a length of 5, six bytes are read, bytes[5] is checked
    // and css gets five.
    if (bytes[length] != 0) throw ToolError("the filter's text block does not end in a zero byte");
    css.assign(reinterpret_cast<const char*>(bytes.data()), length);
    return code;
}

uint16_t ExportToFile(const std::vector<uint8_t>& document, const std::string& path,
                      uint32_t& length) {
    GlobalBlock doc = GlobalBlock::CopyOf(document);
    OutputFile file(path);
    length = 0;
    return RV_Ex_Export(doc.Get(), file.Handle(), nullptr, nullptr, &length);
}

std::vector<uint8_t> FilterInfo() {
    std::vector<uint8_t> info(RV12_FILTER_INFO_SIZE, 0);
    // The size is stored before the call and in a single byte, so it has to stay below 256.
    info[RV12_FILTER_INFO_FILLED] = uint8_t(RV12_FILTER_INFO_SIZE);
    GetFilterInfo(info.data());
    return info;
}

}  // namespace rv12css

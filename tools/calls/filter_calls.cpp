#include "filter_calls.h"

#include <cstring>
#include <new>

#include "output_file.h"
#include "rv12_css.h"
#include "rv12_css_formats.h"
#include "tool_error.h"
#include "windows_api.h"

namespace rv12css {
namespace {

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

}  // namespace

GlobalBlock::~GlobalBlock() {
    if (handle_) GlobalFree(handle_);
}

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
    if (this != &other) {
        if (handle_) GlobalFree(handle_);
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

GlobalBlock GlobalBlock::CopyOf(const std::vector<uint8_t>& bytes) {
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
    if (!block.Get()) throw std::bad_alloc();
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

ImportedBlock::ImportedBlock(ImportedBlock&& other) noexcept
    : block_(std::move(other.block_)), data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

ImportedBlock& ImportedBlock::operator=(ImportedBlock&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = std::move(other.block_);
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

ImportedBlock::~ImportedBlock() { Release(); }

void ImportedBlock::Release() {
    if (data_) GlobalUnlock(block_.Get());
    data_ = nullptr;
    size_ = 0;
    block_ = GlobalBlock();
}

uint16_t ImportCss(const std::vector<uint8_t>& text, ImportedBlock& block) {
    void* slot = nullptr;
    const uint16_t code = RV_Ex_Import(0, 0, text.data(), &slot, 0, 0);
    GlobalBlock result(slot);
    if (code != 0) return code;
    const size_t size = result.Size();
    if (size < RV12_STYLE_BLOCK_HEADER_SIZE) throw ToolError("the filter's style block has no header");
    // Read where it is: a large block is not copied.
    const void* data = GlobalLock(result.Get());
    if (!data) throw ToolError("the filter's block cannot be locked");
    block.Release();
    block.block_ = std::move(result);
    block.data_ = static_cast<const uint8_t*>(data);
    const uint32_t used = U32At(block.data_ + RV12_STYLE_BLOCK_USED_SIZE);
    if (used < RV12_STYLE_BLOCK_HEADER_SIZE || used > size)
        throw ToolError("the filter's style block has a broken header");
    block.size_ = used;
    return code;
}

uint16_t ExportToMemory(const std::vector<uint8_t>& document, std::string& css) {
    return ExportToMemory(GlobalBlock::CopyOf(document), css);
}

uint16_t ExportToMemory(const GlobalBlock& document, std::string& css) {
    void* slot = nullptr;
    uint32_t length = 0;
    const uint16_t code = RV_Ex_Export(document.Get(), RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
    GlobalBlock text(slot);
    if (code != 0) return code;
    // The text is followed by one zero byte; it is read straight from the
    // block, which for a large sheet is no small copy.
    if (size_t(length) + 1 > text.Size())
        throw ToolError("the filter's block is smaller than its contents claim");
    Locked locked(text.Get());
    if (!locked.Data()) throw ToolError("the filter's block cannot be locked");
    if (locked.Data()[length] != 0)
        throw ToolError("the filter's text block does not end in a zero byte");
    css.assign(reinterpret_cast<const char*>(locked.Data()), length);
    return code;
}

uint16_t ExportToOutput(const std::vector<uint8_t>& document, OutputFile& output, uint32_t& length) {
    length = 0;
    if (void* handle = output.FilterHandle()) {
        GlobalBlock doc = GlobalBlock::CopyOf(document);
        return RV_Ex_Export(doc.Get(), handle, nullptr, nullptr, &length);
    }
    std::string css;
    const uint16_t code = ExportToMemory(document, css);
    if (code == 0) {
        length = uint32_t(css.size());
        output.Write(css);
    }
    return code;
}

std::vector<uint8_t> FilterInfo() {
    std::vector<uint8_t> info(RV12_FILTER_INFO_SIZE, 0);
    info[RV12_FILTER_INFO_FILLED] = uint8_t(RV12_FILTER_INFO_SIZE);
    GetFilterInfo(info.data());
    return info;
}

}  // namespace rv12css

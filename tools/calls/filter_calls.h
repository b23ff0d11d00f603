// The filter as a host sees it: the library's exported calls, and memory
// blocks from the same allocator that the library uses (the shared library's
// own natively, the system's on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rv12css {

// Owns a moveable global memory block and frees it. Move-only.
class GlobalBlock {
public:
    GlobalBlock() = default;
    explicit GlobalBlock(void* handle) : handle_(handle) {}
    ~GlobalBlock();
    GlobalBlock(GlobalBlock&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    GlobalBlock& operator=(GlobalBlock&& other) noexcept;
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    // A moveable, zero-initialised block holding bytes; throws std::bad_alloc.
    static GlobalBlock CopyOf(const std::vector<uint8_t>& bytes);

    void* Get() const { return handle_; }
    // The size the allocator reports (0 for no block).
    size_t Size() const;
    // The first bytes of the block; throws ToolError when it cannot be locked
    // or is smaller than asked.
    std::vector<uint8_t> Read(size_t bytes) const;

private:
    void* handle_ = nullptr;
};

// The style block an import returned, held locked for reading: its used
// part, as its header counts it. Move-only.
class ImportedBlock {
public:
    ImportedBlock() = default;
    ImportedBlock(ImportedBlock&& other) noexcept;
    ImportedBlock& operator=(ImportedBlock&& other) noexcept;
    ~ImportedBlock();
    ImportedBlock(const ImportedBlock&) = delete;
    ImportedBlock& operator=(const ImportedBlock&) = delete;

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    friend uint16_t ImportCss(const std::vector<uint8_t>& text, ImportedBlock& block);
    void Release();

    GlobalBlock block_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// RV_Ex_Import on text that ends in zero bytes (see FilterText). On success
// block holds the style block; throws ToolError for a block whose header
// does not fit it.
uint16_t ImportCss(const std::vector<uint8_t>& text, ImportedBlock& block);

// RV_Ex_Export of a document block into a new memory block.
uint16_t ExportToMemory(const std::vector<uint8_t>& document, std::string& css);
// The same for a document already in a block of the library's allocator.
uint16_t ExportToMemory(const GlobalBlock& document, std::string& css);

// RV_Ex_Export into an output: through the filter's file output into the new
// file when the output has one (as a host does, leaving the cutting to the
// filter), otherwise into memory and then written. length receives the
// length the filter reports. The caller commits the output.
class OutputFile;
uint16_t ExportToOutput(const std::vector<uint8_t>& document, OutputFile& output, uint32_t& length);

// GetFilterInfo into a full 56-byte record.
std::vector<uint8_t> FilterInfo();

}  // namespace rv12css

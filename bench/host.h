// The benchmarks' side of the library's API: they call it the way a host
// does, through librv12_css.so's exported functions, and use its global
// memory functions for every block they hand over or receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rv12::bench {

// A moveable global block that holds a copy of bytes, made with the
// library's GlobalAlloc; freed by the destructor.
class HostBlock {
public:
    explicit HostBlock(const std::vector<uint8_t>& bytes);
    ~HostBlock();
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;
    void* Handle() const { return handle_; }
    size_t Size() const { return size_; }

private:
    void* handle_ = nullptr;
    size_t size_ = 0;
};

// The used size and the record count written in a style block's header
// (its first and fourth fields), or 0.
uint32_t StyleBlockUsedSize(void* block);
uint32_t StyleBlockRecordCount(void* block);

// Imports text; on success returns the block's used bytes, header included.
// Exits with a message when the import fails: a benchmark over a failing
// call would time the failure.
std::vector<uint8_t> ImportToBytes(const std::string& text, const char* what);

// Exports a document into memory; returns the CSS text, exits on failure.
std::string ExportToText(const HostBlock& document, const char* what);

}  // namespace rv12::bench

// The host's DocumentBlock: the 14-byte header, its checks, and the walk to
// the style list. Every offset, count and size is checked against the size
// of the block; a walk that leads outside it is refused with InvalidInput.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/filter_result.h"
#include "rv12_css_formats.h"

namespace rv12 {

constexpr size_t kDocumentHeaderSize = RV12_DOCUMENT_HEADER_SIZE;
constexpr uint16_t kLowestFormatVersion = RV12_LOWEST_FORMAT_VERSION;
constexpr uint16_t kHighestFormatVersion = RV12_HIGHEST_FORMAT_VERSION;

struct DocumentHeader {
    uint16_t formatVersion = 0;
    uint16_t sectionCount = 0;
    uint32_t sectionOffset = 0;
    uint16_t entryCount = 0;
    uint32_t entryOffset = 0;
};

// Reads the first 14 bytes (the caller has checked the size).
DocumentHeader ReadDocumentHeader(const uint8_t* block);

// Success, InvalidInput, or VersionTooNew (version above 1201 wins over
// every other fault).
FilterResult CheckDocumentHeader(const DocumentHeader& header);

// The records of the style list. count 0 means nothing to export.
// records..records+bytes is the part of the block from the first record to
// the block's end, so a reader of records can check each against it.
struct StyleList {
    const uint8_t* records = nullptr;
    size_t bytes = 0;
    uint16_t count = 0;
};

// Throws FilterError{InvalidInput} for a section kind other than 2 or for any
// step that leads outside the block.
StyleList FindStyleList(const uint8_t* block, size_t blockSize, const DocumentHeader& header);

}  // namespace rv12

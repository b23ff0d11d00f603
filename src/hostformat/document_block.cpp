// The document block's header, its checks, and the walk over entries or
// sections to the style list, every step checked against the block's size.
#include "hostformat/document_block.h"

#include "hostformat/byte_io.h"

namespace rv12 {
namespace {

// Header.
constexpr size_t kFormatVersion = RV12_DOCUMENT_FORMAT_VERSION;  // u16
constexpr size_t kSectionCount = RV12_DOCUMENT_SECTION_COUNT;    // u16
constexpr size_t kSectionOffset = RV12_DOCUMENT_SECTION_OFFSET;  // u32
constexpr size_t kEntryCount = RV12_DOCUMENT_ENTRY_COUNT;        // u16
constexpr size_t kEntryOffset = RV12_DOCUMENT_ENTRY_OFFSET;      // u32

// Entry layout: a fixed part, then a variable part of the size stored in it.
constexpr uint64_t kEntryFixedSize = RV12_DOCUMENT_ENTRY_FIXED_SIZE;
constexpr uint64_t kEntryVariableSize = RV12_DOCUMENT_ENTRY_VARIABLE_SIZE;  // u32

// Section layout: n, kind, n name units, a zero unit, L, then L data bytes.
constexpr uint64_t kSectionNameUnits = RV12_SECTION_NAME_UNITS;  // u16
constexpr uint64_t kSectionKind = RV12_SECTION_KIND;             // u16
constexpr uint64_t kSectionName = RV12_SECTION_NAME;
constexpr uint64_t kSectionFixedSize = RV12_SECTION_FIXED_SIZE;  // everything but the name and the data
constexpr uint16_t kAcceptedSectionKind = RV12_SECTION_KIND_ACCEPTED;

// Style list.
constexpr uint64_t kListSize = RV12_STYLE_LIST_SIZE;               // u32
constexpr uint64_t kListHeaderPart = RV12_STYLE_LIST_HEADER_PART;  // u16 h; the header part starts here
constexpr uint64_t kListFirstTable = RV12_STYLE_LIST_FIRST_TABLE;  // u16 a
constexpr uint64_t kListSecondTable = RV12_STYLE_LIST_SECOND_TABLE;  // u16 b
constexpr uint64_t kListStyleCount = RV12_STYLE_LIST_STYLE_COUNT;    // u16
constexpr uint64_t kListFieldsEnd = RV12_STYLE_LIST_FIELDS_END;
constexpr uint32_t kLargestEmptyList = RV12_STYLE_LIST_LARGEST_EMPTY;

// Positions are 64-bit so that no sum of host values can wrap, even where
// size_t is 32 bits; every read is checked against the block's size.
class BlockView {
public:
    BlockView(const uint8_t* block, size_t size) : block_(block), size_(size) {}

    void Require(uint64_t at, uint64_t bytes) const {
        if (at > size_ || bytes > size_ - at) Fail(FilterResult::InvalidInput);
    }
    uint16_t U16(uint64_t at) const {
        Require(at, 2);
        return ReadU16(block_ + at);
    }
    uint32_t U32(uint64_t at) const {
        Require(at, 4);
        return ReadU32(block_ + at);
    }
    const uint8_t* At(uint64_t at) const {
        Require(at, 0);
        return block_ + at;
    }
    size_t Size() const { return size_; }

private:
    const uint8_t* block_;
    size_t size_;
};

// Where the style list starts: after the last entry or the last section.
uint64_t SkipToStyleList(const BlockView& view, const DocumentHeader& header) {
    if (header.entryCount != 0) {
        uint64_t at = header.entryOffset;
        for (uint16_t i = 0; i < header.entryCount; ++i) {
            view.Require(at, kEntryFixedSize);
            at += kEntryFixedSize + view.U32(at + kEntryVariableSize);
        }
        return at;
    }
    uint64_t at = header.sectionOffset;
    for (uint16_t i = 0; i < header.sectionCount; ++i) {
        const uint16_t nameUnits = view.U16(at + kSectionNameUnits);
        if (view.U16(at + kSectionKind) != kAcceptedSectionKind) Fail(FilterResult::InvalidInput);
        const uint64_t dataSize = view.U32(at + kSectionName + 2 * uint64_t(nameUnits) + 2);
        at += kSectionFixedSize + 2 * uint64_t(nameUnits) + dataSize;
    }
    return at;
}

}  // namespace

DocumentHeader ReadDocumentHeader(const uint8_t* block) {
    DocumentHeader header;
    header.formatVersion = ReadU16(block + kFormatVersion);
    header.sectionCount = ReadU16(block + kSectionCount);
    header.sectionOffset = ReadU32(block + kSectionOffset);
    header.entryCount = ReadU16(block + kEntryCount);
    header.entryOffset = ReadU32(block + kEntryOffset);
    return header;
}

FilterResult CheckDocumentHeader(const DocumentHeader& header) {
    if (header.formatVersion > kHighestFormatVersion) return FilterResult::VersionTooNew;
    if (header.formatVersion < kLowestFormatVersion || header.sectionCount == 0 ||
        header.sectionOffset < kDocumentHeaderSize)
        return FilterResult::InvalidInput;
    return FilterResult::Success;
}

StyleList FindStyleList(const uint8_t* block, size_t blockSize, const DocumentHeader& header) {
    const BlockView view(block, blockSize);
    const uint64_t list = SkipToStyleList(view, header);

    StyleList result;
    if (view.U32(list + kListSize) <= kLargestEmptyList) return result;
    view.Require(list, kListFieldsEnd);
    const uint16_t count = view.U16(list + kListStyleCount);
    if (count == 0) return result;

    const uint64_t first = list + kListHeaderPart + view.U16(list + kListHeaderPart) +
                           view.U16(list + kListFirstTable) + view.U16(list + kListSecondTable);
    result.records = view.At(first);
    result.bytes = size_t(view.Size() - first);
    result.count = count;
    return result;
}

}  // namespace rv12

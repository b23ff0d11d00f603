// Host document blocks around a style list, for the programs that make them
// (the tests, the command-line tool, the fuzz seeds, the benchmarks); the
// filter itself only reads documents (document_block.h).
//
//   DocumentShape shape;                       // one section "Text", h = 40
//   std::vector<uint8_t> block = BuildDocumentBlock(shape, records, bytes, count);
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rv12_css_formats.h"

namespace rv12 {

// A section of the section layout: its name, kind (2 is the only one the
// export accepts) and dataSize bytes of data (zeros).
struct SectionShape {
    std::u16string name = u"Text";
    uint16_t kind = RV12_SECTION_KIND_ACCEPTED;
    uint32_t dataSize = 0;
};

enum class DocumentLayout { Sections, Entries };

// Everything of a document but its records.
struct DocumentShape {
    uint16_t formatVersion = 1000;
    DocumentLayout layout = DocumentLayout::Sections;
    std::vector<SectionShape> sections{SectionShape{}};  // section layout
    std::vector<uint32_t> entrySizes{0};                 // entry layout: variable part per entry
    uint16_t headerPartSize = 40;  // h: at least kSmallestHeaderPart, so that it holds the count
    uint16_t firstTableSize = 0;   // a
    uint16_t secondTableSize = 0;  // b

    // Header and list fields as written, in place of the computed ones.
    std::optional<uint16_t> sectionCount;
    std::optional<uint32_t> sectionOffset;
    std::optional<uint16_t> entryCount;
    std::optional<uint32_t> entryOffset;
    std::optional<uint32_t> styleListSize;
    std::optional<uint16_t> styleCount;
};

// The header part reaches the style count at offsets 40 and 41 of the list.
constexpr uint16_t kSmallestHeaderPart = RV12_STYLE_LIST_FIELDS_END - RV12_STYLE_LIST_HEADER_PART;

// Where the parts of a built document start, from the block's start.
struct DocumentOffsets {
    size_t styleList = 0;
    size_t firstRecord = 0;
};

// The whole block: the 14-byte header (pointing at offset 14 for both
// layouts), the sections or entries, the style list's header part and
// tables, then the records: count records back to back in records..+bytes,
// copied as they are. Throws std::invalid_argument for a header part
// smaller than kSmallestHeaderPart, and for a count or size that its field
// cannot hold (more than 65,535 records, sections or entries, a section name
// of more than 65,535 units, a style list of 4 GiB or more).
std::vector<uint8_t> BuildDocumentBlock(const DocumentShape& shape, const uint8_t* records, size_t bytes,
                                        size_t count, DocumentOffsets* offsets = nullptr);

// A count or size for a field of fewer bits; one that does not fit throws
// std::invalid_argument naming it and the limit ("70000 styles, more than a
// document holds (65,535 styles)"), never wraps.
template <typename Field>
Field FittingField(uint64_t value, const char* what, const char* limit) {
    if (value > uint64_t(std::numeric_limits<Field>::max()))
        throw std::invalid_argument(std::to_string(value) + " " + what +
                                    ", more than a document holds (" + limit + ")");
    return Field(value);
}

}  // namespace rv12

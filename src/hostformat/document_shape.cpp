// Document blocks built from their shape and their records' bytes.
#include "hostformat/document_shape.h"

#include <cstring>
#include <stdexcept>

#include "hostformat/byte_io.h"

namespace rv12 {
namespace {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    const size_t at = out.size();
    out.resize(at + 2);
    WriteU16(&out[at], v);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    WriteU32(&out[at], v);
}

}  // namespace

std::vector<uint8_t> BuildDocumentBlock(const DocumentShape& shape, const uint8_t* records, size_t bytes,
                                        size_t count, DocumentOffsets* offsets) {
    if (shape.headerPartSize < kSmallestHeaderPart)
        throw std::invalid_argument("style list header part smaller than 34 bytes");
    const uint16_t styleCount =
        shape.styleCount.value_or(FittingField<uint16_t>(count, "styles", "65,535 styles"));
    std::vector<uint8_t> out;
    const bool entries = shape.layout == DocumentLayout::Entries;

    PutU16(out, shape.formatVersion);
    PutU16(
        out,
        shape.sectionCount.value_or(
            entries ? 1 : FittingField<uint16_t>(shape.sections.size(), "sections", "65,535 sections")));
    PutU32(out, shape.sectionOffset.value_or(uint32_t(RV12_DOCUMENT_HEADER_SIZE)));
    PutU16(out, shape.entryCount.value_or(entries ? FittingField<uint16_t>(shape.entrySizes.size(),
                                                                           "entries", "65,535 entries")
                                                  : 0));
    PutU32(out, shape.entryOffset.value_or(entries ? uint32_t(RV12_DOCUMENT_HEADER_SIZE) : 0));

    if (entries) {
        for (uint32_t variable : shape.entrySizes) {
            const size_t at = out.size();
            out.resize(at + RV12_DOCUMENT_ENTRY_FIXED_SIZE + variable, 0);
            WriteU32(&out[at + RV12_DOCUMENT_ENTRY_VARIABLE_SIZE], variable);
        }
    } else {
        for (const SectionShape& section : shape.sections) {
            PutU16(out, FittingField<uint16_t>(section.name.size(), "units of a section name",
                                               "65,535 units"));
            PutU16(out, section.kind);
            for (char16_t unit : section.name) PutU16(out, uint16_t(unit));
            PutU16(out, 0);
            PutU32(out, section.dataSize);
            out.resize(out.size() + section.dataSize, 0);
        }
    }

    const size_t list = out.size();
    const size_t prefix = RV12_STYLE_LIST_HEADER_PART + size_t(shape.headerPartSize) +
                          shape.firstTableSize + shape.secondTableSize;
    const uint32_t listSize = shape.styleListSize.value_or(FittingField<uint32_t>(
        uint64_t(prefix) + bytes, "bytes of a style list", "4,294,967,295 bytes"));
    out.resize(list + prefix, 0);
    WriteU32(&out[list + RV12_STYLE_LIST_SIZE], listSize);
    WriteU16(&out[list + RV12_STYLE_LIST_HEADER_PART], shape.headerPartSize);
    WriteU16(&out[list + RV12_STYLE_LIST_FIRST_TABLE], shape.firstTableSize);
    WriteU16(&out[list + RV12_STYLE_LIST_SECOND_TABLE], shape.secondTableSize);
    WriteU16(&out[list + RV12_STYLE_LIST_STYLE_COUNT], styleCount);

    const size_t first = out.size();
    out.resize(first + bytes);
    if (bytes != 0) std::memcpy(&out[first], records, bytes);
    if (offsets != nullptr) *offsets = {list, first};
    return out;
}

}  // namespace rv12

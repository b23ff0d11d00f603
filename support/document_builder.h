// Host document blocks and style records made from, and read back into, a
// readable description of styles. For tests, the command-line tool and the
// fuzz seeds; never part of the filter. Bytes only: global memory blocks are
// in global_memory.h.
//
//   DocumentDef doc;
//   doc.styles.push_back(ParagraphStyle("Heading 1").FaceName("Arial").FontHeight(-320));
//   BuiltDocument built = BuildDocument(doc);
//
// A field left unset takes the host's "not set" value: 0, the automatic text
// color, no background, no list. charFlags and paraFlags, unless given, name
// exactly the attributes that were given. Descriptions that cannot be laid
// out (a face name over 32 bytes, a name of more than 32766 units, malformed
// UTF-8) throw std::invalid_argument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/filter_result.h"  // FilterError, which the decoders throw
#include "hostformat/attribute_entry.h"
#include "hostformat/document_shape.h"
#include "hostformat/style_record.h"

namespace rv12::support {

// One AttributeEntry: the five header fields, then payload (4 bytes for an
// entry with a number, 32 for one with a TablePayload). Its size is
// entry::kHeaderSize + payload.size().
struct AttributeEntryDef {
    uint32_t id = 0;
    uint32_t value = 0;
    uint32_t unit = 0;
    uint32_t reserved = 0;
    std::vector<uint8_t> payload;

    static AttributeEntryDef Plain(uint32_t id, uint32_t value, uint32_t unit = 0);
    static AttributeEntryDef WithNumber(uint32_t id, uint32_t value, uint32_t unit, int32_t number);
    static AttributeEntryDef WithTable(uint32_t id,
                                       const std::array<uint8_t, table::kPayloadSize>& payload);
};

// One style record. Fields carry the record's names (its table of fields,
// hostformat/record_fields.h); each setter of the same name (upper camel
// case) sets its field and returns the style for chaining.
struct StyleDef {
    std::string name;  // UTF-8, stored as UTF-16; may hold zero bytes
    uint16_t type = record::kParagraphStyle;
    int16_t parent = 0;  // parentIndex

    std::optional<std::string> faceName;  // ANSI bytes; the wide form widens each byte
#define RV12_SUPPORT_MEMBER(name, Name, type, ...) std::optional<type> name;
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_SUPPORT_MEMBER)
#undef RV12_SUPPORT_MEMBER

    std::optional<uint32_t> charFlags;
    std::optional<uint32_t> paraFlags;

    std::vector<AttributeEntryDef> attributes;

    StyleDef& Name(std::string v) {
        name = std::move(v);
        return *this;
    }
    StyleDef& Type(uint16_t v) {
        type = v;
        return *this;
    }
    StyleDef& Parent(int16_t v) {
        parent = v;
        return *this;
    }
    StyleDef& FaceName(std::string v) {
        faceName = std::move(v);
        return *this;
    }
#define RV12_SUPPORT_SETTER(name, Name, type, ...) \
    StyleDef& Name(type v) {                       \
        name = v;                                  \
        return *this;                              \
    }
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_SUPPORT_SETTER)
#undef RV12_SUPPORT_SETTER
    StyleDef& CharFlags(uint32_t v) {
        charFlags = v;
        return *this;
    }
    StyleDef& ParaFlags(uint32_t v) {
        paraFlags = v;
        return *this;
    }
    StyleDef& Attribute(AttributeEntryDef v) {
        attributes.push_back(std::move(v));
        return *this;
    }
};

StyleDef ParagraphStyle(std::string name);
StyleDef CharacterStyle(std::string name);

// The document around the styles: layout, sections or entries, the style
// list's header part and tables, and fields written in place of the
// computed ones (hostformat's DocumentShape).
using SectionDef = SectionShape;
using rv12::DocumentLayout;

struct DocumentDef : DocumentShape {
    std::vector<StyleDef> styles;
};

struct BuiltDocument {
    std::vector<uint8_t> bytes;
    size_t styleListOffset = 0;
    size_t firstRecordOffset = 0;
    std::vector<size_t> recordOffsets;  // one per style, from the block's start
};

// The whole block: the 14-byte header, the sections or entries, the style list
// and its records. The header points at offset 14 for both layouts.
BuiltDocument BuildDocument(const DocumentDef& doc);

// One record: fixed part, name with its zero unit, attribute entries.
std::vector<uint8_t> BuildStyleRecord(const StyleDef& style);

// A record read back. Its description has every field set (flags included),
// so that BuildStyleRecord of it gives the record again, unused ranges as zeros.
struct DecodedStyle {
    StyleDef definition;
    StyleRecordFields fields;
    std::u16string nameUnits;  // before the zero unit
};

// Records back to back, as the export reads them. Throws
// FilterError{InvalidInput} for a record or entry that does not fit.
std::vector<DecodedStyle> DecodeStyleRecords(const uint8_t* records, size_t bytes, uint32_t count);

// An import's result: 16-byte header (used size, first offset, 100, count),
// then the records. Throws FilterError{InvalidInput} when it does not fit.
std::vector<DecodedStyle> DecodeStyleBlock(const uint8_t* block, size_t size);

// The styles of a whole document block, found the way the export finds them.
// Throws FilterError with the export's code for a block it would refuse.
std::vector<DecodedStyle> DecodeDocumentStyles(const std::vector<uint8_t>& block);

// UTF-8 to UTF-16 (std::invalid_argument for malformed input) and back
// (an unpaired surrogate becomes U+FFFD).
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

// An import's UTF-16 input for an ANSI text of single-byte characters below
// 0x100 (their units equal their bytes): the byte-order mark, the units and a
// zero unit, little-endian, or with every unit's bytes swapped behind 0xFFFE.
std::vector<uint8_t> Utf16Text(const std::string& ansi, bool swapped = false);
// The same for any UTF-16 text.
std::vector<uint8_t> Utf16Text(const std::u16string& text, bool swapped = false);

}  // namespace rv12::support

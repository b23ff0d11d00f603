// Style descriptions to records and documents and back, and the UTF-8 and
// UTF-16 texts of their names.
#include "document_builder.h"

#include <stdexcept>

#include "base/filter_result.h"
#include "hostformat/attribute_entry.h"
#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"
#include "hostformat/style_block.h"
#include "platform/code_page.h"

namespace rv12::support {
namespace {

using namespace record;

// Lays out style descriptions as record bytes and reads such bytes back into descriptions.
// BuildDocument makes each record with BuildStyleRecord, joins them and has BuildDocumentBlock put
// the document around them; BuildStyleRecord works out the sizes first, because the fixed part at
// the front stores them. In the other direction, DecodeStyleBlock and DecodeDocumentStyles only
// locate the records, and DecodeStyleRecords does the reading for both. Names are UTF-8 in
// descriptions and UTF-16 in records, so each direction passes through one of the two converters.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    const size_t at = out.size();
    out.resize(at + 2);
    WriteU16(&out[at], v);
}

// Being given, not being nonzero, sets the bit: Italic(0) stores 0 and still marks italic in
// flags. An unset field leaves flags alone and returns absent.
template <typename T>
T Flagged(const std::optional<T>& field, uint32_t bit, uint32_t& flags, T absent = T(0)) {
    if (!field) return absent;
    flags |= bit;
    return *field;
}

StyleRecordFields FieldsOf(const StyleDef& s, uint16_t nameSize, uint32_t recordSize) {
    StyleRecordFields f;
    f.recordSize = recordSize;
    f.styleType = s.type;
    f.parentIndex = s.parent;
    f.nameSize = nameSize;

    uint32_t charFlags = 0, paraFlags = 0;
    if (s.faceName) {
        if (s.faceName->size() > kFaceNameBytes)
            throw std::invalid_argument("face name longer than 32 bytes: " + *s.faceName);
        charFlags |= cf::FaceName;
        for (size_t i = 0; i < s.faceName->size(); ++i) {
            f.faceName[i] = uint8_t((*s.faceName)[i]);
            f.faceNameWide[i] = f.faceName[i];
        }
    }
#define RV12_SUPPORT_FIELD(name, Name, type, offset, group, flag, unset, ...)                          \
    f.name = Flagged(s.name, flag, FieldGroup::group == FieldGroup::Character ? charFlags : paraFlags, \
                     type(unset));
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_SUPPORT_FIELD)
#undef RV12_SUPPORT_FIELD

    f.charFlags = s.charFlags.value_or(charFlags);
    f.paraFlags = s.paraFlags.value_or(paraFlags);
    return f;
}

StyleDef DescriptionOf(const StyleRecordFields& f, const std::u16string& nameUnits) {
    StyleDef s;
    s.name = Utf16ToUtf8(nameUnits);
    s.type = f.styleType;
    s.parent = f.parentIndex;
    size_t faceLength = 0;
    while (faceLength < kFaceNameBytes && f.faceName[faceLength] != 0) ++faceLength;
    s.faceName = std::string(reinterpret_cast<const char*>(f.faceName.data()), faceLength);
#define RV12_SUPPORT_DESCRIBE(name, ...) s.name = f.name;
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_SUPPORT_DESCRIBE)
#undef RV12_SUPPORT_DESCRIBE
    s.charFlags = f.charFlags;
    s.paraFlags = f.paraFlags;
    return s;
}

}  // namespace

// Leaves payload empty and reserved 0, so the entry is a header alone.
AttributeEntryDef AttributeEntryDef::Plain(uint32_t id, uint32_t value, uint32_t unit) {
    AttributeEntryDef e;
    e.id = id;
    e.value = value;
    e.unit = unit;
    return e;
}

AttributeEntryDef AttributeEntryDef::WithNumber(uint32_t id, uint32_t value, uint32_t unit,
                                                int32_t number) {
    AttributeEntryDef e = Plain(id, value, unit);
    e.payload.resize(entry::kNumberEntrySize - entry::kHeaderSize);
    WriteU32(e.payload.data(), uint32_t(number));
    return e;
}

AttributeEntryDef AttributeEntryDef::WithTable(uint32_t id,
                                               const std::array<uint8_t, table::kPayloadSize>& payload) {
    AttributeEntryDef e = Plain(id, 0);
    e.payload.assign(payload.begin(), payload.end());
    return e;
}

StyleDef ParagraphStyle(std::string name) {
    StyleDef s;
    s.name = std::move(name);
    s.type = kParagraphStyle;
    return s;
}

// The type has to be set here, because a new StyleDef is a paragraph style.
StyleDef CharacterStyle(std::string name) {
    StyleDef s;
    s.name = std::move(name);
    s.type = kCharacterStyle;
    return s;
}

std::vector<uint8_t> BuildStyleRecord(const StyleDef& style) {
    const std::u16string units = Utf8ToUtf16(style.name);
    if (units.size() > kMaxNameUnits)
        throw std::invalid_argument("style name of " + std::to_string(units.size()) +
                                    " UTF-16 units, more than a record holds (32,766)");
    const uint16_t nameSize = uint16_t(2 * (units.size() + 1));
    uint64_t size = kFixedSize + nameSize;
    for (const AttributeEntryDef& e : style.attributes) {
        FittingField<uint32_t>(entry::kHeaderSize + uint64_t(e.payload.size()),
                               "bytes of an attribute entry", "4,294,967,295 bytes");
        size += entry::kHeaderSize + e.payload.size();
    }
    const uint32_t recordSize = FittingField<uint32_t>(size, "bytes of a record", "4,294,967,295 bytes");

    std::vector<uint8_t> out(kFixedSize, 0);
    WriteStyleRecordFields(FieldsOf(style, nameSize, recordSize), out.data());
    for (char16_t unit : units) PutU16(out, uint16_t(unit));
    PutU16(out, 0);
    for (const AttributeEntryDef& e : style.attributes) {
        const size_t at = out.size();
        out.resize(at + entry::kHeaderSize);
        WriteEntryHeader(&out[at], uint32_t(entry::kHeaderSize + e.payload.size()), e.id, e.value,
                         e.unit, e.reserved);
        out.insert(out.end(), e.payload.begin(), e.payload.end());
    }
    return out;
}

BuiltDocument BuildDocument(const DocumentDef& doc) {
    // Refused before any record is made.
    if (!doc.styleCount) FittingField<uint16_t>(doc.styles.size(), "styles", "65,535 styles");
    std::vector<uint8_t> records;
    // Positions within records only. The first record's place in the block is known after
    // BuildDocumentBlock, and is added to each of them at the end.
    std::vector<size_t> recordStarts;
    recordStarts.reserve(doc.styles.size());
    for (const StyleDef& style : doc.styles) {
        const std::vector<uint8_t> record = BuildStyleRecord(style);
        recordStarts.push_back(records.size());
        records.insert(records.end(), record.begin(), record.end());
    }

    BuiltDocument built;
    DocumentOffsets offsets;
    built.bytes = BuildDocumentBlock(doc, records.data(), records.size(), doc.styles.size(), &offsets);
    built.styleListOffset = offsets.styleList;
    built.firstRecordOffset = offsets.firstRecord;
    for (size_t start : recordStarts) built.recordOffsets.push_back(offsets.firstRecord + start);
    return built;
}

std::vector<DecodedStyle> DecodeStyleRecords(const uint8_t* records, size_t bytes, uint32_t count) {
    std::vector<DecodedStyle> styles;
    RecordSequence sequence(records, bytes, count);
    RecordSpan span;
    while (sequence.Next(span)) {
        DecodedStyle decoded;
        decoded.fields = ReadStyleRecordFields(span.data);
        decoded.nameUnits = ReadRecordName(span);
        // The name as stored, up to nameSize, so that zero units inside survive.
        std::u16string stored(span.nameSize / 2, u'\0');
        // Reads every whole unit that nameSize covers, starting right after the fixed part.
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i] = char16_t(ReadU16(span.data + kFixedSize + 2 * i));
        // Drops only the final zero, which BuildStyleRecord adds again: the units A, 0, B, 0
        // become A, 0, B. The empty test comes first because back() needs an element.
        if (!stored.empty() && stored.back() == u'\0') stored.pop_back();
        decoded.definition = DescriptionOf(decoded.fields, stored);

        AttributeEntrySequence entries(span);
        AttributeEntryView entry;
        while (entries.Next(entry)) {
            AttributeEntryDef e = AttributeEntryDef::Plain(entry.id, entry.value, entry.unit);
            // Plain sets reserved to 0, so the stored value is copied separately.
            e.reserved = entry.reserved;
            // The payload is what follows the header, up to the entry's own size.
            e.payload.assign(entry.data + entry::kHeaderSize, entry.data + entry.size);
            decoded.definition.attributes.push_back(std::move(e));
        }
        styles.push_back(std::move(decoded));
    }
    return styles;
}

std::vector<DecodedStyle> DecodeStyleBlock(const uint8_t* block, size_t size) {
    const StyleBlockRecords records = ReadStyleBlock(block, size);
    return DecodeStyleRecords(records.records, records.bytes, records.count);
}

std::vector<DecodedStyle> DecodeDocumentStyles(const std::vector<uint8_t>& block) {
    // Must come before the header is read from the block. A block of exactly the header's size is
    // refused too, as nothing follows the header.
    if (block.size() <= kDocumentHeaderSize) Fail(FilterResult::InvalidInput);
    const DocumentHeader header = ReadDocumentHeader(block.data());
    // The header is checked before FindStyleList uses it to find the list.
    const FilterResult verdict = CheckDocumentHeader(header);
    if (verdict != FilterResult::Success) Fail(verdict);
    const StyleList list = FindStyleList(block.data(), block.size(), header);
    if (list.count == 0) return {};
    return DecodeStyleRecords(list.records, list.bytes, list.count);
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = uint8_t(text[i]);
        uint32_t cp;
        size_t extra;
        if (lead < 0x80) {
            cp = lead;
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            throw std::invalid_argument("malformed UTF-8");
        }
        // Since i is below the size, the subtraction cannot wrap, and the loop below stays within
        // the text.
        if (text.size() - i - 1 < extra) throw std::invalid_argument("truncated UTF-8");
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80) throw std::invalid_argument("malformed UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        // Smallest code point for each count of extra bytes. It refuses overlong forms: C0 80
        // decodes to 0, which is below 0x80.
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw std::invalid_argument("malformed UTF-8");
        // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += extra + 1;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    return rv12::Utf16ToUtf8(text.data(), text.size());
}

std::vector<uint8_t> Utf16Text(const std::string& ansi, bool swapped) {
    std::u16string units;
    units.reserve(ansi.size());
    // Reading as unsigned char keeps bytes from 0x80 up from being sign-extended.
    for (unsigned char c : ansi) units += char16_t(c);
    return Utf16Text(units, swapped);
}

std::vector<uint8_t> Utf16Text(const std::u16string& text, bool swapped) {
    std::vector<uint8_t> bytes;
    // Two bytes per unit, plus two each for the mark and the closing zero.
    bytes.reserve(2 * text.size() + 4);
    auto put = [&](unsigned unit) {
        bytes.push_back(uint8_t(swapped ? unit >> 8 : unit));
        bytes.push_back(uint8_t(swapped ? unit : unit >> 8));
    };
    // The mark goes through the same byte order as the text, so it comes out as FF FE, or FE FF
    // when swapped.
    put(0xFEFF);
    for (char16_t unit : text) put(unit);
    put(0);
    return bytes;
}

}  // namespace rv12::support

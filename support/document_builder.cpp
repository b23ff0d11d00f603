#include "document_builder.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "filter/filter_result.h"
#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"

namespace rv12::support {
namespace {

using namespace record;

constexpr size_t kSectionFixedSize = 10;  // n, kind, zero unit, L
constexpr size_t kEntryFixedSize = 36;
constexpr size_t kEntryVariableSizeOffset = 22;
constexpr uint16_t kSmallestHeaderPart = 34;  // reaches the count at 40..41
constexpr size_t kStyleBlockHeaderSize = 16;
// nameSize is 16 bits and counts the zero unit.
constexpr size_t kLongestName = 32766;

// A count, size or offset the block stores in fewer bits than it has: a value
// that does not fit is refused, never wrapped.
template <typename Field>
Field Fitting(uint64_t value, const char* what, const char* limitText) {
    if (value > uint64_t(std::numeric_limits<Field>::max()))
        throw std::invalid_argument(std::to_string(value) + " " + what + ", more than a document holds (" +
                                    limitText + ")");
    return Field(value);
}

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

    uint32_t charFlags = 0;
    if (s.faceName) {
        if (s.faceName->size() > kFaceNameBytes)
            throw std::invalid_argument("face name longer than 32 bytes: " + *s.faceName);
        charFlags |= cf::FaceName;
        for (size_t i = 0; i < s.faceName->size(); ++i) {
            f.faceName[i] = uint8_t((*s.faceName)[i]);
            f.faceNameWide[i] = f.faceName[i];
        }
    }
    f.fontHeight = Flagged(s.fontHeight, cf::FontHeight, charFlags);
    f.fontWeight = Flagged(s.fontWeight, cf::FontWeight, charFlags);
    f.italic = Flagged(s.italic, cf::Italic, charFlags);
    f.underline = Flagged(s.underline, cf::Underline, charFlags);
    f.strikeOut = Flagged(s.strikeOut, cf::StrikeOut, charFlags);
    f.textColor = Flagged(s.textColor, cf::TextColor, charFlags, kAutoTextColor);
    f.backColor = Flagged(s.backColor, cf::BackColor, charFlags, kNoBackground);

    uint32_t paraFlags = 0;
    f.paraAlign = Flagged(s.paraAlign, pf::ParaAlign, paraFlags);
    f.leftIndent = Flagged(s.leftIndent, pf::LeftIndent, paraFlags);
    f.rightIndent = Flagged(s.rightIndent, pf::RightIndent, paraFlags);
    f.firstLineIndent = Flagged(s.firstLineIndent, pf::FirstLineIndent, paraFlags);
    f.spaceBefore = Flagged(s.spaceBefore, pf::SpaceBefore, paraFlags);
    f.spaceAfter = Flagged(s.spaceAfter, pf::SpaceAfter, paraFlags);
    f.lineSpacing = Flagged(s.lineSpacing, pf::LineSpacing, paraFlags);
    f.frameFlags = Flagged(s.frameFlags, pf::FrameFlags, paraFlags);
    f.frameWidth = Flagged(s.frameWidth, pf::FrameWidth, paraFlags);
    f.framePadding = Flagged(s.framePadding, pf::FramePadding, paraFlags);
    f.listType = Flagged(s.listType, pf::ListType, paraFlags, uint16_t(1));
    f.listParam1 = Flagged(s.listParam1, pf::ListParam1, paraFlags);
    f.listParam2 = Flagged(s.listParam2, pf::ListParam2, paraFlags);
    f.listParam3 = s.listParam3.value_or(0);
    f.listParam4 = Flagged(s.listParam4, pf::ListParam4, paraFlags);
    f.listParam5 = s.listParam5.value_or(0);
    f.listParam6 = Flagged(s.listParam6, pf::ListParam6, paraFlags);
    f.bulletChar = Flagged(s.bulletChar, pf::BulletChar, paraFlags);
    f.listParam7 = Flagged(s.listParam7, pf::ListParam7, paraFlags);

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
    s.fontHeight = f.fontHeight;
    s.fontWeight = f.fontWeight;
    s.italic = f.italic;
    s.underline = f.underline;
    s.strikeOut = f.strikeOut;
    s.textColor = f.textColor;
    s.backColor = f.backColor;
    s.paraAlign = f.paraAlign;
    s.leftIndent = f.leftIndent;
    s.rightIndent = f.rightIndent;
    s.firstLineIndent = f.firstLineIndent;
    s.spaceBefore = f.spaceBefore;
    s.spaceAfter = f.spaceAfter;
    s.lineSpacing = f.lineSpacing;
    s.frameFlags = f.frameFlags;
    s.frameWidth = f.frameWidth;
    s.framePadding = f.framePadding;
    s.listType = f.listType;
    s.listParam1 = f.listParam1;
    s.listParam2 = f.listParam2;
    s.listParam3 = f.listParam3;
    s.listParam4 = f.listParam4;
    s.listParam5 = f.listParam5;
    s.listParam6 = f.listParam6;
    s.bulletChar = f.bulletChar;
    s.listParam7 = f.listParam7;
    s.charFlags = f.charFlags;
    s.paraFlags = f.paraFlags;
    return s;
}

// Appends a code point as UTF-8.
void PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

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
    e.payload.resize(4);
    WriteU32(e.payload.data(), uint32_t(number));
    return e;
}

AttributeEntryDef AttributeEntryDef::WithTable(uint32_t id, const std::array<uint8_t, 32>& table) {
    AttributeEntryDef e = Plain(id, 0);
    e.payload.assign(table.begin(), table.end());
    return e;
}

StyleDef ParagraphStyle(std::string name) {
    StyleDef s;
    s.name = std::move(name);
    s.type = kParagraphStyle;
    return s;
}

StyleDef CharacterStyle(std::string name) {
    StyleDef s;
    s.name = std::move(name);
    s.type = kCharacterStyle;
    return s;
}

std::vector<uint8_t> BuildStyleRecord(const StyleDef& style) {
    const std::u16string units = Utf8ToUtf16(style.name);
    if (units.size() > kLongestName)
        throw std::invalid_argument("style name of " + std::to_string(units.size()) +
                                    " UTF-16 units, more than a record holds (32,766)");
    const uint16_t nameSize = uint16_t(2 * (units.size() + 1));
    uint64_t size = kFixedSize + nameSize;
    for (const AttributeEntryDef& e : style.attributes) {
        Fitting<uint32_t>(kEntryHeaderSize + uint64_t(e.payload.size()), "bytes of an attribute entry",
                          "4,294,967,295 bytes");
        size += kEntryHeaderSize + e.payload.size();
    }
    const uint32_t recordSize = Fitting<uint32_t>(size, "bytes of a record", "4,294,967,295 bytes");

    std::vector<uint8_t> out(kFixedSize, 0);
    WriteStyleRecordFields(FieldsOf(style, nameSize, recordSize), out.data());
    for (char16_t unit : units) PutU16(out, uint16_t(unit));
    PutU16(out, 0);
    for (const AttributeEntryDef& e : style.attributes) {
        PutU32(out, uint32_t(kEntryHeaderSize + e.payload.size()));
        PutU32(out, e.id);
        PutU32(out, e.value);
        PutU32(out, e.unit);
        PutU32(out, e.reserved);
        out.insert(out.end(), e.payload.begin(), e.payload.end());
    }
    return out;
}

BuiltDocument BuildDocument(const DocumentDef& doc) {
    if (doc.headerPartSize < kSmallestHeaderPart)
        throw std::invalid_argument("style list header part smaller than 34 bytes");
    // Checked before any room is made for records.
    const uint16_t styleCount = doc.styleCount.value_or(Fitting<uint16_t>(doc.styles.size(), "styles", "65,535 styles"));
    BuiltDocument built;
    std::vector<uint8_t>& out = built.bytes;
    const bool entries = doc.layout == DocumentLayout::Entries;

    PutU16(out, doc.formatVersion);
    PutU16(out, doc.sectionCount.value_or(
                    entries ? 1 : Fitting<uint16_t>(doc.sections.size(), "sections", "65,535 sections")));
    PutU32(out, doc.sectionOffset.value_or(uint32_t(kDocumentHeaderSize)));
    PutU16(out, doc.entryCount.value_or(
                    entries ? Fitting<uint16_t>(doc.entrySizes.size(), "entries", "65,535 entries") : 0));
    PutU32(out, doc.entryOffset.value_or(entries ? uint32_t(kDocumentHeaderSize) : 0));

    if (entries) {
        for (uint32_t variable : doc.entrySizes) {
            const size_t at = out.size();
            out.resize(at + kEntryFixedSize + variable, 0);
            WriteU32(&out[at + kEntryVariableSizeOffset], variable);
        }
    } else {
        for (const SectionDef& section : doc.sections) {
            PutU16(out, Fitting<uint16_t>(section.name.size(), "units of a section name", "65,535 units"));
            PutU16(out, section.kind);
            for (char16_t unit : section.name) PutU16(out, uint16_t(unit));
            PutU16(out, 0);
            PutU32(out, section.dataSize);
            out.resize(out.size() + section.dataSize, 0);
        }
    }

    std::vector<std::vector<uint8_t>> records;
    records.reserve(doc.styles.size());
    uint64_t recordBytes = 0;
    for (const StyleDef& style : doc.styles) {
        records.push_back(BuildStyleRecord(style));
        recordBytes += records.back().size();
    }

    built.styleListOffset = out.size();
    const size_t prefix = 8 + size_t(doc.headerPartSize) + doc.firstTableSize + doc.secondTableSize;
    const uint32_t listSize =
        doc.styleListSize.value_or(Fitting<uint32_t>(prefix + recordBytes, "bytes of a style list",
                                                     "4,294,967,295 bytes"));
    out.resize(built.styleListOffset + prefix, 0);
    uint8_t* list = &out[built.styleListOffset];
    WriteU32(list + 4, listSize);
    WriteU16(list + 8, doc.headerPartSize);
    WriteU16(list + 36, doc.firstTableSize);
    WriteU16(list + 38, doc.secondTableSize);
    WriteU16(list + 40, styleCount);

    built.firstRecordOffset = out.size();
    out.reserve(out.size() + size_t(recordBytes));
    for (const std::vector<uint8_t>& record : records) {
        built.recordOffsets.push_back(out.size());
        out.insert(out.end(), record.begin(), record.end());
    }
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
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i] = char16_t(ReadU16(span.data + kFixedSize + 2 * i));
        if (!stored.empty() && stored.back() == u'\0') stored.pop_back();
        decoded.definition = DescriptionOf(decoded.fields, stored);

        AttributeEntrySequence entries(span);
        AttributeEntryView entry;
        while (entries.Next(entry)) {
            AttributeEntryDef e = AttributeEntryDef::Plain(entry.id, entry.value, entry.unit);
            e.reserved = entry.reserved;
            e.payload.assign(entry.data + kEntryHeaderSize, entry.data + entry.size);
            decoded.definition.attributes.push_back(std::move(e));
        }
        styles.push_back(std::move(decoded));
    }
    return styles;
}

std::vector<DecodedStyle> DecodeStyleBlock(const uint8_t* block, size_t size) {
    if (!block || size < kStyleBlockHeaderSize) Fail(FilterResult::InvalidInput);
    const uint32_t used = ReadU32(block);
    const uint32_t first = ReadU32(block + 4);
    const uint32_t count = ReadU32(block + 12);
    if (used > size || first > used) Fail(FilterResult::InvalidInput);
    return DecodeStyleRecords(block + first, used - first, count);
}

std::vector<DecodedStyle> DecodeDocumentStyles(const std::vector<uint8_t>& block) {
    if (block.size() <= kDocumentHeaderSize) Fail(FilterResult::InvalidInput);
    const DocumentHeader header = ReadDocumentHeader(block.data());
    const FilterResult verdict = CheckDocumentHeader(header);
    if (verdict != FilterResult::Success) Fail(verdict);
    const StyleList list = FindStyleList(block.data(), block.size(), header);
    if (list.count == 0) return {};
    return DecodeStyleRecords(list.records, list.bytes, list.count);
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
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
        if (text.size() - i - 1 < extra) throw std::invalid_argument("truncated UTF-8");
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80) throw std::invalid_argument("malformed UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw std::invalid_argument("malformed UTF-8");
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
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            PutUtf8(out, 0xFFFD);
        } else {
            PutUtf8(out, unit);
        }
    }
    return out;
}

GlobalMemory::~GlobalMemory() {
    if (handle_) GlobalFree(handle_);
}

GlobalMemory& GlobalMemory::operator=(GlobalMemory&& other) noexcept {
    if (this != &other) {
        if (handle_) GlobalFree(handle_);
        handle_ = other.Release();
    }
    return *this;
}

HGLOBAL GlobalMemory::Release() {
    HGLOBAL handle = handle_;
    handle_ = nullptr;
    return handle;
}

GlobalMemory CopyToGlobalMemory(const std::vector<uint8_t>& bytes) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
    if (!block.Get()) throw std::bad_alloc();
    if (bytes.empty()) return block;
    void* p = GlobalLock(block.Get());
    if (!p) throw std::bad_alloc();
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block.Get());
    return block;
}

std::vector<uint8_t> ReadGlobalMemory(HGLOBAL handle, std::optional<size_t> size) {
    std::vector<uint8_t> bytes;
    if (!handle) return bytes;
    const size_t blockSize = GlobalSize(handle);
    const size_t wanted = size && *size < blockSize ? *size : blockSize;
    if (wanted == 0) return bytes;
    const void* p = GlobalLock(handle);
    if (!p) return bytes;
    const uint8_t* begin = static_cast<const uint8_t*>(p);
    bytes.assign(begin, begin + wanted);
    GlobalUnlock(handle);
    return bytes;
}

std::vector<uint8_t> Utf16Text(const std::string& ansi, bool swapped) {
    std::u16string units;
    units.reserve(ansi.size());
    for (unsigned char c : ansi) units += char16_t(c);
    return Utf16Text(units, swapped);
}

std::vector<uint8_t> Utf16Text(const std::u16string& text, bool swapped) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text.size() + 4);
    auto put = [&](unsigned unit) {
        bytes.push_back(uint8_t(swapped ? unit >> 8 : unit));
        bytes.push_back(uint8_t(swapped ? unit : unit >> 8));
    };
    put(0xFEFF);
    for (char16_t unit : text) put(unit);
    put(0);
    return bytes;
}

}  // namespace rv12::support

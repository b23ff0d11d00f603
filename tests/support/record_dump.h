// Decodes a StyleBlock's bytes into a compact text, one line per record,
// listing only what differs from a fresh record, so expectations stay readable:
//   h1 type=1 text=0xff left=20 cf=0x180 pf=0x36 [margin-left:4=200]
// Entries, by the name of their id: [name:value] (20 bytes),
// [name:value=payload] (24 bytes, unit 3),
// [name:value table b=L,T,R,B p=L,T,R,B bg=.. va=.. f=..] (52 bytes).
// It walks the bytes on its own, apart from hostformat's reader (whose
// offsets it shares), so that structural faults (header, sizes, stray bytes
// in unused ranges) are reported as test failures. Needs nothing but the
// bytes, so tests that drive the built library use it too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "hostformat/attribute_entry.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_block.h"
#include "hostformat/style_record.h"

namespace rv12::testing {

struct BlockHeader {
    uint32_t used = 0, firstRecord = 0, constant = 0, count = 0;
};

struct DecodedBlock {
    BlockHeader header;
    std::vector<std::string> records;       // one dump line per record
    std::vector<std::vector<uint8_t>> raw;  // each record's bytes
    std::string Dump() const;               // lines joined by '\n'
};

namespace dump_detail {

using namespace record;

inline std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(v));
    return text;
}

// long long holds the whole range of int32_t and of uint32_t, so callers pass either without a
// change of sign.
inline std::string Dec(long long v) { return std::to_string(v); }

// Bytes of the fixed part that the dump reads; all others must be zero.
struct Field {
    size_t offset, width;
};
inline constexpr Field kKnown[] = {
    {kRecordSize, 4},      {kStyleType, 2},    {kParentIndex, 2}, {kFontHeight, 2},  {kFontWeight, 2},
    {kItalic, 1},          {kUnderline, 1},    {kStrikeOut, 1},   {kFaceName, 32},   {kFaceNameWide, 64},
    {kTextColor, 4},       {kBackColor, 4},    {kParaAlign, 2},   {kLeftIndent, 2},  {kRightIndent, 2},
    {kFirstLineIndent, 2}, {kSpaceBefore, 2},  {kSpaceAfter, 2},  {kLineSpacing, 2}, {kFrameFlags, 2},
    {kFrameWidth, 2},      {kFramePadding, 2}, {kListType, 2},    {kListParam1, 2},  {kListParam2, 1},
    {kListParam3, 2},      {kListParam4, 2},   {kListParam5, 2},  {kListParam6, 2},  {kBulletChar, 1},
    {kListParam7, 2},      {kNameSize, 2},     {kCharFlags, 4},   {kParaFlags, 4}};

inline std::string Utf16ToText(const uint8_t* bytes, size_t units) {
    std::string text;
    for (size_t i = 0; i < units; ++i) {
        const uint16_t unit = ReadU16(bytes + 2 * i);
        if (unit == 0) break;
        if (unit >= 0x20 && unit < 0x7F) {
            text += char(unit);
        } else {
            char escaped[12];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
            text += escaped;
        }
    }
    return text;
}

inline void Add(std::string& out, const char* key, const std::string& value) {
    out += ' ';
    out += key;
    out += '=';
    out += value;
}

inline std::string DumpEntries(const uint8_t* at, size_t size) {
    std::string out;
    size_t offset = 0;
    while (offset < size) {
        if (size - offset < entry::kHeaderSize) {
            ADD_FAILURE() << "entry header cut off at " << offset;
            return out + " <cut>";
        }
        const uint8_t* e = at + offset;
        const uint32_t entrySize = ReadU32(e + entry::kSize);
        if ((entrySize != entry::kHeaderSize && entrySize != entry::kNumberEntrySize &&
             entrySize != entry::kTableEntrySize) ||
            entrySize > size - offset) {
            ADD_FAILURE() << "bad entry size " << entrySize << " at " << offset;
            return out + " <bad entry>";
        }
        if (ReadU32(e + entry::kReserved) != 0) ADD_FAILURE() << "entry reserved field not 0";
        const uint32_t id = ReadU32(e + entry::kId);
        const char* name = AttributeEntryName(id);
        out += " [" + (name != nullptr ? std::string(name) : Dec(id)) + ":" +
               Dec(ReadU32(e + entry::kValue));
        const uint32_t unit = ReadU32(e + entry::kUnit);
        if (entrySize == entry::kNumberEntrySize) {
            if (unit != entry::kUnitWithNumber) out += " unit=" + Dec(unit);
            out += "=" + Dec(ReadI32(e + entry::kPayload));
        } else if (unit != 0) {
            out += " unit=" + Dec(unit);
        }
        if (entrySize == entry::kTableEntrySize) {
            const TablePayload t = ReadTablePayload(e + entry::kPayload);
            // Border widths and paddings are unsigned, like frameWidth.
            out += " table b=" + Dec(t.borderWidth[kLeft]) + "," + Dec(t.borderWidth[kTop]) + "," +
                   Dec(t.borderWidth[kRight]) + "," + Dec(t.borderWidth[kBottom]) +
                   " p=" + Dec(t.padding[kLeft]) + "," + Dec(t.padding[kTop]) + "," +
                   Dec(t.padding[kRight]) + "," + Dec(t.padding[kBottom]) + " bg=" + Hex(t.background) +
                   " va=" + Dec(t.verticalAlign) + " f=" + Hex(t.flags);
            if (t.reserved != 0) out += " reserved!";
        }
        out += "]";
        offset += entrySize;
    }
    return out;
}

}  // namespace dump_detail

inline std::string DumpRecord(const uint8_t* r, size_t size) {
    using namespace record;
    using namespace dump_detail;
    if (size < kFixedSize) {
        ADD_FAILURE() << "record shorter than its fixed part: " << size;
        return "<short>";
    }
    bool known[kFixedSize] = {};
    for (const Field& f : kKnown)
        for (size_t i = 0; i < f.width; ++i) known[f.offset + i] = true;
    for (size_t i = 0; i < kFixedSize; ++i) {
        if (!known[i] && r[i] != 0) ADD_FAILURE() << "unused byte " << i << " is " << int(r[i]);
    }

    const uint16_t nameSize = ReadU16(r + kNameSize);
    if (ReadU32(r + kRecordSize) != size) ADD_FAILURE() << "recordSize disagrees with the walk";
    if (kFixedSize + nameSize > size) {
        ADD_FAILURE() << "name runs past the record";
        return "<name>";
    }
    if (nameSize < 2 || nameSize % 2 != 0 || ReadU16(r + kFixedSize + nameSize - 2) != 0) {
        ADD_FAILURE() << "name of " << nameSize << " bytes is not zero-terminated UTF-16";
    }
    std::string out = Utf16ToText(r + kFixedSize, nameSize / 2);
    if (out.empty()) out = "\"\"";

    auto i16 = [&](size_t off) { return ReadI16(r + off); };
    auto u16 = [&](size_t off) { return ReadU16(r + off); };
    auto u32 = [&](size_t off) { return ReadU32(r + off); };
    if (u16(kStyleType)) Add(out, "type", Dec(u16(kStyleType)));
    if (i16(kParentIndex)) Add(out, "parent", Dec(i16(kParentIndex)));
    if (i16(kFontHeight)) Add(out, "height", Dec(i16(kFontHeight)));
    if (u16(kFontWeight)) Add(out, "weight", Dec(u16(kFontWeight)));
    if (r[kItalic]) Add(out, "italic", Dec(r[kItalic]));
    if (r[kUnderline]) Add(out, "underline", Dec(r[kUnderline]));
    if (r[kStrikeOut]) Add(out, "strike", Dec(r[kStrikeOut]));
    if (r[kFaceName]) {
        std::string face(reinterpret_cast<const char*>(r + kFaceName), kFaceNameBytes);
        face.resize(face.find('\0') == std::string::npos ? kFaceNameBytes : face.find('\0'));
        Add(out, "face", "'" + face + "'");
    }
    if (u16(kFaceNameWide))
        Add(out, "faceW", "'" + Utf16ToText(r + kFaceNameWide, kFaceNameWideUnits) + "'");
    if (u32(kTextColor)) Add(out, "text", Hex(u32(kTextColor)));
    if (u32(kBackColor) != kNoBackground) Add(out, "back", Hex(u32(kBackColor)));
    if (u16(kParaAlign)) Add(out, "align", Hex(u16(kParaAlign)));
    if (i16(kLeftIndent)) Add(out, "left", Dec(i16(kLeftIndent)));
    if (i16(kRightIndent)) Add(out, "right", Dec(i16(kRightIndent)));
    if (i16(kFirstLineIndent)) Add(out, "first", Dec(i16(kFirstLineIndent)));
    if (i16(kSpaceBefore)) Add(out, "before", Dec(i16(kSpaceBefore)));
    if (i16(kSpaceAfter)) Add(out, "after", Dec(i16(kSpaceAfter)));
    if (u16(kLineSpacing)) Add(out, "spacing", Hex(u16(kLineSpacing)));
    if (u16(kFrameFlags)) Add(out, "frame", Hex(u16(kFrameFlags)));
    if (u16(kFrameWidth)) Add(out, "frameW", Dec(u16(kFrameWidth)));
    if (u16(kFramePadding)) Add(out, "frameP", Dec(u16(kFramePadding)));
    if (u16(kListType)) Add(out, "list", Dec(u16(kListType)));
    if (u16(kListParam1)) Add(out, "lp1", Dec(u16(kListParam1)));
    if (r[kListParam2]) Add(out, "lp2", Dec(r[kListParam2]));
    if (u16(kListParam3)) Add(out, "lp3", Dec(u16(kListParam3)));
    if (u16(kListParam4)) Add(out, "lp4", Dec(u16(kListParam4)));
    if (u16(kListParam5)) Add(out, "lp5", Dec(u16(kListParam5)));
    if (u16(kListParam6)) Add(out, "lp6", Dec(u16(kListParam6)));
    if (r[kBulletChar]) Add(out, "bullet", Dec(r[kBulletChar]));
    if (u16(kListParam7)) Add(out, "lp7", Hex(u16(kListParam7)));
    Add(out, "cf", Hex(u32(kCharFlags)));
    if (u32(kParaFlags)) Add(out, "pf", Hex(u32(kParaFlags)));
    out += DumpEntries(r + kFixedSize + nameSize, size - kFixedSize - nameSize);
    return out;
}

// Reads (and checks) a block's bytes; blockSize is what the memory manager reports.
inline DecodedBlock DecodeBlockBytes(const uint8_t* bytes, size_t blockSize) {
    DecodedBlock decoded;
    if (bytes == nullptr || blockSize < styleblock::kHeaderSize) {
        ADD_FAILURE() << "block cannot be read";
        return decoded;
    }
    BlockHeader& h = decoded.header;
    h = {ReadU32(bytes + styleblock::kUsedSize), ReadU32(bytes + styleblock::kFirstRecord),
         ReadU32(bytes + styleblock::kConstant), ReadU32(bytes + styleblock::kRecordCount)};
    EXPECT_EQ(h.firstRecord, styleblock::kHeaderSize);
    EXPECT_EQ(h.constant, styleblock::kConstantValue);
    EXPECT_LE(h.used, blockSize);
    // The walk starts at the fixed header size, not at the stored firstRecord, so a wrong value
    // there is reported without moving the walk.
    size_t at = styleblock::kHeaderSize;
    for (uint32_t i = 0; i < h.count && at < h.used; ++i) {
        const uint32_t size = ReadU32(bytes + at + record::kRecordSize);
        // The lower bound keeps the walk advancing, and the upper one is taken from what remains
        // of the used size; at is below h.used here, so the subtraction cannot wrap.
        if (size < record::kFixedSize || size > h.used - at) {
            ADD_FAILURE() << "record " << i << " of " << size << " bytes does not fit";
            break;
        }
        decoded.records.push_back(DumpRecord(bytes + at, size));
        // Copies the bytes, so they remain usable after the block is unlocked or freed.
        decoded.raw.emplace_back(bytes + at, bytes + at + size);
        at += size;
    }
    // These two checks catch opposite errors. With a count of 3 but a used size that ends after
    // two records, this one fails; with a count of 1 over two records, the next one does.
    EXPECT_EQ(decoded.records.size(), h.count) << "record count";
    EXPECT_EQ(at, h.used) << "walk does not end at the used size";
    // The block may be larger than its used size, and the surplus must be zero. Only the first
    // stray byte is reported, to keep the failure output short.
    for (size_t i = h.used; i < blockSize; ++i) {
        if (bytes[i] != 0) {
            ADD_FAILURE() << "byte beyond the used size at " << i;
            break;
        }
    }
    return decoded;
}

inline std::string DecodedBlock::Dump() const {
    std::string out;
    for (const std::string& line : records) {
        // The separator goes before each line but the first, so there is no trailing newline and a
        // block without records gives an empty string. This relies on DumpRecord never returning
        // an empty line.
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace rv12::testing

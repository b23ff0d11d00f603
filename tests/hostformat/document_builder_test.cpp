// The document builder lays out host documents with the bytes the format
// gives: the offsets below are the format's own numbers, not the builder's
// constants, so that a wrong constant shows.
#include "document_builder.h"
#include "global_memory.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/filter_result.h"
#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"

namespace rv12 {
namespace {

using namespace support;

// Builds documents and single style records from plain definitions and reads the bytes back, both
// at fixed offsets and through the header reader, the style list walk and the decoders. A
// definition is filled first; BuildDocument then returns the bytes together with the offsets of
// the list and its records, which must agree with sums worked out by hand. What cannot be laid out
// is refused with std::invalid_argument, while a damaged block given to the decoder throws
// FilterError.
TEST(DocumentBuilder, SectionLayoutLeadsToTheStyleList) {
    DocumentDef doc;
    doc.sections = {SectionDef{u"abc", 2, 5}, SectionDef{u"", 2, 0}};
    doc.headerPartSize = 44;
    doc.firstTableSize = 6;
    doc.secondTableSize = 2;
    doc.styles = {ParagraphStyle("A"), CharacterStyle("B")};
    const BuiltDocument built = BuildDocument(doc);
    const std::vector<uint8_t>& b = built.bytes;

    EXPECT_EQ(ReadU16(&b[0]), 1000);
    EXPECT_EQ(ReadU16(&b[2]), 2);
    EXPECT_EQ(ReadU32(&b[4]), 14u);
    EXPECT_EQ(ReadU16(&b[8]), 0);
    // A name of 3 units and 5 data bytes make a 21-byte section; an empty one is 10.
    EXPECT_EQ(built.styleListOffset, 14u + 21 + 10);
    const uint8_t* list = &b[built.styleListOffset];
    EXPECT_EQ(ReadU16(list + 8), 44);
    EXPECT_EQ(ReadU16(list + 36), 6);
    EXPECT_EQ(ReadU16(list + 38), 2);
    EXPECT_EQ(ReadU16(list + 40), 2);
    // The list starts at 45 and its fields and two tables take 8 + 44 + 6 + 2 = 60 bytes, so the
    // first record is at 105.
    EXPECT_EQ(built.firstRecordOffset, built.styleListOffset + 8 + 44 + 6 + 2);
    // The size field counts from the start of the list, its own bytes included, to the end of the
    // document.
    EXPECT_EQ(ReadU32(list + 4), b.size() - built.styleListOffset);
    ASSERT_EQ(built.recordOffsets.size(), 2u);
    // A record without attributes is 274 fixed bytes plus the name and its zero unit at 2 bytes
    // each: 274 + 4 for a one-letter name.
    EXPECT_EQ(built.recordOffsets[1], built.recordOffsets[0] + 278);

    const DocumentHeader header = ReadDocumentHeader(b.data());
    EXPECT_EQ(CheckDocumentHeader(header), FilterResult::Success);
    const StyleList found = FindStyleList(b.data(), b.size(), header);
    EXPECT_EQ(found.records, b.data() + built.firstRecordOffset);
    EXPECT_EQ(found.count, 2);
}

TEST(DocumentBuilder, EntryLayoutLeadsToTheStyleList) {
    DocumentDef doc;
    doc.layout = DocumentLayout::Entries;
    doc.entrySizes = {10, 0};
    doc.styles = {ParagraphStyle("A")};
    const BuiltDocument built = BuildDocument(doc);
    const std::vector<uint8_t>& b = built.bytes;
    EXPECT_EQ(ReadU16(&b[2]), 1);  // never 0, even here
    EXPECT_EQ(ReadU16(&b[8]), 2);
    EXPECT_EQ(ReadU32(&b[10]), 14u);
    EXPECT_EQ(ReadU32(&b[14 + 22]), 10u);
    // An entry is 36 bytes plus its variable part, so entries of 46 and 36 bytes after the 14-byte
    // header put the list at 96.
    EXPECT_EQ(built.styleListOffset, 14u + 36 + 10 + 36);

    const DocumentHeader header = ReadDocumentHeader(b.data());
    const StyleList found = FindStyleList(b.data(), b.size(), header);
    EXPECT_EQ(found.records, b.data() + built.firstRecordOffset);
    EXPECT_EQ(found.count, 1);
}

TEST(DocumentBuilder, NoStylesMakeAListOf48Bytes) {
    const BuiltDocument built = BuildDocument(DocumentDef{});
    // 48 is the largest size at which FindStyleList reports no styles whatever the count says;
    // from 49 on it goes by the count.
    EXPECT_EQ(ReadU32(&built.bytes[built.styleListOffset + 4]), 48u);
    EXPECT_EQ(built.bytes.size(), built.styleListOffset + 48);
}

TEST(DocumentBuilder, DecodedRecordsBuildTheSameBytes) {
    std::array<uint8_t, 32> table{};
    table[0] = 9;
    table[31] = 7;
    DocumentDef doc;
    doc.styles = {ParagraphStyle("H\xC3\xA9"
                                 "ading \xF0\x9F\x98\x80")
                      .FaceName("Arial")
                      .FontHeight(-320)
                      .ListType(5)
                      .ListParam3(0x1234)
                      .CharFlags(0x80000001)
                      .Attribute(AttributeEntryDef::WithNumber(3, 4, 5, -6))
                      .Attribute(AttributeEntryDef::WithTable(8, table)),
                  CharacterStyle(std::string("a\0b", 3)).Parent(1).TextColor(0x123456)};
    const BuiltDocument built = BuildDocument(doc);
    const uint8_t* records = built.bytes.data() + built.firstRecordOffset;
    const size_t bytes = built.bytes.size() - built.firstRecordOffset;
    const std::vector<DecodedStyle> decoded = DecodeStyleRecords(records, bytes, 2);
    ASSERT_EQ(decoded.size(), 2u);

    EXPECT_EQ(decoded[0].nameUnits, u"H\u00e9ading \U0001F600");
    EXPECT_EQ(decoded[0].definition.name, doc.styles[0].name);
    EXPECT_EQ(decoded[0].fields.charFlags, 0x80000001u);
    ASSERT_EQ(decoded[0].definition.attributes.size(), 2u);
    EXPECT_EQ(decoded[0].definition.attributes[1].payload,
              std::vector<uint8_t>(table.begin(), table.end()));
    EXPECT_EQ(decoded[1].nameUnits, u"a");
    EXPECT_EQ(decoded[1].definition.name, std::string("a\0b", 3));

    const std::vector<DecodedStyle> whole = DecodeDocumentStyles(built.bytes);
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[1].fields.textColor, 0x123456u);

    for (size_t i = 0; i < decoded.size(); ++i) {
        const std::vector<uint8_t> again = BuildStyleRecord(decoded[i].definition);
        const size_t at = built.recordOffsets[i];
        const std::vector<uint8_t> original(built.bytes.begin() + at,
                                            built.bytes.begin() + at + again.size());
        EXPECT_EQ(again, original) << "record " << i;
    }
}

TEST(DocumentBuilder, DecodesAStyleBlock) {
    const std::vector<uint8_t> record = BuildStyleRecord(ParagraphStyle("abc"));
    std::vector<uint8_t> block(16);
    // The used size includes the 16-byte header: 16 + 282 = 298, in a block that grows to 308
    // bytes below.
    WriteU32(&block[0], uint32_t(16 + record.size()));
    WriteU32(&block[4], 16);
    WriteU32(&block[8], 100);
    WriteU32(&block[12], 1);
    block.insert(block.end(), record.begin(), record.end());
    block.resize(block.size() + 10, 0);  // a larger block than its used size
    const auto styles = DecodeStyleBlock(block.data(), block.size());
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].definition.name, "abc");
    // Three letters and the zero unit take 8 bytes on top of the fixed 274.
    EXPECT_EQ(styles[0].fields.recordSize, 282u);

    // 309 in a block of 308 bytes: a used size even one byte past the end must be refused.
    WriteU32(&block[0], uint32_t(block.size() + 1));
    EXPECT_THROW(DecodeStyleBlock(block.data(), block.size()), FilterError);
}

TEST(DocumentBuilder, RefusesWhatCannotBeLaidOut) {
    EXPECT_THROW(BuildStyleRecord(ParagraphStyle("x").FaceName(std::string(33, 'f'))),
                 std::invalid_argument);
    EXPECT_THROW(BuildStyleRecord(ParagraphStyle("\xC3")), std::invalid_argument);
    EXPECT_THROW(BuildStyleRecord(ParagraphStyle("\xED\xA0\x80")),
                 std::invalid_argument);  // a surrogate
    DocumentDef doc;
    doc.headerPartSize = 33;
    EXPECT_THROW(BuildDocument(doc), std::invalid_argument);
}

// A count or size the block stores in fewer bits is refused with its limit,
// never wrapped; the largest value that fits still builds.
TEST(DocumentBuilder, RefusesCountsAndSizesTheirFieldsCannotHold) {
    static const struct {
        const char* what;
        void (*fill)(DocumentDef&, size_t);
        size_t largest;
        const char* limit;
    } cases[] = {
        {"styles", [](DocumentDef& d, size_t n) { d.styles.assign(n, ParagraphStyle("s")); }, 65535,
         "(65,535 styles)"},
        {"sections", [](DocumentDef& d, size_t n) { d.sections.assign(n, SectionDef{}); }, 65535,
         "(65,535 sections)"},
        {"entries",
         [](DocumentDef& d, size_t n) {
             d.layout = DocumentLayout::Entries;
             d.entrySizes.assign(n, 0);
         },
         65535, "(65,535 entries)"},
        {"section name", [](DocumentDef& d, size_t n) { d.sections[0].name.assign(n, u'x'); }, 65535,
         "(65,535 units)"},
        {"style name",
         [](DocumentDef& d, size_t n) { d.styles.push_back(ParagraphStyle(std::string(n, 'n'))); },
         32766, "(32,766)"},
    };
    for (const auto& c : cases) {
        DocumentDef fits;
        c.fill(fits, c.largest);
        EXPECT_NO_THROW(BuildDocument(fits)) << c.what;
        DocumentDef over;
        c.fill(over, c.largest + 1);
        try {
            BuildDocument(over);
            ADD_FAILURE() << c.what << ": " << c.largest + 1 << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.limit), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // The style count as written still stands in for the real one.
    DocumentDef counted;
    counted.styles.assign(3, ParagraphStyle("s"));
    counted.styleCount = 70;
    const BuiltDocument built = BuildDocument(counted);
    EXPECT_EQ(ReadU16(&built.bytes[built.styleListOffset + 40]), 70);
}

TEST(DocumentBuilder, GlobalMemoryHoldsACopy) {
    const std::vector<uint8_t> bytes{1, 2, 3, 4, 5};
    GlobalMemory block = CopyToGlobalMemory(bytes);
    ASSERT_NE(block.Get(), nullptr);
    // GlobalSize may report more than was asked for, so the size is only a lower bound and each
    // read below passes its own length.
    EXPECT_GE(GlobalSize(block.Get()), bytes.size());
    EXPECT_EQ(ReadGlobalMemory(block.Get(), bytes.size()), bytes);
    EXPECT_EQ(ReadGlobalMemory(block.Get(), 2), std::vector<uint8_t>({1, 2}));
    GlobalMemory moved = std::move(block);
    // The move empties the source, which leaves one owner to free the block.
    EXPECT_EQ(block.Get(), nullptr);
    EXPECT_EQ(ReadGlobalMemory(moved.Get(), bytes.size()), bytes);
}

}  // namespace
}  // namespace rv12

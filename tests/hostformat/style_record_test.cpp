// The style record's layout, written by the document builder and read back
// from the raw bytes at the offsets the format gives (not through the
// decoder), and the record walk's refusal of records that do not fit.
#include "hostformat/style_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/filter_result.h"
#include "document_builder.h"
#include "hostformat/attribute_entry.h"
#include "hostformat/byte_io.h"

namespace rv12 {
namespace {

using support::AttributeEntryDef;
using support::BuildDocument;
using support::BuildStyleRecord;
using support::CharacterStyle;
using support::DocumentDef;
using support::ParagraphStyle;

// The records of a built document, as the document walk hands them over.
struct Records {
    // Points into the BuiltDocument's buffer and owns nothing, so that document has to outlive
    // this struct.
    const uint8_t* records;
    // Runs from the first record to the end of the document's bytes; it is not the sum of the
    // record sizes.
    size_t bytes;
    uint32_t count;
};

Records RecordsOf(const support::BuiltDocument& built) {
    return {built.bytes.data() + built.firstRecordOffset, built.bytes.size() - built.firstRecordOffset,
            uint32_t(built.recordOffsets.size())};
}

// Folds the walk's exception into a return value, so accepting and refusing are both checked with
// one comparison. The spans are dropped, and an exception of another type is not caught here and
// fails the test.
FilterResult IndexResult(const uint8_t* records, size_t bytes, uint32_t count) {
    try {
        IndexRecords(records, bytes, count);
    } catch (const FilterError& e) {
        return e.result;
    }
    return FilterResult::Success;
}

TEST(StyleRecord, SizesCountNameAndEntries) {
    // The fixed part is 274 bytes and the name is stored as 16-bit units with a terminator: "ab"
    // takes 3 units or 6 bytes, which gives 274 + 6 = 280.
    const auto two = BuildStyleRecord(ParagraphStyle("ab"));
    EXPECT_EQ(two.size(), 280u);
    EXPECT_EQ(ReadU32(&two[record::kRecordSize]), 280u);
    EXPECT_EQ(ReadU16(&two[record::kNameSize]), 6u);

    DocumentDef doc;
    // The first record comes to 274 + 10 for the name + 20 for the plain entry + 24 for the entry
    // with a number, which is 328.
    doc.styles = {ParagraphStyle("abcd")
                      .Attribute(AttributeEntryDef::Plain(7, 1))
                      .Attribute(AttributeEntryDef::WithNumber(8, 2, 1, -5)),
                  CharacterStyle("x")};
    const auto built = BuildDocument(doc);
    const Records list = RecordsOf(built);
    const auto spans = IndexRecords(list.records, list.bytes, list.count);
    // Ends the test on a wrong count, because the lines below index spans[0] and spans[1].
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].size, 328u);
    EXPECT_EQ(spans[0].nameSize, 10u);
    // Records lie back to back without padding, so the second starts right where the first one's
    // size ends.
    EXPECT_EQ(spans[1].data, spans[0].data + 328);
    EXPECT_EQ(ReadRecordName(spans[0]), u"abcd");
    EXPECT_EQ(ReadRecordName(spans[1]), u"x");

    AttributeEntrySequence entries(spans[0]);
    AttributeEntryView entry;
    ASSERT_TRUE(entries.Next(entry));
    EXPECT_EQ(entry.size, 20u);
    EXPECT_EQ(entry.id, 7u);
    ASSERT_TRUE(entries.Next(entry));
    EXPECT_EQ(entry.size, 24u);
    // The 4-byte number follows the 20-byte entry header, hence 24 bytes for this entry and 20 for
    // the plain one.
    EXPECT_EQ(ReadI32(entry.data + 20), -5);
    // The second entry stops exactly at the record's end. That is the normal end of the sequence,
    // so Next returns false instead of throwing.
    EXPECT_FALSE(entries.Next(entry));
}

// Every field lands at its own offset and width, the packed list parameters
// at their odd offsets included; read back from raw bytes, not the decoder.
TEST(StyleRecord, FieldsSitAtTheirOffsets) {
    const auto bytes = BuildStyleRecord(ParagraphStyle("n")
                                            .Parent(3)
                                            .FontHeight(-320)
                                            .FontWeight(700)
                                            .Italic(1)
                                            .Underline(2)
                                            .StrikeOut(3)
                                            .FaceName("Arial")
                                            .TextColor(0x00112233)
                                            .BackColor(0x00445566)
                                            .ParaAlign(0xC001)
                                            .LeftIndent(-360)
                                            .RightIndent(1)
                                            .FirstLineIndent(-2)
                                            .SpaceBefore(3)
                                            .SpaceAfter(4)
                                            .LineSpacing(0x80F0)
                                            .FrameFlags(0x45)
                                            .FrameWidth(20)
                                            .FramePadding(40)
                                            .ListType(3)
                                            .ListParam1(0x0102)
                                            .ListParam2(0x03)
                                            .ListParam3(0x0405)
                                            .ListParam4(0x0607)
                                            .ListParam5(0x0809)
                                            .ListParam6(0x0A0B)
                                            .BulletChar(0x0C)
                                            .ListParam7(0x0D0E));
    struct Field {
        size_t offset;
        int width;
        uint32_t value;
    };
    static const Field kFields[] = {
        {4, 2, 1},         {8, 2, 3},      {10, 2, 0xFEC0},      {18, 2, 700},         {20, 1, 1},
        {21, 1, 2},        {22, 1, 3},     {28, 1, 'A'},         {32, 1, 'l'},         {33, 1, 0},
        {76, 2, 'A'},      {84, 2, 'l'},   {142, 4, 0x00112233}, {146, 4, 0x00445566}, {150, 2, 0xC001},
        {152, 2, 0xFE98},  {154, 2, 1},    {156, 2, 0xFFFE},     {158, 2, 3},          {160, 2, 4},
        {162, 2, 0x80F0},  {164, 2, 0x45}, {166, 2, 20},         {168, 2, 40},         {212, 2, 3},
        {214, 2, 0x0102},  {216, 1, 0x03}, {217, 2, 0x0405},     {219, 2, 0x0607},     {221, 2, 0x0809},
        {223, 2, 0x0A0B},  {225, 1, 0x0C}, {226, 2, 0x0D0E},     {246, 2, 4},          {248, 4, 0x1BF},
        {252, 4, 0xF9BFF}, {274, 2, 'n'},  {276, 2, 0},
    };
    for (const Field& f : kFields) {
        const uint32_t actual = f.width == 1   ? bytes[f.offset]
                                : f.width == 2 ? ReadU16(&bytes[f.offset])
                                               : ReadU32(&bytes[f.offset]);
        EXPECT_EQ(actual, f.value) << "offset " << f.offset;
    }
    // The decoder reads the same places.
    const StyleRecordFields fields = ReadStyleRecordFields(bytes.data());
    EXPECT_EQ(fields.listParam3, 0x0405);
    EXPECT_EQ(fields.listParam6, 0x0A0B);
    EXPECT_EQ(fields.listParam7, 0x0D0E);
    EXPECT_EQ(fields.firstLineIndent, -2);
}

// Patches to the first of two records that make it not fit its block.
TEST(StyleRecord, RecordThatDoesNotFitIsRefused) {
    struct Case {
        const char* what;
        uint32_t recordSize;
        uint16_t nameSize;
    };
    static const Case kCases[] = {
        {"size below fixed part and name", 279, 6}, {"size zero", 0, 6},
        {"size of the fixed part only", 274, 6},    {"name past the record", 280, 0xFFFE},
        {"size past the block", 100000, 6},         {"largest size", 0xFFFFFFFF, 6},
    };
    for (const Case& c : kCases) {
        DocumentDef doc;
        doc.styles = {ParagraphStyle("ab"), ParagraphStyle("cd")};
        auto built = BuildDocument(doc);
        uint8_t* first = &built.bytes[built.firstRecordOffset];
        WriteU32(first + record::kRecordSize, c.recordSize);
        WriteU16(first + record::kNameSize, c.nameSize);
        const Records list = RecordsOf(built);
        EXPECT_EQ(IndexResult(list.records, list.bytes, list.count), FilterResult::InvalidInput)
            << c.what;
    }
}

// Cut short anywhere, the list is refused; each cut is copied to a block of
// exactly that size, so a read past it is a read past the allocation.
TEST(StyleRecord, TruncatedListIsRefusedAtEveryLength) {
    DocumentDef doc;
    doc.styles = {ParagraphStyle("Body").FaceName("Arial"),
                  CharacterStyle("Strong").FontWeight(700).Attribute(AttributeEntryDef::Plain(1, 2))};
    const auto built = BuildDocument(doc);
    const Records full = RecordsOf(built);
    // The whole list must pass first; otherwise the refusals below could come from a bad fixture
    // and prove nothing about the cuts.
    ASSERT_EQ(IndexResult(full.records, full.bytes, full.count), FilterResult::Success);
    // The lengths include 0 and also 284, where the first record (274 + 10) is complete and only
    // the second is missing. The count stays at 2 throughout, so that cut is refused as well.
    for (size_t length = 0; length < full.bytes; ++length) {
        std::vector<uint8_t> cut(full.records, full.records + length);
        ASSERT_EQ(IndexResult(cut.data(), cut.size(), full.count), FilterResult::InvalidInput)
            << "length " << length;
    }
}

TEST(StyleRecord, MoreRecordsCountedThanPresentIsRefused) {
    DocumentDef doc;
    doc.styles = {ParagraphStyle("Body")};
    const auto built = BuildDocument(doc);
    const Records list = RecordsOf(built);
    // The block holds one complete record, so only the count of 2 is wrong. The walk must not stop
    // early and report success when the bytes run out.
    EXPECT_EQ(IndexResult(list.records, list.bytes, 2), FilterResult::InvalidInput);
}

TEST(StyleRecord, AttributeEntryThatDoesNotFitIsRefused) {
    struct Case {
        const char* what;
        uint32_t entrySize;
    };
    // The plain entry is 20 bytes and fills the rest of the record. So 19 is one below the header
    // size, and 25 reaches 5 bytes past the record's end.
    static const Case kCases[] = {
        {"size zero", 0},
        {"size below the header", 19},
        {"size past the record", 25},
    };
    for (const Case& c : kCases) {
        auto bytes = BuildStyleRecord(ParagraphStyle("a").Attribute(AttributeEntryDef::Plain(1, 2)));
        // The name "a" with its terminator takes 4 bytes after the fixed part, so the entry starts
        // there, and its size is its first field.
        WriteU32(&bytes[record::kFixedSize + 4], c.entrySize);
        const RecordSpan span{bytes.data(), uint32_t(bytes.size()), 4};
        // Constructing the sequence is outside EXPECT_THROW: the refusal has to come from Next,
        // when the entry is reached.
        AttributeEntrySequence entries(span);
        AttributeEntryView entry;
        EXPECT_THROW(entries.Next(entry), FilterError) << c.what;
    }
    // Bytes after the name too few for an entry header.
    auto bytes = BuildStyleRecord(ParagraphStyle("a"));
    // Eight bytes are left where an entry header needs 20. This must throw and not pass for the
    // end of the entries.
    bytes.resize(bytes.size() + 8, 0);
    const RecordSpan span{bytes.data(), uint32_t(bytes.size()), 4};
    AttributeEntrySequence entries(span);
    AttributeEntryView entry;
    EXPECT_THROW(entries.Next(entry), FilterError);
}

TEST(StyleRecord, NameEndsAtItsZeroUnitOrItsSize) {
    // The explicit length of 5 keeps the embedded zero; a plain literal would end at "ab" and
    // leave nothing behind the zero to test.
    auto bytes = BuildStyleRecord(ParagraphStyle(std::string("ab\0cd", 5)));
    RecordSpan span{bytes.data(), uint32_t(bytes.size()), ReadU16(&bytes[record::kNameSize])};
    EXPECT_EQ(ReadRecordName(span), u"ab");
    // No zero unit inside nameSize, and an odd size: whole units only.
    bytes = BuildStyleRecord(ParagraphStyle("abc"));
    // Five bytes hold two whole units, "ab", and half of the "c". The half unit is dropped, and
    // the terminator at byte 6 is out of reach.
    span = RecordSpan{bytes.data(), uint32_t(bytes.size()), 5};
    EXPECT_EQ(ReadRecordName(span), u"ab");
}

// The view's face name ends at the first zero byte of its room, whatever
// follows: bytes of 0x01 just above the zero, bytes from 0x80 up, a zero at
// each edge of the eight-byte words the view reads, or no zero at all.
TEST(StyleRecord, FaceNameEndsAtTheFirstZeroByteOfItsRoom) {
    struct Case {
        const char* what;
        std::vector<uint8_t> room;  // the rest of the room holds 0x01 bytes
        size_t length;
    };
    const std::vector<Case> cases = {
        {"empty", {0}, 0},
        {"short, ones after the zero", {'A', 'r', 'i', 'a', 'l', 0}, 5},
        {"high bytes count", {0x80, 0xFF, 0xE9, 0x7F, 0}, 4},
        {"ones before the zero", {0x01, 0x01, 'x', 0}, 3},
        {"zero at byte 7", std::vector<uint8_t>{'a', 'a', 'a', 'a', 'a', 'a', 'a', 0}, 7},
        {"zero at byte 8", std::vector<uint8_t>{'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0}, 8},
        {"zero at byte 31",
         [] {
             std::vector<uint8_t> v(31, 'b');
             v.push_back(0);
             return v;
         }(),
         31},
        {"no zero", std::vector<uint8_t>(record::kFaceNameBytes, 0xC3), record::kFaceNameBytes},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> fixed(record::kFixedSize, 0);
        std::fill_n(fixed.begin() + record::kFaceName, record::kFaceNameBytes, uint8_t(1));
        std::copy(c.room.begin(), c.room.end(), fixed.begin() + record::kFaceName);
        const StyleRecordView view = ViewStyleRecord(fixed.data());
        EXPECT_EQ(view.faceNameLength, c.length) << c.what;
        EXPECT_EQ(view.faceName, fixed.data() + record::kFaceName) << c.what;
    }
}

}  // namespace
}  // namespace rv12

// Records per selector name, the block's header and layout, and the record
// buffer that moves records into the block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/block_dump.h"
#include "hostformat/byte_io.h"
#include "import/record_buffer.h"
#include "hostformat/style_block_writer.h"
#include "import/style_block_builder.h"
#include "sheet_builder.h"

namespace rv12::testing {
namespace {

HGLOBAL Build(StyleSheet& sheet) {
    StyleBlockBuilder builder(sheet);
    builder.ConvertRules();
    return builder.TakeBlock();
}

TEST(StyleBlock, TypicalRuleGivesTheDescribedBlock) {
    auto sheet = MakeSheet(
        {{"h1", "color: red; margin-top: 1pt; margin-bottom: 1pt; margin-right: 1pt; margin-left: 1pt"}});
    HGLOBAL block = Build(*sheet);
    const DecodedBlock decoded = DecodeBlock(block);
    EXPECT_EQ(decoded.header.used, 16u + 280u);
    EXPECT_EQ(decoded.header.firstRecord, 16u);
    EXPECT_EQ(decoded.header.constant, 100u);
    EXPECT_EQ(decoded.header.count, 1u);
    EXPECT_EQ(decoded.Dump(),
              "h1 type=1 text=0xff back=0x50000000 left=20 right=20 before=20 after=20 cf=0x180 pf=0x36");
    ASSERT_EQ(decoded.raw.size(), 1u);
    const uint8_t* r = decoded.raw[0].data();
    EXPECT_EQ(ReadU32(r), 280u);
    EXPECT_EQ(ReadU16(r + 246), 6u);  // "h1" and the zero unit
    EXPECT_EQ(std::memcmp(r + 274, "h\0" "1\0" "\0\0", 6), 0);
    GlobalFree(block);
}

TEST(StyleBlock, SheetWithoutSelectorsGivesTheBareHeader) {
    auto sheet = MakeSheet({{"", "color: red"}});
    HGLOBAL block = Build(*sheet);
    const DecodedBlock decoded = DecodeBlock(block);
    EXPECT_EQ(decoded.header.used, 16u);
    EXPECT_EQ(decoded.header.count, 0u);
    EXPECT_EQ(GlobalSize(block), 16u);
    GlobalFree(block);
}

TEST(StyleBlock, OneRecordPerDistinctNameInOrder) {
    struct NamesCase {
        std::vector<RuleText> rules;
        const char* expected;
    };
    const NamesCase cases[] = {
        {{{"p", "color: red"}, {"p", "font-weight: bold"}},
         "p type=1 weight=700 text=0xff back=0x50000000 cf=0x184"},
        {{{"P", ""}, {"p", ""}}, "P cf=0x100\np cf=0x100"},
        {{{"h1, h2", "color: red"}},
         "h1 type=1 text=0xff back=0x50000000 cf=0x180\nh2 type=1 text=0xff back=0x50000000 cf=0x180"},
        // The first occurrence makes the record, from every rule for the name.
        {{{"a", "color: red"}, {"b, a", "color: #0000ff"}, {"a, b, a", ""}},
         "a type=1 text=0xff0000 back=0x50000000 cf=0x180\nb type=1 text=0xff0000 back=0x50000000 cf=0x180"},
        {{{"p.note, .note, *", "font-style: italic"}},
         "p.note type=1 italic=1 back=0x50000000 cf=0x108\n.note type=1 italic=1 back=0x50000000 cf=0x108\n"
         "* type=1 italic=1 back=0x50000000 cf=0x108"},
        {{{"abc", ""}}, "abc cf=0x100"},
        {{{"caf\xe9", ""}}, "caf\\u00e9 cf=0x100"},
        // Texts no style name can hold (at-rule preludes, stray braces,
        // escapes) make no record; the names around them still do.
        {{{"@mediaprint, h1", ""}, {"}h2, a#b.c, a/b, a\\:hover, x{y, h3", ""}},
         "h1 cf=0x100\nh3 cf=0x100"},
    };
    for (const NamesCase& c : cases) {
        EXPECT_EQ(ConvertToDump(c.rules), c.expected) << "first rule: " << c.rules[0].selectors;
    }

    auto sheet = MakeSheet({{"abc", ""}});
    HGLOBAL block = Build(*sheet);
    EXPECT_EQ(DecodeBlock(block).header.used, 16u + 274u + 8u);
    GlobalFree(block);
}

TEST(StyleBlock, NamesTooLongForNameSizeMakeNoRecord) {
    const std::string longest(StyleBlockBuilder::kMaxNameUnits, 'n');
    const std::string tooLong(StyleBlockBuilder::kMaxNameUnits + 1, 'n');
    auto sheet = MakeSheet({{"a", ""}, {tooLong, "color: red"}, {longest, "color: red"}, {"b", ""}});
    HGLOBAL block = Build(*sheet);
    const DecodedBlock decoded = DecodeBlock(block);
    ASSERT_EQ(decoded.raw.size(), 3u);
    EXPECT_EQ(decoded.records[0], "a cf=0x100");
    EXPECT_EQ(decoded.records[2], "b cf=0x100");
    // Larger than the buffer's first capacity, and whole.
    const std::vector<uint8_t>& big = decoded.raw[1];
    EXPECT_EQ(big.size(), 274u + 65534u);
    EXPECT_EQ(ReadU16(big.data() + 246), 65534u);
    EXPECT_EQ(decoded.records[1], longest + " type=1 text=0xff back=0x50000000 cf=0x180");
    GlobalFree(block);
}

TEST(StyleBlock, ManyRecordsBeyondTheBufferArriveInOrderAndDuplicatesAreFound) {
    std::vector<RuleText> rules;
    const int kCount = 1000;  // about 290 bytes each: several flushes
    for (int i = 0; i < kCount; ++i) {
        rules.push_back({"s" + std::to_string(i), "margin-left: " + std::to_string(i) + "pt"});
    }
    // Late duplicates: s0 long since moved into the block, s999 still buffered.
    rules.push_back({"s0, s999", "color: red"});
    auto sheet = MakeSheet(rules);
    HGLOBAL block = Build(*sheet);
    const DecodedBlock decoded = DecodeBlock(block);
    EXPECT_EQ(decoded.header.count, unsigned(kCount));
    EXPECT_GT(decoded.header.used, 3 * RecordBuffer::kInitialCapacity);
    ASSERT_EQ(decoded.records.size(), size_t(kCount));
    // The duplicates' colour reaches the first records through the cascade.
    EXPECT_EQ(decoded.records.front(), "s0 type=1 text=0xff back=0x50000000 cf=0x180 pf=0x2 [margin-left:4=0]");
    EXPECT_EQ(decoded.records.back(),
              "s999 type=1 text=0xff back=0x50000000 left=19980 cf=0x180 pf=0x2 [margin-left:4=19980]");
    for (int i = 1; i < kCount - 1; ++i) {
        const std::string twips = std::to_string(20 * i);
        EXPECT_EQ(decoded.records[i], "s" + std::to_string(i) + " type=1 back=0x50000000 left=" + twips +
                                          " cf=0x100 pf=0x2 [margin-left:4=" + twips + "]");
    }
    GlobalFree(block);
}

// The buffer moves complete records when the next bytes do not fit, and
// grows only for a single record larger than itself, by exactly its size.
TEST(RecordBuffer, FlushesCompleteRecordsAndGrowsExactly) {
    StyleBlockWriter writer;
    RecordBuffer buffer(writer);
    std::vector<uint8_t> a(40000, 'a'), b(30000, 'b'), c(70000, 'c');

    buffer.BeginRecord();
    buffer.AppendToRecord(a.data(), a.size());
    buffer.BeginRecord();
    buffer.AppendToRecord(b.data(), 10000);
    EXPECT_EQ(writer.Fill(), 16u);
    buffer.AppendToRecord(b.data() + 10000, 20000);  // 70000 > 64000: a moves out
    EXPECT_EQ(writer.Fill(), 16u + 40000u);
    EXPECT_EQ(buffer.BytesUsed(), 30000u);
    EXPECT_EQ(buffer.Capacity(), RecordBuffer::kInitialCapacity);

    buffer.BeginRecord();
    buffer.AppendToRecord(c.data(), 100);
    buffer.AppendToRecord(c.data() + 100, c.size() - 100);  // b moves out, then the buffer grows
    EXPECT_EQ(writer.Fill(), 16u + 70000u);
    EXPECT_EQ(buffer.Capacity(), 70000u);
    const uint8_t header[4] = {'H', 'D', 'R', '!'};
    buffer.OverwriteRecordStart(header, sizeof header);

    buffer.FlushRecords(RecordBuffer::Flush::All);
    EXPECT_EQ(buffer.BytesUsed(), 0u);
    EXPECT_EQ(buffer.RecordCount(), 3u);
    HGLOBAL block = writer.Finish(buffer.RecordCount());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u + 140000u);
    const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(ReadU32(bytes), 16u + 140000u);
    EXPECT_EQ(ReadU32(bytes + 12), 3u);
    EXPECT_EQ(std::memcmp(bytes + 16, a.data(), a.size()), 0);
    EXPECT_EQ(std::memcmp(bytes + 16 + 40000, b.data(), b.size()), 0);
    EXPECT_EQ(std::memcmp(bytes + 16 + 70000, header, 4), 0);
    EXPECT_EQ(std::memcmp(bytes + 16 + 70004, c.data() + 4, c.size() - 4), 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace
}  // namespace rv12::testing

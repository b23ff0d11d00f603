// Records per selector name, the block's header and layout, and the record
// buffer that moves records into the block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostformat/byte_io.h"
#include "hostformat/style_block_writer.h"
#include "import/name_set.h"
#include "import/record_buffer.h"
#include "import/style_block_builder.h"
#include "sheet_builder.h"
#include "support/block_dump.h"
#ifndef _WIN32
#include "platform/fault_injection.h"
#endif

namespace rv12::testing {
namespace {

HGLOBAL Build(StyleSheet& sheet) {
    StyleBlockBuilder builder(sheet);
    builder.ConvertRules();
    return builder.TakeBlock();
}

TEST(StyleBlock, TypicalRuleGivesTheDescribedBlock) {
    auto sheet = MakeSheet(
        {{"h1",
          "color: red; margin-top: 1pt; margin-bottom: 1pt; margin-right: 1pt; margin-left: 1pt"}});
    HGLOBAL block = Build(*sheet);
    const DecodedBlock decoded = DecodeBlock(block);
    EXPECT_EQ(decoded.header.used, 16u + 280u);
    EXPECT_EQ(decoded.header.firstRecord, 16u);
    EXPECT_EQ(decoded.header.constant, 100u);
    EXPECT_EQ(decoded.header.count, 1u);
    EXPECT_EQ(
        decoded.Dump(),
        "h1 type=1 text=0xff back=0x50000000 left=20 right=20 before=20 after=20 cf=0x180 pf=0x36");
    ASSERT_EQ(decoded.raw.size(), 1u);
    const uint8_t* r = decoded.raw[0].data();
    EXPECT_EQ(ReadU32(r), 280u);
    EXPECT_EQ(ReadU16(r + 246), 6u);  // "h1" and the zero unit
    EXPECT_EQ(std::memcmp(r + 274,
                          "h\0"
                          "1\0"
                          "\0\0",
                          6),
              0);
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
         "a type=1 text=0xff0000 back=0x50000000 cf=0x180\nb type=1 text=0xff0000 back=0x50000000 "
         "cf=0x180"},
        {{{"p.note, .note, *", "font-style: italic"}},
         "p.note type=1 italic=1 back=0x50000000 cf=0x108\n.note type=1 italic=1 back=0x50000000 "
         "cf=0x108\n"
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
    EXPECT_GT(decoded.header.used, 3 * RecordBuffer::kCapacity);
    ASSERT_EQ(decoded.records.size(), size_t(kCount));
    // The duplicates' colour reaches the first records through the cascade.
    EXPECT_EQ(decoded.records.front(),
              "s0 type=1 text=0xff back=0x50000000 cf=0x180 pf=0x2 [margin-left:4=0]");
    EXPECT_EQ(decoded.records.back(),
              "s999 type=1 text=0xff back=0x50000000 left=19980 cf=0x180 pf=0x2 [margin-left:4=19980]");
    for (int i = 1; i < kCount - 1; ++i) {
        const std::string twips = std::to_string(20 * i);
        EXPECT_EQ(decoded.records[i], "s" + std::to_string(i) + " type=1 back=0x50000000 left=" + twips +
                                          " cf=0x100 pf=0x2 [margin-left:4=" + twips + "]");
    }
    GlobalFree(block);
}

// The buffer starts small and grows to its full size before it moves
// records out; full, it moves complete records when the next bytes do not
// fit, and grows only for a single record larger than itself,
// geometrically; the block handed over holds exactly the bytes in use.
TEST(RecordBuffer, FlushesCompleteRecordsAndGrowsForALargeRecord) {
    StyleBlockWriter writer;
    RecordBuffer buffer(writer);
    std::vector<uint8_t> a(40000, 'a'), b(30000, 'b'), c(70000, 'c');

    buffer.BeginRecord();
    const size_t first = RecordBuffer::kFirstCapacity;
    buffer.AppendToRecord(a.data(), 300);
    EXPECT_EQ(buffer.Capacity(), first);
    buffer.AppendToRecord(a.data() + 300, first - 300);
    EXPECT_EQ(buffer.Capacity(), first);
    buffer.AppendToRecord(a.data() + first, 1);  // doubles
    EXPECT_EQ(buffer.Capacity(), 2 * first);
    buffer.AppendToRecord(a.data() + first + 1, a.size() - first - 1);  // to what the record needs
    EXPECT_EQ(buffer.Capacity(), a.size());
    buffer.BeginRecord();
    buffer.AppendToRecord(b.data(), 10000);  // to the full size, nothing moved out
    EXPECT_EQ(buffer.Capacity(), RecordBuffer::kCapacity);
    EXPECT_EQ(writer.Fill(), 16u);
    buffer.AppendToRecord(b.data() + 10000, 20000);  // 70000 > 64000: a moves out
    EXPECT_EQ(writer.Fill(), 16u + 40000u);
    EXPECT_EQ(buffer.BytesUsed(), 30000u);
    EXPECT_EQ(buffer.Capacity(), RecordBuffer::kCapacity);

    buffer.BeginRecord();
    buffer.AppendToRecord(c.data(), 100);
    buffer.AppendToRecord(c.data() + 100, c.size() - 100);  // b moves out, then the buffer grows
    EXPECT_EQ(writer.Fill(), 16u + 70000u);
    EXPECT_EQ(buffer.Capacity(), 2 * RecordBuffer::kCapacity);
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

// Sized for a short text, the buffer keeps its first size: records move
// into the block as the buffer fills instead of piling up beside it; for a
// longer text it grows to its full size first. Either way the block ends
// with every record, in order.
TEST(RecordBuffer, ShortTextsMoveRecordsAsTheyCome) {
    struct Case {
        size_t textBytes;
        bool movesBeforeTheEnd;  // records reach the block before the last flush
    };
    const Case cases[] = {{1000, true},
                          {RecordBuffer::kShortText - 1, true},
                          {RecordBuffer::kShortText, false},
                          {size_t(64) << 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textBytes);
        StyleBlockWriter writer;
        RecordBuffer buffer(writer);
        buffer.SizeFor(c.textBytes);
        std::vector<uint8_t> expected;
        for (int record = 0; record < 12; ++record) {
            const std::vector<uint8_t> bytes(300, uint8_t('a' + record));
            buffer.BeginRecord();
            buffer.AppendToRecord(bytes.data(), bytes.size());
            expected.insert(expected.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(writer.Fill() > 16u, c.movesBeforeTheEnd);
        EXPECT_LE(buffer.Capacity(), c.movesBeforeTheEnd ? 2 * 300u + 1024u : RecordBuffer::kCapacity);
        buffer.FlushRecords(RecordBuffer::Flush::All);
        HGLOBAL block = writer.Finish(buffer.RecordCount());
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(GlobalSize(block), 16u + expected.size());
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(ReadU32(bytes + 12), 12u);
        EXPECT_EQ(std::memcmp(bytes + 16, expected.data(), expected.size()), 0);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

// Many small appends resize the block a few times, not once each, and the
// block handed over holds exactly the bytes in use.
TEST(StyleBlockWriter, GrowsGeometricallyAndIsTrimmedAtHandOver) {
    struct GrowthCase {
        size_t pieces, pieceSize;
    };
    const GrowthCase cases[] = {{1, 1}, {1, 64000}, {3, 64000}, {5000, 1000}, {200, 64001}};
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " x " + std::to_string(c.pieceSize));
#ifndef _WIN32
        faults::Reset();
#endif
        StyleBlockWriter writer;
        std::vector<uint8_t> piece(c.pieceSize);
        for (size_t i = 0; i < c.pieces; ++i) {
            piece.assign(c.pieceSize, uint8_t(i));
            writer.Append(piece.data(), piece.size());
            ASSERT_GE(writer.Capacity(), writer.Fill());
        }
        const size_t fill = 16 + c.pieces * c.pieceSize;
        EXPECT_EQ(writer.Fill(), fill);
#ifndef _WIN32
        // Growth by half again: about log1.5(pieces) resizes, and the trim.
        EXPECT_LE(faults::CallCount(faults::Service::GlobalReAlloc), 25u);
#endif
        HGLOBAL block = writer.Finish(7);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), fill);
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(ReadU32(bytes), fill);
        EXPECT_EQ(ReadU32(bytes + 12), 7u);
        for (size_t i = 0; i < c.pieces; ++i) {
            const uint8_t* p = bytes + 16 + i * c.pieceSize;
            ASSERT_TRUE(p[0] == uint8_t(i) && p[c.pieceSize - 1] == uint8_t(i)) << "piece " << i;
        }
        GlobalUnlock(block);
        GlobalFree(block);
    }
#ifndef _WIN32
    faults::Reset();
#endif
}

// A foreseen final size is grown towards, no further than 64 MB (or four
// usual steps, sixteen once the guess is firm) at once, so that a wild guess
// costs a bounded amount; a guess beyond 64 MB waits until it is firm; a
// guess too small falls back on growing by half. The block is trimmed to the
// bytes in use either way.
TEST(StyleBlockWriter, GrowsTowardsTheExpectedSize) {
    const struct {
        size_t expected;
        bool firm;
        size_t capacityAfterFirst, capacityAtEnd;
    } cases[] = {
        {16 + 300000, false, 16 + 300000, 16 + 300000},  // the guess at once
        {100000, false, 100000, 337500},                 // the guess, then by half three times
        {size_t(1) << 30, false, 16 + 1000, 392337},     // not yet firm: by half, as without a guess
        {size_t(1) << 30, true, size_t(64) << 20, size_t(64) << 20},  // no further than 64 MB at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.expected) + (c.firm ? ", firm" : ""));
        StyleBlockWriter writer;
        writer.ExpectFinalSize(c.expected, c.firm);
        const std::vector<uint8_t> piece(1000, 7);
        writer.Append(piece.data(), piece.size());
        EXPECT_EQ(writer.Capacity(), c.capacityAfterFirst);
        for (int i = 0; i < 299; ++i) writer.Append(piece.data(), piece.size());
        EXPECT_EQ(writer.Capacity(), c.capacityAtEnd);
        HGLOBAL block = writer.Finish(1);
        EXPECT_EQ(GlobalSize(block), 16u + 300000u);
        GlobalFree(block);
    }
}

// Room reserved for the last bytes: a block too small grows to exactly
// them, so that the hand-over has nothing to trim; a block large enough
// keeps its room, which the hand-over trims.
TEST(StyleBlockWriter, ReservesExactlyTheLastBytes) {
    const struct {
        std::vector<size_t> pieces;  // appended before the reservation
        size_t last;
        size_t capacityReserved;
        uint64_t resizesAtHandOver;
    } cases[] = {
        {{1000}, 500, 16 + 1500, 0},      // 1,016 bytes held: grown to the 1,516 in all
        {{1000}, 0, 16 + 1000, 0},        // nothing to come, nothing to do
        {{1000, 1}, 100, 1016 + 508, 1},  // grown by half to 1,524 before: trimmed to 1,117
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces.size()) + " pieces, then " + std::to_string(c.last));
        StyleBlockWriter writer;
        for (const size_t size : c.pieces) {
            const std::vector<uint8_t> piece(size, 1);
            writer.Append(piece.data(), piece.size());
        }
        writer.ReserveFinal(writer.Fill() + c.last);
        EXPECT_EQ(writer.Capacity(), c.capacityReserved);
        const std::vector<uint8_t> last(c.last, 2);
        if (!last.empty()) writer.Append(last.data(), last.size());
        EXPECT_EQ(writer.Capacity(), c.capacityReserved);
        const size_t fill = writer.Fill();
#ifndef _WIN32
        faults::Reset();
#endif
        HGLOBAL block = writer.Finish(2);
#ifndef _WIN32
        EXPECT_EQ(faults::CallCount(faults::Service::GlobalReAlloc), c.resizesAtHandOver);
        faults::Reset();
#endif
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), fill);
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(ReadU32(bytes), fill);
        EXPECT_EQ(bytes[fill - 1], c.last != 0 ? 2 : 1);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

// What a name holds counts wherever it stands, in names short and long
// (read in pieces of different sizes): a character no style name can hold
// refuses it, and a zero byte ends it (so that two texts alike up to their
// zero byte make one name, the second a repeat).
TEST(StyleBlock, EveryPlaceOfANameIsLookedAt) {
    for (const std::string plain : {".abcdefghijklmnopqrstuvwxyz0123456789-_xyz", ".abcdefghijklmnop",
                                    ".abcdefghijklmno", ".abcdefghijk", ".abcdefg", ".abcdef", ".ab"}) {
        for (size_t at = 1; at < plain.size(); ++at) {
            for (const char refused : std::string("#{}/@\\")) {
                std::string name = plain;
                name[at] = refused;
                EXPECT_EQ(ConvertToDump({{name + ", ok", ""}}), "ok cf=0x100")
                    << "'" << refused << "' at " << at << " of " << plain;
            }
            if (at + 1 == plain.size()) continue;  // no byte after the zero to tell the texts apart
            std::string cut = plain;
            cut[at] = '\0';
            std::string other = cut;
            other.back() = 'q';
            EXPECT_EQ(ConvertToDump({{cut, ""}, {other, ""}}), plain.substr(0, at) + " cf=0x100")
                << "zero at " << at << " of " << plain;
        }
    }
}

#ifndef _WIN32
// Distinct texts can make one name where the code page refuses them: the
// first makes the record under the empty name, the next is a repeat; ASCII
// names made before keep their records whether or not a non-ASCII one
// follows.
TEST(StyleBlock, NamesTheCodePageRefusesShareTheEmptyName) {
    struct Outcomes : ImportObserver {
        std::string seen;
        void OnSelector(const Selector& selector, SelectorOutcome outcome) override {
            seen += std::string(selector.GetText()) + "=" + std::to_string(int(outcome)) + " ";
            // The next conversion, d's, is refused too.
            if (selector.GetText() == "c") faults::FailNthCall(faults::Service::MultiByteToWideChar, 1);
        }
    };
    auto sheet =
        MakeSheet({{"a, b, M\xFCller", "color: red"}, {"c, a, d, M\xFCller, e", "color: blue"}});
    faults::Reset();
    // An ASCII name takes one conversion: b's fails.
    faults::FailNthCall(faults::Service::MultiByteToWideChar, 2);
    StyleBlockBuilder builder(*sheet);
    Outcomes outcomes;
    builder.SetObserver(&outcomes);
    builder.ConvertRules();
    faults::Reset();
    const DecodedBlock decoded = DecodeBlock(builder.TakeBlock());
    std::string names;
    for (const std::string& record : decoded.records)
        names += "[" + record.substr(0, record.find(' ')) + "]";
    EXPECT_EQ(outcomes.seen, "a=0 b=4 M\xFCller=0 c=0 a=1 d=1 M\xFCller=1 e=0 ");
    EXPECT_EQ(names, "[a][\"\"][M\\u00fcller][c][e]");
}
#endif

// Names are told apart by every unit and by length, across rehashes.
TEST(NameSet, FindsExactlyTheNamesAdded) {
    NameSet names;
    std::vector<WideString> added;
    for (int i = 0; i < 3000; ++i) {
        WideString name;
        for (char c : "n" + std::to_string(i)) name += WCHAR(c);
        added.push_back(name);
    }
    added.push_back(WideString());
    added.push_back(WideString(1, WCHAR(0)));
    added.push_back(WideString(1, WCHAR(0xe9)));
    for (const WideString& name : added) {
        ASSERT_FALSE(names.Contains(name.data(), name.size()));
        names.Add(name.data(), name.size());
    }
    EXPECT_EQ(names.Size(), added.size());
    for (const WideString& name : added) EXPECT_TRUE(names.Contains(name.data(), name.size()));
    const WCHAR probes[][4] = {{'n', '1', '2', '3'}, {'n', 0, 0, 0}, {WCHAR(0x1e9), 0, 0, 0}};
    // "n123" was added; its prefix "n", a name with a trailing zero unit, and a
    // unit differing only in its high byte were not.
    EXPECT_TRUE(names.Contains(probes[0], 4));
    EXPECT_FALSE(names.Contains(probes[0], 1));
    EXPECT_FALSE(names.Contains(probes[1], 2));
    EXPECT_FALSE(names.Contains(probes[2], 1));
}

}  // namespace
}  // namespace rv12::testing

// The document header checks and the walk to the style list, on blocks laid
// out byte by byte here, so that every offset is the one under test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"
#include "support/guarded_memory.h"

namespace rv12 {
namespace {

class Bytes {
public:
    Bytes& U16(uint16_t v) {
        const size_t at = Grow(2);
        WriteU16(&data_[at], v);
        return *this;
    }
    Bytes& U32(uint32_t v) {
        const size_t at = Grow(4);
        WriteU32(&data_[at], v);
        return *this;
    }
    Bytes& Zeros(size_t n) {
        Grow(n);
        return *this;
    }
    Bytes& Header(uint16_t version, uint16_t sectionCount, uint32_t sectionOffset,
                  uint16_t entryCount = 0, uint32_t entryOffset = 0) {
        return U16(version).U16(sectionCount).U32(sectionOffset).U16(entryCount).U32(entryOffset);
    }
    // n name units, kind, the name and its zero unit, L, L data bytes.
    Bytes& Section(uint16_t nameUnits, uint32_t dataSize, uint16_t kind = 2) {
        U16(nameUnits).U16(kind);
        for (uint16_t i = 0; i < nameUnits; ++i) U16(uint16_t('a' + i));
        return U16(0).U32(dataSize).Zeros(dataSize);
    }
    // 36 bytes, the variable part's size at 22, then the variable part.
    Bytes& Entry(uint32_t variableSize) {
        const size_t at = Grow(36 + variableSize);
        WriteU32(&data_[at + 22], variableSize);
        return *this;
    }
    // The style list's fields up to the records: h, a, b as given.
    Bytes& StyleList(uint32_t size, uint16_t count, uint16_t h = 34, uint16_t a = 0, uint16_t b = 0) {
        const size_t at = Grow(8 + h + a + b);
        WriteU32(&data_[at + 4], size);
        WriteU16(&data_[at + 8], h);
        WriteU16(&data_[at + 36], a);
        WriteU16(&data_[at + 38], b);
        WriteU16(&data_[at + 40], count);
        return *this;
    }
    size_t Size() const { return data_.size(); }
    const uint8_t* Data() const { return data_.data(); }
    std::vector<uint8_t>& Vector() { return data_; }

private:
    size_t Grow(size_t n) {
        const size_t at = data_.size();
        data_.resize(at + n, 0);
        return at;
    }
    std::vector<uint8_t> data_;
};

FilterResult WalkResult(const std::vector<uint8_t>& block, StyleList* found = nullptr) {
    try {
        const StyleList list =
            FindStyleList(block.data(), block.size(), ReadDocumentHeader(block.data()));
        if (found) *found = list;
        return FilterResult::Success;
    } catch (const FilterError& error) {
        return error.result;
    }
}

TEST(DocumentHeader, ReadsLittleEndianFieldsAtTheirOffsets) {
    Bytes b;
    b.Header(0x0102, 0x0304, 0x05060708, 0x090A, 0x0B0C0D0E);
    const DocumentHeader h = ReadDocumentHeader(b.Data());
    EXPECT_EQ(h.formatVersion, 0x0102);
    EXPECT_EQ(h.sectionCount, 0x0304);
    EXPECT_EQ(h.sectionOffset, 0x05060708u);
    EXPECT_EQ(h.entryCount, 0x090A);
    EXPECT_EQ(h.entryOffset, 0x0B0C0D0Eu);
}

TEST(DocumentHeader, Checks) {
    struct Case {
        uint16_t version, sectionCount;
        uint32_t sectionOffset;
        uint16_t entryCount;
        FilterResult expected;
    };
    const Case cases[] = {
        {900, 1, 14, 0, FilterResult::Success},
        {1201, 1, 14, 0, FilterResult::Success},
        {1000, 7, 1000000, 3, FilterResult::Success},
        {899, 1, 14, 0, FilterResult::InvalidInput},
        {0, 1, 14, 0, FilterResult::InvalidInput},
        {1202, 1, 14, 0, FilterResult::VersionTooNew},
        {0xFFFF, 1, 14, 0, FilterResult::VersionTooNew},
        // A version above the highest wins over every other fault.
        {1202, 0, 0, 0, FilterResult::VersionTooNew},
        {1000, 0, 14, 0, FilterResult::InvalidInput},
        // The section count is checked in the entry layout too.
        {1000, 0, 14, 2, FilterResult::InvalidInput},
        {1000, 1, 13, 0, FilterResult::InvalidInput},
        {899, 0, 13, 0, FilterResult::InvalidInput},
    };
    for (const Case& c : cases) {
        DocumentHeader h;
        h.formatVersion = c.version;
        h.sectionCount = c.sectionCount;
        h.sectionOffset = c.sectionOffset;
        h.entryCount = c.entryCount;
        EXPECT_EQ(CheckDocumentHeader(h), c.expected)
            << "version " << c.version << " sections " << c.sectionCount << " at " << c.sectionOffset
            << " entries " << c.entryCount;
    }
}

TEST(StyleListWalk, SectionLayoutStepsOverNameAndData) {
    // A section with a 3-unit name and 5 data bytes is 21 bytes long.
    Bytes b;
    b.Header(1000, 2, 14).Section(3, 5).Section(0, 0).StyleList(100, 2, 40, 3, 4).Zeros(20);
    StyleList list;
    ASSERT_EQ(WalkResult(b.Vector(), &list), FilterResult::Success);
    const size_t listAt = 14 + 21 + 10;
    const size_t first = listAt + 8 + 40 + 3 + 4;
    EXPECT_EQ(list.records, b.Data() + first);
    EXPECT_EQ(list.bytes, b.Size() - first);
    EXPECT_EQ(list.count, 2);
}

TEST(StyleListWalk, EntryLayoutIgnoresTheSections) {
    // Entries with variable parts of 10 and 0 bytes: the list is 82 bytes on.
    Bytes b;
    b.Header(1000, 1, 14, 2, 20).Zeros(6).Entry(10).Entry(0).StyleList(60, 1).Zeros(4);
    StyleList list;
    ASSERT_EQ(WalkResult(b.Vector(), &list), FilterResult::Success);
    EXPECT_EQ(list.records, b.Data() + 20 + 82 + 8 + 34);
    EXPECT_EQ(list.count, 1);
}

TEST(StyleListWalk, SectionOfAnotherKindIsRefused) {
    Bytes b;
    b.Header(1000, 2, 14).Section(1, 0).Section(1, 0, 3).StyleList(100, 1).Zeros(4);
    EXPECT_EQ(WalkResult(b.Vector()), FilterResult::InvalidInput);
}

TEST(StyleListWalk, SmallOrEmptyListHasNothingToExport) {
    struct Case {
        uint32_t size;
        uint16_t count;
        uint16_t expected;
    };
    for (const Case c : {Case{48, 5, 0}, Case{0, 5, 0}, Case{49, 0, 0}, Case{49, 5, 5}}) {
        Bytes b;
        b.Header(1000, 1, 14).Section(0, 0).StyleList(c.size, c.count).Zeros(4);
        StyleList list;
        ASSERT_EQ(WalkResult(b.Vector(), &list), FilterResult::Success) << c.size << "/" << c.count;
        EXPECT_EQ(list.count, c.expected) << c.size << "/" << c.count;
    }
    // A list of 48 bytes or less needs no fields beyond its size.
    Bytes b;
    b.Header(1000, 1, 14).Section(0, 0).U32(0).U32(48);
    EXPECT_EQ(WalkResult(b.Vector()), FilterResult::Success);
}

// One field of a valid block set so that the walk leads outside the block.
TEST(StyleListWalk, OffsetsSizesAndCountsLeadingOutsideAreRefused) {
    struct Case {
        const char* what;
        size_t offset;
        int width;
        uint32_t value;
    };
    // Sections at 14: n at 14, L at 20 (n = 0); the list at 24: size at 28,
    // h at 32, a at 60, b at 62, count at 64. The record bytes start at 66.
    const Case cases[] = {
        {"section offset", 4, 4, 0xFFFFFFF0u},     {"section offset at the end", 4, 4, 70},
        {"section count", 2, 2, 0xFFFF},           {"section name units", 14, 2, 0xFFFF},
        {"section data size", 20, 4, 0xFFFFFFFFu}, {"section data size past the list", 20, 4, 40},
        {"header part size", 32, 2, 0xFFFF},       {"first table size", 60, 2, 0xFFFF},
        {"second table size", 62, 2, 200},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.Header(1000, 1, 14).Section(0, 0).StyleList(100, 1).Zeros(4);
        ASSERT_EQ(b.Size(), 70u);
        ASSERT_EQ(WalkResult(b.Vector()), FilterResult::Success);
        if (c.width == 2)
            WriteU16(&b.Vector()[c.offset], uint16_t(c.value));
        else
            WriteU32(&b.Vector()[c.offset], c.value);
        EXPECT_EQ(WalkResult(b.Vector()), FilterResult::InvalidInput) << c.what;
    }

    struct EntryCase {
        const char* what;
        uint16_t count;
        uint32_t offset, variableSize;
    };
    for (const EntryCase& c :
         {EntryCase{"entry offset", 1, 0xFFFFFFFFu, 0},
          EntryCase{"entry variable size", 1, 14, 0xFFFFFFF0u}, EntryCase{"entry count", 900, 14, 0}}) {
        Bytes b;
        b.Header(1000, 1, 14, c.count, c.offset).Entry(0).StyleList(100, 1);
        WriteU32(&b.Vector()[14 + 22], c.variableSize);
        EXPECT_EQ(WalkResult(b.Vector()), FilterResult::InvalidInput) << c.what;
    }
}

// Every prefix of a valid block, placed so that its last byte is the last
// readable one: the walk refuses each prefix that ends before the records
// and never reads past the end.
TEST(StyleListWalk, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    Bytes entries;
    entries.Header(1000, 1, 14, 2, 14).Entry(3).Entry(0).StyleList(100, 1, 36, 2, 1).Zeros(10);
    Bytes sections;
    sections.Header(1100, 2, 14).Section(2, 3).Section(1, 0).StyleList(100, 1, 34, 0, 5).Zeros(10);
    for (Bytes* layout : {&entries, &sections}) {
        StyleList whole;
        ASSERT_EQ(WalkResult(layout->Vector(), &whole), FilterResult::Success);
        const size_t first = size_t(whole.records - layout->Data());
        for (size_t length = kDocumentHeaderSize + 1; length <= layout->Size(); ++length) {
            testing::GuardedMemory memory;
            ASSERT_TRUE(memory.Valid());
            uint8_t* block = memory.End() - length;
            std::memcpy(block, layout->Data(), length);
            bool refused = false;
            StyleList list;
            try {
                list = FindStyleList(block, length, ReadDocumentHeader(block));
            } catch (const FilterError& error) {
                EXPECT_EQ(error.result, FilterResult::InvalidInput);
                refused = true;
            }
            EXPECT_EQ(refused, length < first) << "length " << length;
            if (!refused) {
                EXPECT_EQ(list.records, block + first) << "length " << length;
                EXPECT_EQ(list.bytes, length - first) << "length " << length;
            }
        }
    }
}

}  // namespace
}  // namespace rv12

// GetFilterInfo fills the prefix of its record that the caller's size asks
// for, and RV_Import refuses everything without touching anything.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hostformat/byte_io.h"
#include "rv12_css.h"
#include "support/guarded_memory.h"

namespace rv12::testing {
namespace {

// Fills the buffer beforehand, so bytes the call did not write can be told from zeros it did
// write.
constexpr uint8_t kFill = 0xCC;

// The expected record. Its first field holds the number of bytes filled, not the number asked for:
// a caller asking for 100 finds 56 there. Offsets 4 and 8 carry 900 and 1201, the same range of
// versions the export accepts.
std::vector<uint8_t> Record(uint32_t size) {
    std::vector<uint8_t> r(56, 0);
    WriteU32(&r[0], size);
    WriteU32(&r[4], 900);
    WriteU32(&r[8], 1201);
    WriteU32(&r[12], 1);
    WriteU16(&r[22], 15);
    return r;
}

TEST(GetFilterInfo, FillsThePrefixTheCallerAsksFor) {
    struct Case {
        uint32_t bufferSize;
        size_t filled;  // 0: nothing written at all
    };
    for (const Case c : {Case{100, 56}, Case{56, 56}, Case{55, 55}, Case{20, 20}, Case{23, 23},
                         Case{4, 4}, Case{3, 0}, Case{0, 0}, Case{0xFFFFFFFFu, 56}}) {
        std::vector<uint8_t> buffer(128, kFill);
        WriteU32(buffer.data(), c.bufferSize);
        const std::vector<uint8_t> before = buffer;
        GetFilterInfo(buffer.data());
        if (c.filled == 0) {
            EXPECT_EQ(buffer, before) << "size " << c.bufferSize;
            continue;
        }
        const std::vector<uint8_t> record = Record(uint32_t(c.filled));
        EXPECT_TRUE(std::equal(record.begin(), record.begin() + c.filled, buffer.begin()))
            << "size " << c.bufferSize;
        for (size_t i = c.filled; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kFill) << "size " << c.bufferSize << " byte " << i;
    }
}

TEST(GetFilterInfo, UnusableBuffersAreLeftAlone) {
    GetFilterInfo(nullptr);
    GuardedMemory memory(GuardedMemory::Access::ReadOnly);
    ASSERT_TRUE(memory.Valid());
    // The size must be stored before Seal. It asks for the full record, so only the missing write
    // access can hold the call back.
    WriteU32(memory.Begin(), 56);
    memory.Seal();
    GetFilterInfo(memory.Begin());  // readable, not writable
    EXPECT_EQ(ReadU32(memory.Begin()), 56u);
    // A written record would have the low byte of 900 here, which is not zero.
    EXPECT_EQ(memory.Begin()[4], 0);
    GetFilterInfo(memory.Inaccessible());

    GuardedMemory writable;
    ASSERT_TRUE(writable.Valid());
    // Just 20 bytes are left up to the end of the memory. A request for 56 is refused whole and
    // not cut down to 20, while the later request for 20 at the same address is met.
    uint8_t* edge = writable.End() - 20;
    WriteU32(edge, 56);
    writable.Seal();
    GetFilterInfo(edge);  // 56 asked, 20 there: nothing
    EXPECT_EQ(ReadU32(edge), 56u);
    EXPECT_EQ(ReadU32(edge + 4), 0u);
    WriteU32(edge, 20);
    GetFilterInfo(edge);
    EXPECT_EQ(ReadU32(edge + 8), 1201u);
}

TEST(RvImport, IsNotSupported) {
    // The result does not depend on the arguments: zeros and arbitrary values both give 8.
    EXPECT_EQ(RV_Import(0, 0, 0), 8);
    EXPECT_EQ(RV_Import(1, uintptr_t(-1), 12345), 8);
}

}  // namespace
}  // namespace rv12::testing

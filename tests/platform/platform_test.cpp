// The platform services as the filter and its hosts rely on them. The
// memory, probe and cursor cases run against the real API on Windows too,
// so the portable stand-ins are held to what Win32 does.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/global_memory.h"
#include "platform/guards.h"
#include "platform/platform.h"
#include "support/guarded_memory.h"

#ifndef _WIN32
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/fault_injection.h"
#include "platform/file_mapping_past_end.h"
#endif

namespace rv12::testing {
namespace {

constexpr UINT kFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

TEST(GlobalMemory, MoveableBlocksWithLockCounts) {
    HGLOBAL block = GlobalAlloc(kFlags, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 10u);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], 0) << i;
    std::memcpy(bytes, "0123456789", 10);
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_NE(GlobalUnlock(block), FALSE);  // still locked once
    EXPECT_EQ(GlobalUnlock(block), FALSE);

    block = GlobalReAlloc(block, 100, kFlags);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 100u);
    bytes = static_cast<uint8_t*>(GlobalLock(block));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10), "0123456789");
    for (int i = 10; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);

    BlockLock lock;
    HGLOBAL other = GlobalAlloc(kFlags, 4);
    EXPECT_NE(lock.Lock(other), nullptr);
    lock.Unlock();
    EXPECT_EQ(GlobalUnlock(other), FALSE);  // the guard's lock was the only one
    GlobalFree(other);
}

#ifndef _WIN32
// A handle the layer never made, or one already freed, fails as in Win32.
TEST(GlobalMemory, ForeignAndFreedHandlesFail) {
    uint8_t bytes[64] = {};
    HGLOBAL freed = GlobalAlloc(kFlags, 8);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    // A large fixed block's handle is the address of its pages, which are
    // kept for the next large block.
    const size_t large = 2 * global_memory::kMappedFrom;
    HGLOBAL freedFixed = GlobalAlloc(GMEM_FIXED, large);
    ASSERT_EQ(GlobalFree(freedFixed), nullptr);
    for (HGLOBAL handle : {static_cast<HGLOBAL>(bytes), freed, freedFixed}) {
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GlobalUnlock(handle), FALSE);
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalReAlloc(handle, 16, kFlags), nullptr);
        EXPECT_EQ(GlobalFree(handle), handle);
    }
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    // Still no block once a moveable block has those pages.
    HGLOBAL reusing = GlobalAlloc(kFlags, large);
    ASSERT_NE(reusing, nullptr);
    EXPECT_EQ(GlobalSize(freedFixed), 0u);
    EXPECT_EQ(GlobalLock(freedFixed), nullptr);
    EXPECT_EQ(GlobalFree(freedFixed), freedFixed);
    EXPECT_EQ(GlobalSize(reusing), large);
    EXPECT_EQ(GlobalFree(reusing), nullptr);
}
#endif

// Hosts fill a GMEM_FIXED block through its handle, the usual Win32 pattern.
TEST(GlobalMemory, FixedBlockHandleIsItsAddress) {
    auto* fixed = static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, 16));
    ASSERT_NE(fixed, nullptr);
    std::memcpy(fixed, "0123456789abcdef", 16);
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_NE(GlobalUnlock(fixed), FALSE);  // no lock count to run down
    EXPECT_EQ(GlobalSize(fixed), 16u);

    // Without GMEM_MOVEABLE it changes in place or not at all.
    EXPECT_EQ(GlobalReAlloc(fixed, 8, 0), fixed);
    EXPECT_EQ(GlobalSize(fixed), 8u);
    EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), nullptr);
    EXPECT_EQ(GlobalSize(fixed), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed), 8), "01234567");

    auto* moved = static_cast<uint8_t*>(GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalLock(moved), moved);
    EXPECT_EQ(GlobalSize(moved), size_t(1) << 20);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(moved), 8), "01234567");
    for (size_t i = 8; i < (size_t(1) << 20); i += 4093) ASSERT_EQ(moved[i], 0) << i;
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, ModifyChangesNeitherSizeNorBytes) {
    HGLOBAL block = GlobalAlloc(kFlags, 10);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), "abcdefghij", 10);
    GlobalUnlock(block);
    for (UINT flags :
         {UINT(GMEM_MODIFY | GMEM_MOVEABLE), UINT(GMEM_MODIFY), UINT(GMEM_MODIFY | GMEM_ZEROINIT)}) {
        EXPECT_EQ(GlobalReAlloc(block, 0, flags), block) << flags;
        EXPECT_EQ(GlobalReAlloc(block, 3, flags), block) << flags;
        EXPECT_EQ(GlobalSize(block), 10u) << flags;
        BlockLock lock;
        ASSERT_NE(lock.Lock(block), nullptr);
        EXPECT_EQ(std::string(static_cast<char*>(lock.Get()), 10), "abcdefghij") << flags;
    }
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlockOfNoBytesIsDiscarded) {
    HGLOBAL empty = GlobalAlloc(kFlags, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GlobalFree(empty), nullptr);

    HGLOBAL block = GlobalAlloc(kFlags, 10);
    ASSERT_NE(block, nullptr);
    void* locked = GlobalLock(block);
    ASSERT_NE(locked, nullptr);
    // Locked: nothing is discarded, and nothing moves without GMEM_MOVEABLE.
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
    EXPECT_EQ(GlobalLock(block), locked);
    GlobalUnlock(block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalSize(block), 10u);

    // Unlocked, 0 bytes discard it; the handle stays and can grow again.
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 8, kFlags), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

// The first index in [from, to) of a byte that is not zero; `to` for none.
size_t FirstNonZero(const uint8_t* bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (bytes[i] != 0) return i;
    return to;
}

// Large blocks (natively, the pages of one freed are kept for the next)
// hold zero bytes wherever they gain some (natively whatever the flags, in
// Win32 with GMEM_ZEROINIT): made after a block was filled and freed,
// larger, smaller or of the same size; shrunk and grown again; grown in
// place without GMEM_MOVEABLE where that succeeds.
TEST(GlobalMemory, LargeBlocksGainOnlyZeroBytes) {
    const size_t large = global_memory::kMappedFrom;
    const struct {
        UINT flags;
        size_t filled;  // the block made, filled and freed first
        size_t made;    // the block made next
    } cases[] = {
        {kFlags, 2 * large, 2 * large},
        {kFlags, 8 * large, 2 * large},
        {kFlags, 2 * large, 8 * large},
        {kFlags, large - 1, large},  // from the heap, then pages
        {GMEM_FIXED, 3 * large + 5, 3 * large + 1},
        {GMEM_FIXED | GMEM_ZEROINIT, 8 * large + 5, large + 3},
        {kFlags, global_memory::kMostKeptBytes + large, large},  // beyond what is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flags << " " << c.filled << " then " << c.made);
        HGLOBAL first = GlobalAlloc(c.flags, c.filled);
        ASSERT_NE(first, nullptr);
        {
            BlockLock lock;
            ASSERT_NE(lock.Lock(first), nullptr);
            std::memset(lock.Get(), 0xA5, c.filled);
        }
        ASSERT_EQ(GlobalFree(first), nullptr);

        HGLOBAL block = GlobalAlloc(c.flags, c.made);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(GlobalSize(block), c.made);
        auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
#ifdef _WIN32
        const bool zeroed =
            (c.flags & GMEM_ZEROINIT) != 0;  // Win32 zeroes a new block only when asked to
#else
        const bool zeroed = true;
#endif
        if (zeroed) {
            EXPECT_EQ(FirstNonZero(bytes, 0, c.made), c.made);
        }
        std::memset(bytes, 0x5A, c.made);
        GlobalUnlock(block);

        // Trimmed a little (natively the pages stay), then grown back in place
        // where it can be: the bytes regained were written before.
        const size_t trimmed = c.made - c.made / 16;
        ASSERT_EQ(GlobalReAlloc(block, trimmed, 0), block);
        if (GlobalReAlloc(block, c.made, GMEM_ZEROINIT) == block) {
            bytes = static_cast<uint8_t*>(GlobalLock(block));
            EXPECT_EQ(bytes[trimmed - 1], 0x5A);
            EXPECT_EQ(FirstNonZero(bytes, trimmed, c.made), c.made);
            std::memset(bytes, 0x5A, c.made);
            GlobalUnlock(block);
        }

        // Shrunk to a few bytes, then grown in place where it can be.
        ASSERT_EQ(GlobalReAlloc(block, 10, 0), block);
        if (GlobalReAlloc(block, 1000, GMEM_ZEROINIT) == block) {
            bytes = static_cast<uint8_t*>(GlobalLock(block));
            EXPECT_EQ(bytes[9], 0x5A);
            EXPECT_EQ(FirstNonZero(bytes, 10, 1000), size_t(1000));
            std::memset(bytes, 0x5A, 1000);
            GlobalUnlock(block);
            ASSERT_EQ(GlobalReAlloc(block, 10, 0), block);
        }
        // Grown again, wherever it has to go.
        const size_t grown = c.made + 2 * large;
        block = GlobalReAlloc(block, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(GlobalSize(block), grown);
        bytes = static_cast<uint8_t*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10), std::string(10, 0x5A))
            << "the bytes kept stay";
        EXPECT_EQ(FirstNonZero(bytes, 10, grown), grown);
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

#ifndef _WIN32
// What the stand-ins do not support fails and leaves the block as it was.
TEST(GlobalMemory, UnsupportedFlagsAreRefused) {
    auto* fixed = static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, 4));
    ASSERT_NE(fixed, nullptr);
    std::memcpy(fixed, "abcd", 4);
    HGLOBAL moveable = GlobalAlloc(kFlags, 4);
    ASSERT_NE(moveable, nullptr);
    const struct {
        HGLOBAL block;
        SIZE_T bytes;
        UINT flags;
    } cases[] = {
        {fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE},  // Win32 would make it moveable, with a new handle
        {moveable, 16, GMEM_DISCARDABLE},
        {moveable, 16, GMEM_MOVEABLE | GMEM_DISCARDABLE},
        {moveable, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlobalReAlloc(c.block, c.bytes, c.flags), nullptr) << c.flags;
        EXPECT_EQ(GlobalSize(c.block), 4u) << c.flags;
    }
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed), 4), "abcd");
    EXPECT_EQ(GlobalFree(fixed), nullptr);
    EXPECT_EQ(GlobalFree(moveable), nullptr);
}
#endif

// Natively each probe has a fast path (the kernel's direct answer) and a
// slow one for where that answer is refused; both must hold.
class PointerProbes : public ::testing::TestWithParam<bool> {
protected:
#ifndef _WIN32
    void SetUp() override { faults::ForceSlowProbes(GetParam()); }
    void TearDown() override { faults::Reset(); }
#endif
};

TEST_P(PointerProbes, RejectNullUnmappedAndReadOnlyMemory) {
    int local = 0;
    EXPECT_FALSE(IsBadReadPtr(&local, sizeof local));
    EXPECT_FALSE(IsBadWritePtr(&local, sizeof local));
    EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
    EXPECT_TRUE(IsBadWritePtr(nullptr, 1));

    GuardedMemory readOnly(GuardedMemory::Access::ReadOnly);
    ASSERT_TRUE(readOnly.Valid());
    std::memcpy(readOnly.End() - 8, "abc", 4);
    std::memcpy(readOnly.End() - 4, "wxyz", 4);  // no zero before the guard page
    readOnly.Seal();
    EXPECT_FALSE(IsBadReadPtr(readOnly.End() - 4, 4));
    EXPECT_TRUE(IsBadReadPtr(readOnly.End() - 4, 5));  // one byte into the guard page
    EXPECT_TRUE(IsBadWritePtr(readOnly.End() - 4, 1));
    EXPECT_TRUE(IsBadReadPtr(readOnly.Inaccessible(), 1));
    EXPECT_TRUE(IsBadWritePtr(readOnly.Inaccessible(), 1));

    // Strings: readable up to their zero, or up to the limit.
    const char* terminated = reinterpret_cast<const char*>(readOnly.End() - 8);
    const char* unterminated = reinterpret_cast<const char*>(readOnly.End() - 4);
    EXPECT_FALSE(IsBadStringPtrA(terminated, UINT_PTR(-1)));
    EXPECT_TRUE(IsBadStringPtrA(unterminated, UINT_PTR(-1)));
    EXPECT_FALSE(IsBadStringPtrA(unterminated, 4));
    EXPECT_TRUE(IsBadStringPtrA(nullptr, 4));

    GuardedMemory writable;
    ASSERT_TRUE(writable.Valid());
    writable.Seal();
    EXPECT_FALSE(IsBadWritePtr(writable.End() - 8, 8));
    EXPECT_TRUE(IsBadWritePtr(writable.End() - 8, 9));
}

// A range asked about for reading and writing at once answers as the two
// probes would: memory that either refuses makes the answer no.
TEST_P(PointerProbes, ReadableAndWritableAnswersAsBothProbes) {
    int local = 0;
    GuardedMemory readOnly(GuardedMemory::Access::ReadOnly);
    GuardedMemory writable;
    ASSERT_TRUE(readOnly.Valid());
    ASSERT_TRUE(writable.Valid());
    readOnly.Seal();
    writable.Seal();
    const struct {
        void* at;
        size_t bytes;
        bool expected;
    } cases[] = {
        {&local, sizeof local, true},        {writable.End() - 8, 8, true},
        {writable.End() - 4096, 4096, true}, {writable.End() - 4, 8, false},  // into the guard page
        {writable.Inaccessible(), 1, false}, {readOnly.End() - 8, 8, false},
        {readOnly.Inaccessible(), 1, false}, {nullptr, 8, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableAndWritable(c.at, c.bytes), c.expected) << c.at << " " << c.bytes;
        EXPECT_EQ(!IsBadReadPtr(c.at, c.bytes) && !IsBadWritePtr(c.at, c.bytes), c.expected)
            << c.at << " " << c.bytes;
    }
}

// A span of many pages is answered as a probe of each page would be: an
// inaccessible page anywhere in it, early or past the first few hundred,
// makes it unreadable; the spans on either side of that page are readable.
TEST_P(PointerProbes, SpansOfManyPagesAnswerForEachPage) {
    for (const size_t hole : {size_t(3), size_t(300)}) {
        MemoryWithAHole memory(600, hole);
        ASSERT_TRUE(memory.Valid());
        const size_t page = memory.PageBytes();
        EXPECT_TRUE(IsBadReadPtr(memory.Page(0), 600 * page)) << hole;
        EXPECT_TRUE(IsBadReadPtr(memory.Page(0) + 1, hole * page)) << hole;  // its last byte in the hole
        EXPECT_FALSE(IsBadReadPtr(memory.Page(0) + 1, hole * page - 1)) << hole;
        EXPECT_FALSE(IsBadReadPtr(memory.Page(hole + 1), (599 - hole) * page)) << hole;
        EXPECT_TRUE(IsBadReadPtr(memory.Hole() + page - 1, 2)) << hole;
    }
}

#ifndef _WIN32
// Mapped readable and writable, yet SIGBUS on access: the mapping table
// says yes, the probes must say no.
TEST_P(PointerProbes, RejectPagesPastTheEndOfAMappedFile) {
    FileMappingPastEnd mapping;
    ASSERT_TRUE(mapping.Valid());
    uint8_t* const past = mapping.PastEnd();
    EXPECT_TRUE(IsBadReadPtr(past, 1));
    EXPECT_TRUE(IsBadWritePtr(past, 4));
    EXPECT_TRUE(IsBadWritePtr(past + 100, 4));
    EXPECT_TRUE(IsBadReadPtr(past - 2, 4));
    EXPECT_TRUE(IsBadWritePtr(past - 2, 4));
    EXPECT_FALSE(IsBadReadPtr(past - 4, 4));
    EXPECT_FALSE(IsBadWritePtr(past - 4, 4));
    EXPECT_FALSE(ReadableAndWritable(past - 4, 8));
    EXPECT_TRUE(ReadableAndWritable(past - 4, 4));

    std::memset(past - 8, 'x', 8);  // no zero before the end of the file
    EXPECT_TRUE(IsBadStringPtrA(reinterpret_cast<const char*>(past - 8), UINT_PTR(-1)));
    EXPECT_FALSE(IsBadStringPtrA(reinterpret_cast<const char*>(past - 8), 8));
    past[-1] = 0;
    EXPECT_FALSE(IsBadStringPtrA(reinterpret_cast<const char*>(past - 8), UINT_PTR(-1)));
}

// A write probe changes no byte, so a thread writing there meanwhile loses nothing.
// The read probe asks the kernel about this process by its id; a child of
// a fork is another process and must be asked about as itself.
TEST_P(PointerProbes, ChildOfAForkProbesItsOwnMemory) {
    int local = 0;
    EXPECT_FALSE(IsBadReadPtr(&local, 1));  // the parent's id is known before the fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Mapped in the child only: the parent has nothing there.
        void* mine = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        const bool right = mine != MAP_FAILED && !IsBadReadPtr(mine, 4096);
        if (mine != MAP_FAILED) munmap(mine, 4096);
        const bool gone = IsBadReadPtr(mine, 1);
        _exit(right && gone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_P(PointerProbes, WriteProbeLeavesTheBytesAlone) {
    GuardedMemory memory;
    ASSERT_TRUE(memory.Valid());
    memory.Seal();
    std::memcpy(memory.End() - 8, "abcdefgh", 8);
    EXPECT_FALSE(IsBadWritePtr(memory.End() - 5, 3));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.End() - 8), 8), "abcdefgh");
}

INSTANTIATE_TEST_SUITE_P(Path, PointerProbes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Slow" : "Fast");
                         });
#else
INSTANTIATE_TEST_SUITE_P(System, PointerProbes, ::testing::Values(false));
#endif

TEST(Cursor, SetCursorAnswersThePreviousOne) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(arrow, wait);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    {
        SetCursor(arrow);
        const WaitCursor guard;
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

#ifndef _WIN32
TEST(CodePage, CharLowerFoldsAsciiAnd1252Capitals) {
    char text[] = "ABC xyz \xc0\xc9\xde \xd7 \x8a\x8c\x8e\x9f 09";
    EXPECT_EQ(CharLowerA(text), text);
    EXPECT_STREQ(text, "abc xyz \xe0\xe9\xfe \xd7 \x9a\x9c\x9e\xff 09");
}

TEST(SystemColors, DefaultPalette) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(8), 0x000000u);   // window text
    EXPECT_EQ(GetSysColor(13), 0xD77800u);  // highlight, 0x00BBGGRR
    EXPECT_EQ(GetSysColor(-1), 0u);
}

TEST(Files, WriteAndCutAtTheCurrentPosition) {
    char path[] = "/tmp/rv12_platform_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const HANDLE file = reinterpret_cast<HANDLE>(intptr_t(fd));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    lseek(fd, 4, SEEK_SET);
    ASSERT_TRUE(SetEndOfFile(file));
    ASSERT_TRUE(WriteFile(file, "ab", 2, &written, nullptr));
    char back[16] = {};
    EXPECT_EQ(pread(fd, back, sizeof back, 0), 6);
    EXPECT_STREQ(back, "0123ab");
    close(fd);
    std::remove(path);
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));  // closed
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(SetEndOfFile(INVALID_HANDLE_VALUE));
}

// A handle is a descriptor; a value beyond the descriptors is none, even
// when its low 32 bits name an open one.
TEST(Files, HandlesOutsideTheDescriptorRangeNameNoFile) {
    char path[] = "/tmp/rv12_platform_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "keep", 4), 4);
    std::vector<HANDLE> handles = {reinterpret_cast<HANDLE>(intptr_t(-2)),
                                   reinterpret_cast<HANDLE>(intptr_t(INT32_MIN) | fd)};
    if (sizeof(HANDLE) > 4) {
        handles.push_back(reinterpret_cast<HANDLE>((uintptr_t(1) << 32) | uintptr_t(fd)));
        handles.push_back(reinterpret_cast<HANDLE>((uintptr_t(1) << 63) | uintptr_t(fd)));
    }
    for (HANDLE handle : handles) {
        DWORD written = 7;
        EXPECT_FALSE(WriteFile(handle, "x", 1, &written, nullptr)) << handle;
        EXPECT_EQ(written, 0u);
        EXPECT_FALSE(SetEndOfFile(handle)) << handle;
    }
    char back[8] = {};
    EXPECT_EQ(pread(fd, back, sizeof back, 0), 4);
    EXPECT_STREQ(back, "keep");
    close(fd);
    std::remove(path);
}

// The pages of freed large blocks are kept for the thread that freed them:
// the newest block's, one for each of at most a few threads, none of a block
// beyond the bound, and no more than the bound in all; a large block made by
// that thread takes them.
TEST(GlobalMemory, KeptPagesStayWithinTheirBound) {
    const size_t megabyte = size_t(1) << 20;
    const auto madeAndFreed = [](size_t bytes) {
        HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, bytes);
        ASSERT_EQ(GlobalFree(block), nullptr);
    };
    std::thread([&] {
        const size_t before = faults::KeptBlockBytes();
        madeAndFreed(global_memory::kMostKeptBytes + megabyte);
        EXPECT_EQ(faults::KeptBlockBytes(), before) << "a block beyond the bound is not kept";
        madeAndFreed(megabyte);
        EXPECT_EQ(faults::KeptBlockBytes(), before + megabyte);
        madeAndFreed(2 * megabyte);
        EXPECT_EQ(faults::KeptBlockBytes(), before + 2 * megabyte) << "the newest block's pages only";
        HGLOBAL reuse = GlobalAlloc(kFlags, 2 * megabyte);
        EXPECT_EQ(faults::KeptBlockBytes(), before) << "taken by the next large block";
        GlobalFree(reuse);
    }).join();
    // Each of more threads than are kept frees a block in turn: the last
    // ones' pages are kept, one block's each.
    for (size_t i = 0; i <= global_memory::kKeptThreads; ++i) std::thread(madeAndFreed, megabyte).join();
    EXPECT_EQ(faults::KeptBlockBytes(), global_memory::kKeptThreads * megabyte);
    // Two blocks that together exceed the bound: the newer one's pages take
    // the place of all the others'.
    const size_t most = global_memory::kMostKeptBytes;
    const size_t large = most / 2 + megabyte;
    std::thread(madeAndFreed, large).join();
    EXPECT_EQ(faults::KeptBlockBytes(), (global_memory::kKeptThreads - 1) * megabyte + large);
    std::thread(madeAndFreed, large).join();
    EXPECT_EQ(faults::KeptBlockBytes(), large);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The pages kept of a freed block cannot be used through the freed handle
// unseen: the address sanitizer reports it.
TEST(GlobalMemoryDeathTest, UseAfterFreeOfKeptPagesIsReported) {
    auto* block = static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, 2 * global_memory::kMappedFrom));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalFree(block), nullptr);
    EXPECT_DEATH(block[100] = 1, "use-after-poison");
}
#endif
#endif

TEST(FaultSeam, FailsTheKthCallOnly) {
    using faults::Service;
    faults::Reset();
    faults::FailNthCall(Service::GlobalAlloc, 2);
    HGLOBAL first = GlobalAlloc(kFlags, 1);
    HGLOBAL second = GlobalAlloc(kFlags, 1);
    HGLOBAL third = GlobalAlloc(kFlags, 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(faults::CallCount(Service::GlobalAlloc), 3u);
    const size_t live = faults::LiveBlocks();
    GlobalFree(first);
    GlobalFree(third);
    EXPECT_EQ(faults::LiveBlocks(), live - 2);

    // A short write reports what it wrote.
    char path[] = "/tmp/rv12_platform_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    faults::FailNthCall(Service::ShortWrite, 1);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(reinterpret_cast<HANDLE>(intptr_t(fd)), "abcde", 5, &written, nullptr));
    EXPECT_EQ(written, 4u);
    close(fd);
    std::remove(path);

    faults::Reset();
    EXPECT_EQ(faults::CallCount(Service::GlobalAlloc), 0u);
    HGLOBAL after = GlobalAlloc(kFlags, 1);
    EXPECT_NE(after, nullptr);
    GlobalFree(after);
}
#endif

}  // namespace
}  // namespace rv12::testing

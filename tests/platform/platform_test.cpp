// The platform services as the filter and its hosts rely on them. The
// memory, probe and cursor cases run against the real API on Windows too,
// so the portable stand-ins are held to what Win32 does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/guarded_memory.h"
#include "platform/guards.h"
#include "platform/platform.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdio>

#include "platform/fault_injection.h"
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
    for (HGLOBAL handle : {static_cast<HGLOBAL>(bytes), freed}) {
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GlobalUnlock(handle), FALSE);
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalReAlloc(handle, 16, kFlags), nullptr);
        EXPECT_EQ(GlobalFree(handle), handle);
    }
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}
#endif

TEST(PointerProbes, RejectNullUnmappedAndReadOnlyMemory) {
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
TEST(CodePage, Windows1252) {
    // Every byte maps to one unit and back.
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        WCHAR unit = 0;
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1), 1);
        char back = 0;
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &unit, 1, &back, 1, nullptr, &usedDefault), 1);
        EXPECT_EQ(back, byte) << b;
        EXPECT_FALSE(usedDefault) << b;
    }
    const char high[] = "\x80\x9f\xe9";
    WCHAR units[4] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, high, -1, units, 4), 4);
    EXPECT_EQ(units[0], 0x20AC);
    EXPECT_EQ(units[1], 0x0178);
    EXPECT_EQ(units[2], 0x00E9);
    EXPECT_EQ(units[3], 0);

    // What 1252 cannot hold becomes "?", a surrogate pair a single one.
    const WCHAR wide[] = {0x4E00, 'a', 0xD83D, 0xDE00, 0x20AC, 0};
    char out[8] = {};
    BOOL usedDefault = FALSE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, out, 8, nullptr, &usedDefault), 5);
    EXPECT_STREQ(out, "?a?\x80");
    EXPECT_TRUE(usedDefault);
    // Asking for the size, and a buffer too small.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, high, -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, high, -1, units, 3), 0);
}

TEST(CodePage, CharLowerFoldsAsciiAnd1252Capitals) {
    char text[] = "ABC xyz \xc0\xc9\xde \xd7 \x8a\x8c\x8e\x9f 09";
    EXPECT_EQ(CharLowerA(text), text);
    EXPECT_STREQ(text, "abc xyz \xe0\xe9\xfe \xd7 \x9a\x9c\x9e\xff 09");
}

TEST(SystemColors, DefaultPalette) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(8), 0x000000u);     // window text
    EXPECT_EQ(GetSysColor(13), 0xD77800u);    // highlight, 0x00BBGGRR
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

// Portable stand-ins for the Win32 services the filter uses besides global
// memory: files, pointer probes that reject unmapped and read-only memory,
// Windows-1252 as the ANSI code page, the cursor and the default palette.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace {

// ---- pointer probing ----------------------------------------------------

size_t PageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Mapping permissions from /proc/self/maps for [start, end): every byte
// must lie in a mapping with the wanted permission.
bool RangeHasPermission(uintptr_t start, uintptr_t end, char perm, int column) {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return false;
    uintptr_t covered = start;
    char line[512];
    while (covered < end && std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &lo, &hi, perms) != 3) continue;
        if (covered >= lo && covered < hi) {
            if (perms[column] != perm) break;
            covered = hi;
        }
    }
    std::fclose(maps);
    return covered >= end;
}

// One byte per page is enough: permissions are per page.
bool PageReadable(uintptr_t address) {
    unsigned char byte;
    iovec local{&byte, 1};
    iovec remote{reinterpret_cast<void*>(address), 1};
    const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got == 1) return true;
    if (errno == EFAULT) return false;
    // No process_vm_readv here: fall back to the mapping table.
    return RangeHasPermission(address, address + 1, 'r', 0);
}

bool Readable(const void* p, size_t bytes) {
    if (!p) return false;
    if (bytes == 0) return true;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    if (start + bytes < start) return false;
    const size_t page = PageSize();
    for (uintptr_t at = start; at < start + bytes; at = (at / page + 1) * page) {
        if (!PageReadable(at)) return false;
    }
    return true;
}

// Every page of [start, end) writable. The kernel is asked to fault the
// pages in as a write would, without writing (MADV_POPULATE_WRITE, Linux
// 5.14): it succeeds only where a write would succeed and leaves the bytes
// alone, so a thread writing there at the same time loses nothing (reading a
// byte and writing it back could undo such a write). Any refusal (unmapped,
// read-only or inaccessible pages, a mapping it cannot populate, no memory
// to populate with, an older kernel without that advice) leaves the answer
// to the mapping table, which is slow but exact; usable pointers are the
// common case.
bool Writable(uintptr_t start, uintptr_t end) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = PageSize();
    const uintptr_t first = start / page * page;
    const uintptr_t last = (end - 1) / page * page;  // end > start here
    if (last <= UINTPTR_MAX - page &&
        madvise(reinterpret_cast<void*>(first), last + page - first, MADV_POPULATE_WRITE) == 0)
        return true;
#endif
    return RangeHasPermission(start, end, 'w', 1);
}

// ---- Windows-1252 -------------------------------------------------------

// 0x80..0x9F; the five bytes 1252 leaves undefined map to the same C1 value.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ByteToUnit(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kHigh1252[b - 0x80] : char16_t(b);
}

// -1 when 1252 has no byte for the unit.
int UnitToByte(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i) {
        if (kHigh1252[i] == u) return 0x80 + i;
    }
    return -1;
}

std::atomic<HCURSOR> g_cursor{nullptr};
// Distinct, stable cursor values; never dereferenced.
unsigned char g_waitCursor;
unsigned char g_arrowCursor;

}  // namespace


using rv12::faults::Service;
using rv12::faults::ShouldFail;


BOOL WriteFile(HANDLE file, const void* data, DWORD bytes, DWORD* written, void*) {
    if (written) *written = 0;
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(file));
    if (fd < 0) return FALSE;
    if (ShouldFail(Service::WriteFile)) return FALSE;
    DWORD want = bytes;
    if (ShouldFail(Service::ShortWrite) && want > 0) want -= 1;
    const auto* p = static_cast<const unsigned char*>(data);
    DWORD done = 0;
    while (done < want) {
        const ssize_t n = ::write(fd, p + done, want - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (written) *written = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(file));
    if (fd < 0) return FALSE;
    if (ShouldFail(Service::SetEndOfFile)) return FALSE;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0) return FALSE;
    return ::ftruncate(fd, at) == 0;
}

BOOL IsBadReadPtr(const void* p, UINT_PTR bytes) { return !Readable(p, bytes); }

BOOL IsBadWritePtr(void* p, UINT_PTR bytes) {
    if (!p) return TRUE;
    if (bytes == 0) return FALSE;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    if (start + bytes < start) return TRUE;
    return !Writable(start, start + bytes);
}

// Readable up to and including the terminating zero, or maxChars bytes.
BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR maxChars) {
    if (!p) return TRUE;
    const size_t page = PageSize();
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    UINT_PTR left = maxChars;
    while (left > 0) {
        if (!PageReadable(at)) return TRUE;
        const uintptr_t pageEnd = (at / page + 1) * page;
        const size_t span = static_cast<size_t>(std::min<uintptr_t>(pageEnd - at, left));
        if (std::memchr(reinterpret_cast<const void*>(at), 0, span)) return FALSE;
        left -= span;
        at = pageEnd;
    }
    return FALSE;
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR bytes, int byteCount, LPWSTR out, int outUnits) {
    if (!bytes || byteCount == 0 || outUnits < 0) return 0;
    if (ShouldFail(Service::MultiByteToWideChar)) return 0;
    const size_t n = byteCount < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(byteCount);
    if (outUnits == 0) return static_cast<int>(n);
    if (n > static_cast<size_t>(outUnits)) return 0;
    for (size_t i = 0; i < n; ++i) out[i] = ByteToUnit(static_cast<unsigned char>(bytes[i]));
    return static_cast<int>(n);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideCount, LPSTR out, int outBytes,
                        LPCSTR defaultChar, BOOL* usedDefault) {
    if (usedDefault) *usedDefault = FALSE;
    if (!wide || wideCount == 0 || outBytes < 0) return 0;
    if (ShouldFail(Service::WideCharToMultiByte)) return 0;
    size_t n = 0;
    if (wideCount < 0) {
        while (wide[n]) ++n;
        ++n;  // the terminator is converted too
    } else {
        n = static_cast<size_t>(wideCount);
    }
    const char fallback = defaultChar ? *defaultChar : '?';
    size_t produced = 0;
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = wide[i];
        int b = UnitToByte(u);
        // A surrogate pair is one character: one default byte for both units.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) ++i;
        if (b < 0) {
            b = static_cast<unsigned char>(fallback);
            if (usedDefault) *usedDefault = TRUE;
        }
        if (outBytes != 0) {
            if (produced >= static_cast<size_t>(outBytes)) return 0;
            out[produced] = static_cast<char>(b);
        }
        ++produced;
    }
    return static_cast<int>(produced);
}

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int lstrlenW(LPCWSTR s) {
    if (!s) return 0;
    int n = 0;
    while (s[n]) ++n;
    return n;
}

// ASCII and the Windows-1252 capitals.
LPSTR CharLowerA(LPSTR s) {
    if (!s) return s;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(s); *p; ++p) {
        const unsigned char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            *p = static_cast<unsigned char>(c + 0x20);
        } else if (c == 0x8A || c == 0x8C || c == 0x8E) {
            *p = static_cast<unsigned char>(c + 0x10);
        } else if (c == 0x9F) {
            *p = 0xFF;
        }
    }
    return s;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    return name == IDC_WAIT ? static_cast<HCURSOR>(&g_waitCursor) : static_cast<HCURSOR>(&g_arrowCursor);
}

HCURSOR SetCursor(HCURSOR cursor) { return g_cursor.exchange(cursor); }

HCURSOR GetCursor() { return g_cursor.load(); }

// The Windows default palette, 0x00BBGGRR.
DWORD GetSysColor(int index) {
    static const DWORD kPalette[31] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
    return (index >= 0 && index < 31) ? kPalette[index] : 0;
}

#endif  // !_WIN32

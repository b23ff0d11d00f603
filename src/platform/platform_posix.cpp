// Portable stand-ins for the Win32 services the filter uses besides global
// memory: files, pointer probes that reject every pointer an access through
// which could fault, Windows-1252 as the ANSI code page, the cursor and the
// default palette. The same file serves Linux and WebAssembly; only the
// probes differ.
#ifndef _WIN32

#include <fcntl.h>
#include <unistd.h>
#if !defined(__wasm__)
#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/fault_points.h"
#include "platform/platform.h"

namespace {

using rv12::faults::SlowProbesForced;

// ---- pointer probing ----------------------------------------------------

#if defined(__wasm__)

// WebAssembly has one linear memory and no pages to protect: every byte of
// it can be read and written, and an access past its end traps. A probe is
// therefore a bounds check against the memory's present size; whatever lies
// inside it is accessible. Null stays refused, as on every other build.
constexpr uintptr_t kWasmPageBytes = 65536;

uintptr_t MemoryEnd() { return uintptr_t(__builtin_wasm_memory_size(0)) * kWasmPageBytes; }

bool InMemory(const void* p, size_t bytes) {
    if (!p) return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    if (start + bytes < start) return false;
    return start + bytes <= MemoryEnd();
}

#else  // Linux
//
// Whether memory can be read or written is asked of the kernel, never found
// out by touching it: in the host's process a fault is a signal. Each probe
// is a system call that reports a fault as EFAULT instead of raising one.
//
//   answer of the fast probe          then
//   success                           accessible
//   EFAULT (SIGSEGV or SIGBUS ahead)  not accessible
//   anything else (EPERM from a       the slow probe decides; when it cannot
//   sandbox, an older kernel, ...)    run either, not accessible
//
// The mapping table (/proc/self/maps) is no answer: a page of a file mapping
// that lies past the end of the file is mapped writable and still faults.
// Permissions are per page, so one probe per page is enough.

size_t PageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// This process's id for process_vm_readv, asked of the kernel once (each
// getpid is a system call) and again in the child after a fork.
pid_t OwnProcess() {
    static std::atomic<pid_t> own{0};
    static std::once_flag forks;
    std::call_once(forks, [] {
        pthread_atfork(nullptr, nullptr, [] { own.store(0, std::memory_order_relaxed); });
    });
    pid_t pid = own.load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = getpid();
        own.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// Reads one byte of each page asked about: through process_vm_readv on this
// process, else by writing it into a pipe of the probe's own and reading it
// back. Neither touches the memory from user space.
class ReadProbe {
public:
    ReadProbe() = default;
    ~ReadProbe() {
        if (pipe_[0] >= 0) close(pipe_[0]);
        if (pipe_[1] >= 0) close(pipe_[1]);
    }
    ReadProbe(const ReadProbe&) = delete;
    ReadProbe& operator=(const ReadProbe&) = delete;

    bool PageReadable(uintptr_t address) {
        if (!SlowProbesForced()) {
            unsigned char byte;
            iovec local{&byte, 1};
            iovec remote{reinterpret_cast<void*>(address), 1};
            const ssize_t got = process_vm_readv(OwnProcess(), &local, 1, &remote, 1, 0);
            if (got == 1) return true;
            if (got < 0 && errno == EFAULT) return false;
        }
        return ThroughPipe(address);
    }

private:
    bool ThroughPipe(uintptr_t address) {
        if (pipe_[0] < 0 && pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
            pipe_[0] = pipe_[1] = -1;
            return false;
        }
        ssize_t n;
        do n = ::write(pipe_[1], reinterpret_cast<const void*>(address), 1);
        while (n < 0 && errno == EINTR);
        if (n != 1) return false;
        unsigned char byte;
        do n = ::read(pipe_[0], &byte, 1);
        while (n < 0 && errno == EINTR);
        return n == 1;
    }

    int pipe_[2] = {-1, -1};
};

// One byte of each of up to kBatchPages pages read in one process_vm_readv
// call: a span of many pages costs one system call, not one a page. The
// kernel stops at the first page that faults and answers how many it read;
// that page is then asked about alone, so the answer is the one a probe of
// each page would give.
constexpr size_t kBatchPages = 256;

bool Readable(const void* p, size_t bytes) {
    if (!p) return false;
    if (bytes == 0) return true;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    if (start + bytes < start) return false;
    const uintptr_t end = start + bytes;
    const size_t page = PageSize();
#ifdef MADV_POPULATE_READ
    // The kernel maps the pages for reading as a read would, without reading
    // (Linux 5.14): it succeeds only where a read would succeed, EFAULT where
    // one would fault; at a third of the cost of reading a byte of each page
    // for a long span, two thirds for a page. Any other answer (EINVAL for a
    // page without read access or an older kernel, ENOMEM for a hole or a
    // lack of memory) leaves it to the page probes.
    const uintptr_t first = start / page * page;
    const uintptr_t last = (end - 1) / page * page;
    if (!SlowProbesForced() && last <= UINTPTR_MAX - page) {
        if (madvise(reinterpret_cast<void*>(first), last + page - first, MADV_POPULATE_READ) == 0)
            return true;
        if (errno == EFAULT) return false;
    }
#endif
    ReadProbe probe;
    iovec remote[kBatchPages];
    unsigned char sink[kBatchPages];
    for (uintptr_t at = start; at < end;) {
        size_t count = 0;
        for (uintptr_t next = at; next < end && count < kBatchPages; next = (next / page + 1) * page)
            remote[count++] = iovec{reinterpret_cast<void*>(next), 1};
        ssize_t got = -1;
        if (count > 1 && !SlowProbesForced()) {
            iovec local{sink, count};
            got = process_vm_readv(OwnProcess(), &local, 1, remote, count, 0);
        }
        if (got == ssize_t(count)) {
            at = reinterpret_cast<uintptr_t>(remote[count - 1].iov_base) / page * page + page;
            continue;
        }
        // One page at a time from the first the batch did not read.
        const size_t from = got > 0 ? size_t(got) : 0;
        for (size_t i = from; i < count; ++i)
            if (!probe.PageReadable(reinterpret_cast<uintptr_t>(remote[i].iov_base))) return false;
        at = reinterpret_cast<uintptr_t>(remote[count - 1].iov_base) / page * page + page;
    }
    return true;
}

// An atomic add of zero to the aligned word at the address, done by the
// kernel (futex FUTEX_WAKE_OP, waking nobody): it faults the page in for
// writing and answers EFAULT where a write would fault. The word keeps its
// value, even against a thread writing it at the same time.
bool WordWritable(uintptr_t address) {
    alignas(4) static int32_t nobodyWaits = 0;
    const uintptr_t word = address & ~uintptr_t(3);
    long result;
    do {
        result = syscall(SYS_futex, &nobodyWaits, FUTEX_WAKE_OP | FUTEX_PRIVATE_FLAG, 0, nullptr,
                         reinterpret_cast<void*>(word), FUTEX_OP(FUTEX_OP_ADD, 0, FUTEX_OP_CMP_EQ, 0));
    } while (result < 0 && errno == EINTR);
    return result >= 0;
}

// Every page of [start, end) writable. The fast probe asks the kernel to
// fault the pages in as a write would, without writing (MADV_POPULATE_WRITE,
// Linux 5.14): it succeeds only where a write would succeed and leaves the
// bytes alone. EINVAL there is no answer: a read-only mapping and an older
// kernel give it alike.
bool Writable(uintptr_t start, uintptr_t end) {
    const uintptr_t page = PageSize();
    const uintptr_t first = start / page * page;
    const uintptr_t last = (end - 1) / page * page;  // end > start here
#ifdef MADV_POPULATE_WRITE
    // A page or two (a result slot) cost less asked word by word.
    if (!SlowProbesForced() && last - first > page && last <= UINTPTR_MAX - page) {
        if (madvise(reinterpret_cast<void*>(first), last + page - first, MADV_POPULATE_WRITE) == 0)
            return true;
        if (errno == EFAULT) return false;
    }
#endif
    for (uintptr_t at = first;; at += page) {
        if (!WordWritable(std::max(at, start))) return false;
        if (at == last) return true;
    }
}

#endif  // __wasm__

// A handle is a descriptor cast to a pointer; any other value names no file.
int Descriptor(HANDLE file) {
    const intptr_t value = reinterpret_cast<intptr_t>(file);
    return value >= 0 && value <= INT_MAX ? int(value) : -1;
}

// ---- Windows-1252 -------------------------------------------------------

// 0x80..0x9F; the five bytes 1252 leaves undefined map to the same C1 value.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
    const int fd = Descriptor(file);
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
    const int fd = Descriptor(file);
    if (fd < 0) return FALSE;
    if (ShouldFail(Service::SetEndOfFile)) return FALSE;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0) return FALSE;
    return ::ftruncate(fd, at) == 0;
}

#if defined(__wasm__)

BOOL IsBadReadPtr(const void* p, UINT_PTR bytes) { return !InMemory(p, bytes); }

BOOL IsBadWritePtr(void* p, UINT_PTR bytes) { return !InMemory(p, bytes); }

// Readable up to and including the terminating zero, or maxChars bytes.
BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR maxChars) {
    if (!p) return TRUE;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t end = MemoryEnd();
    if (start >= end) return maxChars != 0;
    const size_t span = static_cast<size_t>(std::min<uintptr_t>(end - start, maxChars));
    if (std::memchr(p, 0, span)) return FALSE;
    return span < maxChars;
}

#else  // Linux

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
    ReadProbe probe;
    while (left > 0) {
        if (!probe.PageReadable(at)) return TRUE;
        const uintptr_t pageEnd = (at / page + 1) * page;
        const size_t span = static_cast<size_t>(std::min<uintptr_t>(pageEnd - at, left));
        if (std::memchr(reinterpret_cast<const void*>(at), 0, span)) return FALSE;
        left -= span;
        at = pageEnd;
    }
    return FALSE;
}

#endif  // __wasm__

int MultiByteToWideChar(UINT, DWORD, LPCSTR bytes, int byteCount, LPWSTR out, int outUnits) {
    if (!bytes || byteCount == 0 || outUnits < 0) return 0;
    if (ShouldFail(Service::MultiByteToWideChar)) return 0;
    const size_t n = byteCount < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(byteCount);
    if (outUnits == 0) return static_cast<int>(n);
    if (n > static_cast<size_t>(outUnits)) return 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen ASCII bytes, most of a name, widen at once, without a look-up.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (_mm_movemask_epi8(v) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    // The last sixteen, overlapping units already made, when every byte
    // before was ASCII and they are too.
    if (n >= 16 && i < n && i + 16 > n) {
        const size_t last = n - 16;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last));
        if (_mm_movemask_epi8(v) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last + 8), _mm_unpackhi_epi8(v, zero));
            i = n;
        }
    }
#endif
    for (; i < n; ++i) out[i] = ByteToUnit(static_cast<unsigned char>(bytes[i]));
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

#if !defined(__wasm__)

// Every page that can be written can be read (Linux has no write-only
// memory: a mapping with write access can be read too), so the write probe
// answers for both.
bool rv12::ReadableAndWritable(void* p, size_t bytes) { return !IsBadWritePtr(p, bytes); }

#endif

#if defined(__wasm__)

DWORD GetCurrentThreadId() { return 1; }

#else

// The kernel's number of the thread, asked once per thread (each gettid is a
// system call). Numbers go up from one thread to the next, so a new thread
// does not take the number of one that ended a moment before.
DWORD GetCurrentThreadId() {
    static thread_local DWORD own = 0;
    if (own == 0) own = DWORD(syscall(SYS_gettid));
    return own;
}

#endif  // __wasm__

#endif  // !_WIN32

#include "platform/code_page.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace rv12 {

namespace {

// Without WC_NO_BEST_FIT_CHARS Windows maps many characters to look-alikes
// (U+FF1B to ";", U+2215 to "/", U+0100 to "A").
int WideToAnsi(const WCHAR* units, int count, char* out, int outBytes, BOOL* usedDefault) {
    if (usedDefault) *usedDefault = FALSE;
#ifdef _WIN32
    // A UTF-8 system code page has an exact form for every character and
    // takes neither the flag nor the report.
    if (GetACP() == CP_UTF8)
        return WideCharToMultiByte(CP_ACP, 0, units, count, out, outBytes, nullptr, nullptr);
#endif
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, out, outBytes, nullptr,
                               usedDefault);
}

}  // namespace

bool ToAnsi(const WCHAR* units, size_t count, std::string& ansi) {
    ansi.clear();
    // The system call treats a count of 0 as an error, but an empty text is a success here.
    if (count == 0) return true;
    // The system call takes an int count.
    if (count > size_t(INT_MAX)) return false;
    const int needed = WideToAnsi(units, int(count), nullptr, 0, nullptr);
    if (needed <= 0) return false;
    ansi.resize(size_t(needed));
    const int written = WideToAnsi(units, int(count), &ansi[0], needed, nullptr);
    if (written <= 0) {
        ansi.clear();
        return false;
    }
    ansi.resize(size_t(written));
    return true;
}

bool ToWide(const char* bytes, size_t count, WideString& wide) {
    wide.clear();
    if (count == 0) return true;
    if (count > size_t(INT_MAX)) return false;
    const int needed = MultiByteToWideChar(CP_ACP, 0, bytes, int(count), nullptr, 0);
    if (needed <= 0) return false;
    wide.resize(size_t(needed));
    const int written = MultiByteToWideChar(CP_ACP, 0, bytes, int(count), &wide[0], needed);
    if (written <= 0) {
        wide.clear();
        return false;
    }
    wide.resize(size_t(written));
    return true;
}

bool ToWide(const char* zeroTerminated, WideString& wide) {
    // The added 1 covers the terminating zero, so "" gives one zero unit.
    return ToWide(zeroTerminated, std::strlen(zeroTerminated) + 1, wide);
}

void Utf8ToWide(const char* bytes, size_t count, WideString& wide) {
    constexpr WCHAR kReplacement = 0xFFFD;
    wide.clear();
    wide.reserve(count);
    const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = at + count;
    while (at < end) {
        const unsigned char lead = *at++;
        if (lead < 0x80) {
            wide.push_back(WCHAR(lead));
            continue;
        }
        // The continuation bytes the lead asks for, and the range its first
        // one must lie in so that the form is neither overlong, a surrogate
        // nor past U+10FFFF.
        size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        uint32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            wide.push_back(kReplacement);
            continue;
        }
        size_t taken = 0;
        for (; taken < more && at < end; ++taken, ++at) {
            if (*at < low || *at > high) break;
            value = (value << 6) | (*at & 0x3F);
            low = 0x80, high = 0xBF;
        }
        if (taken < more) {
            wide.push_back(kReplacement);  // the bytes taken so far are its maximal part
        } else if (value >= 0x10000) {
            value -= 0x10000;
            wide.push_back(WCHAR(0xD800 + (value >> 10)));
            wide.push_back(WCHAR(0xDC00 + (value & 0x3FF)));
        } else {
            wide.push_back(WCHAR(value));
        }
    }
}

std::vector<size_t> UnitsWithoutAnsiForm(const WCHAR* units, size_t count) {
    std::vector<size_t> replaced;
    for (size_t i = 0; i < count; ++i) {
        char bytes[8];
        BOOL usedDefault = FALSE;
        // A unit the system refuses outright is listed too.
        if (WideToAnsi(units + i, 1, bytes, int(sizeof bytes), &usedDefault) <= 0 || usedDefault)
            replaced.push_back(i);
    }
    return replaced;
}

}  // namespace rv12

/*
 * Converts in two steps: a first system call without a buffer measures the result, and a second
 * fills a string of that size. The output is cleared at the start and after a failed fill, so a
 * false return leaves it empty. ToAnsi and UnitsWithoutAnsiForm both go through WideToAnsi and so
 * share its flags.
 */
#include "platform/code_page.h"

#include <climits>
#include <cstring>

namespace rv12 {

namespace {

// Without WC_NO_BEST_FIT_CHARS Windows maps many characters to look-alikes
// (U+FF1B to ";", U+2215 to "/", U+0100 to "A").
int WideToAnsi(const WCHAR* units, int count, char* out, int outBytes, BOOL* usedDefault) {
    // Set here because the UTF-8 branch passes no report pointer and would leave the caller's
    // variable untouched.
    if (usedDefault) *usedDefault = FALSE;
#ifdef _WIN32
    // A UTF-8 system code page has an exact form for every character and
    // takes neither the flag nor the report.
    if (GetACP() == CP_UTF8) return WideCharToMultiByte(CP_ACP, 0, units, count, out, outBytes, nullptr, nullptr);
#endif
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, out, outBytes, nullptr, usedDefault);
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

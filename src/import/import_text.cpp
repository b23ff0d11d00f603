// The import's input text: probed, and UTF-16 or marked UTF-8 converted to
// the ANSI code page.
#include "import/import_text.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "base/filter_result.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace rv12 {

namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;
constexpr uint16_t kSwappedByteOrderMark = 0xFFFE;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// Readability is a property of whole pages: once one unit of a page has
// been probed, the others of that page need no probe of their own.
constexpr uintptr_t kPageGranule = 4096;

// Units up to the first zero unit (the mark included). Each unit is probed
// before it is read; unreadable memory before the zero unit fails.
size_t CountReadableUnits(const unsigned char* text) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(text);
    uintptr_t readableEnd = start;
    for (size_t units = 0;; ++units) {
        const uintptr_t unit = start + 2 * units;
        if (unit < start || unit > UINTPTR_MAX - 2) Fail(FilterResult::InvalidInput);
        if (unit + 2 > readableEnd) {
            if (IsBadReadPtr(text + 2 * units, 2)) Fail(FilterResult::InvalidInput);
            // The end of the page that holds the unit's second byte.
            const uintptr_t pageEnd = ((unit + 1) & ~(kPageGranule - 1)) + kPageGranule;
            readableEnd = pageEnd > unit ? pageEnd : unit + 2;
        }
        const unsigned char* at = text + 2 * units;
        if (at[0] == 0 && at[1] == 0) return units;
    }
}

}  // namespace

void ImportText::Normalise(const void* text) {
    const unsigned char* bytes = static_cast<const unsigned char*>(text);
    if (bytes == nullptr || IsBadReadPtr(bytes, 1) || bytes[0] == 0) Fail(FilterResult::InvalidInput);
    // A non-empty text holds at least its first byte and a terminator.
    if (IsBadReadPtr(bytes, 2)) Fail(FilterResult::InvalidInput);
    const uint16_t first = uint16_t(bytes[0] | (bytes[1] << 8));
    if (first == kByteOrderMark || first == kSwappedByteOrderMark) {
        ConvertWide(bytes, first == kSwappedByteOrderMark);
        return;
    }
    if (IsBadStringPtrA(static_cast<const char*>(text), ~UINT_PTR(0))) Fail(FilterResult::InvalidInput);
    // The whole string is readable now, so the mark's third byte is too
    // when the first two are not its end.
    if (bytes[0] == kUtf8Mark[0] && bytes[1] == kUtf8Mark[1] && bytes[2] == kUtf8Mark[2]) {
        ConvertUtf8(static_cast<const char*>(text) + sizeof kUtf8Mark);
        return;
    }
    text_ = static_cast<const char*>(text);
}

void ImportText::ConvertUtf8(const char* afterMark) {
    // The terminating zero is converted too, so the wide text ends as the
    // one of a UTF-16 host does.
    WideString wide;
    Utf8ToWide(afterMark, std::strlen(afterMark) + 1, wide);
    if (wide.size() > size_t(INT_MAX)) Fail(FilterResult::InvalidInput);
    if (!ToAnsi(wide.data(), wide.size(), ansiCopy_)) Fail(FilterResult::InvalidInput);
    text_ = ansiCopy_.c_str();
}

void ImportText::ConvertWide(const unsigned char* text, bool swapped) {
    const size_t units = CountReadableUnits(text);  // the mark included
    if (units == 0 || units > size_t(INT_MAX)) Fail(FilterResult::InvalidInput);

    // The characters after the mark and the zero unit, in this machine's order.
    WideString wide(units, WCHAR(0));
    const int low = swapped ? 1 : 0;
    for (size_t i = 1; i < units; ++i) {
        const unsigned char* unit = text + 2 * i;
        wide[i - 1] = WCHAR(unit[low] | (unit[1 - low] << 8));
    }
    if (!ToAnsi(wide.data(), wide.size(), ansiCopy_)) Fail(FilterResult::InvalidInput);
    text_ = ansiCopy_.c_str();
}

}  // namespace rv12

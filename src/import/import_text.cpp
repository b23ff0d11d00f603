// The import's input text: probed and copied, and UTF-16 or marked UTF-8
// converted to the ANSI code page.
#include "import/import_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/filter_result.h"
#include "import/kept_text_room.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace rv12 {

namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;
constexpr uint16_t kSwappedByteOrderMark = 0xFFFE;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// Readability is a property of whole pages: one probe answers for a page.
constexpr uintptr_t kPageGranule = 4096;
// Spans grow from a page to this, so that a short text costs one probe and
// a long one few, and a span is still in the cache when it is searched.
constexpr size_t kLargestSpan = size_t(256) << 10;

// The index in bytes of the first zero unit of data[from, size), units of
// unitBytes bytes counted from data; npos for none.
size_t FindZeroUnit(const char* data, size_t from, size_t size, size_t unitBytes) {
    if (unitBytes == 1) {
        const void* zero = std::memchr(data + from, 0, size - from);
        return zero != nullptr ? size_t(static_cast<const char*>(zero) - data) : std::string::npos;
    }
    for (size_t at = from; at + 2 <= size; at += 2)
        if (data[at] == 0 && data[at + 1] == 0) return at;
    return std::string::npos;
}

// The bytes before the first zero unit (1 or 2 bytes) of the host's text at
// start. Each span is probed before it is searched; a span that fails its
// probe is probed again page by page, so that only an unreadable page before
// the zero unit fails (InvalidInput).
size_t MeasureHostText(const unsigned char* start, size_t unitBytes, bool firstSpanReadable) {
    uintptr_t at = reinterpret_cast<uintptr_t>(start);
    size_t span = ImportText::FirstSpan(start);
    bool pageByPage = false;
    bool probed = firstSpanReadable;  // the span's probe is known to pass
    size_t readable = 0;              // the bytes known readable, from start
    size_t checked = 0;               // whole units from start known to hold no zero unit
    for (;; probed = false) {
        if (at > UINTPTR_MAX - span) Fail(FilterResult::InvalidInput);
        if (!probed && IsBadReadPtr(reinterpret_cast<const void*>(at), span)) {
            if (span <= kPageGranule) Fail(FilterResult::InvalidInput);
            pageByPage = true;
            span = kPageGranule;
            continue;
        }
        // A unit that straddles two spans is looked at with the later one.
        readable += span;
        const size_t zero =
            FindZeroUnit(reinterpret_cast<const char*>(start), checked, readable, unitBytes);
        if (zero != std::string::npos) return zero;
        checked = readable - readable % unitBytes;
        at += span;
        span = pageByPage ? size_t(kPageGranule) : std::min(2 * span + kPageGranule, kLargestSpan);
        span -= span % kPageGranule;
    }
}

// The host's text at start, up to its first zero unit, copied into out in
// one read; everything after looks only at the copy. The copy ends at its
// own first zero unit too, in case a host thread wrote one since the text
// was measured.
void CopyHostText(const unsigned char* start, size_t unitBytes, std::string& out,
                  bool firstSpanReadable = false) {
    const size_t length = MeasureHostText(start, unitBytes, firstSpanReadable);
    // Copied in one pass, without zeroing the room first.
    out.assign(reinterpret_cast<const char*>(start), length);
    const size_t zero = FindZeroUnit(out.data(), 0, out.size(), unitBytes);
    if (zero != std::string::npos) out.resize(zero);
}

}  // namespace

// The copy, or the converted text, lands in the kept room.
ImportText::ImportText() : text_(KeptTextRoom::Take()) {}

ImportText::~ImportText() { KeptTextRoom::Return(std::move(text_)); }

size_t ImportText::FirstSpan(const void* text) {
    return size_t(kPageGranule - (reinterpret_cast<uintptr_t>(text) & (kPageGranule - 1)));
}

void ImportText::Normalise(const void* text, bool firstSpanReadable) {
    const unsigned char* bytes = static_cast<const unsigned char*>(text);
    // The first span's probe answers for the first byte.
    if (bytes == nullptr) Fail(FilterResult::InvalidInput);
    // A non-empty text holds at least its first byte and a terminator; the
    // first two bytes of the copy tell a mark.
    CopyHostText(bytes, 1, text_, firstSpanReadable);
    if (text_.empty()) Fail(FilterResult::InvalidInput);
    if (text_.size() < 2) return;
    const uint16_t first = uint16_t(uint8_t(text_[0]) | (uint8_t(text_[1]) << 8));
    if (first == kByteOrderMark || first == kSwappedByteOrderMark)
        ConvertWide(bytes, first == kSwappedByteOrderMark);
    else if (text_.size() >= 3 && std::memcmp(text_.data(), kUtf8Mark, sizeof kUtf8Mark) == 0)
        ConvertUtf8();
}

void ImportText::ConvertUtf8() {
    // The copy after the mark and its zero byte, so that the wide text ends
    // as the one of a UTF-16 host does.
    WideString wide;
    Utf8ToWide(text_.c_str() + sizeof kUtf8Mark, text_.size() - sizeof kUtf8Mark + 1, wide);
    if (wide.size() > size_t(INT_MAX)) Fail(FilterResult::InvalidInput);
    if (!ToAnsi(wide.data(), wide.size(), text_)) Fail(FilterResult::InvalidInput);
    text_.resize(std::strlen(text_.c_str()));
}

void ImportText::ConvertWide(const unsigned char* text, bool swapped) {
    CopyHostText(text + 2, 2, wideCopy_);
    const size_t units = wideCopy_.size() / 2 + 1;  // the mark included
    if (units > size_t(INT_MAX)) Fail(FilterResult::InvalidInput);

    // The characters after the mark and the zero unit, in this machine's order.
    WideString wide(units, WCHAR(0));
    const int low = swapped ? 1 : 0;
    const unsigned char* copied = reinterpret_cast<const unsigned char*>(wideCopy_.data());
    for (size_t i = 1; i < units; ++i) {
        const unsigned char* unit = copied + 2 * (i - 1);
        wide[i - 1] = WCHAR(unit[low] | (unit[1 - low] << 8));
    }
    std::string().swap(wideCopy_);
    if (!ToAnsi(wide.data(), wide.size(), text_)) Fail(FilterResult::InvalidInput);
    // The text ends at its first zero byte, the converted zero unit's or any before.
    text_.resize(std::strlen(text_.c_str()));
}

}  // namespace rv12

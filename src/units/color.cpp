// The color table with the named and system colors, color parsing and
// color texts.
#include "units/color.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/byte_scan.h"
#include "base/linear_probe.h"
#include "platform/platform.h"

namespace rv12 {

namespace {

struct NamedColor {
    const char* name;
    const char* text;
};

constexpr NamedColor kNamedColors[] = {
    {"black", "#000000"},  {"green", "#008000"},   {"silver", "#c0c0c0"}, {"lime", "#00ff00"},
    {"gray", "#808080"},   {"grey", "#808080"},    {"olive", "#808000"},  {"white", "#ffffff"},
    {"yellow", "#ffff00"}, {"maroon", "#800000"},  {"navy", "#000080"},   {"red", "#ff0000"},
    {"blue", "#0000ff"},   {"purple", "#800080"},  {"teal", "#008080"},   {"fuchsia", "#ff00ff"},
    {"aqua", "#00ffff"},   {"crimson", "#dc143c"}, {"indigo", "#4b0082"},
};

struct SystemColor {
    const char* name;
    int index;
};

constexpr SystemColor kSystemColors[] = {
    {"activeborder", 10},    {"activecaption", 2},      {"appworkspace", 12},     {"background", 1},
    {"buttonface", 15},      {"buttonhighlight", 20},   {"buttontext", 18},       {"captiontext", 9},
    {"greytext", 17},        {"highlight", 13},         {"highlighttext", 14},    {"inactiveborder", 11},
    {"inactivecaption", 3},  {"infobackground", 24},    {"infotext", 23},         {"menu", 4},
    {"menutext", 7},         {"scrollbar", 0},          {"threeddarkshadow", 21}, {"threedface", 15},
    {"threedhighlight", 20}, {"threedlightshadow", 22}, {"threedshadow", 16},     {"window", 5},
    {"windowframe", 6},      {"windowtext", 8},
};

// Longest name in either list; longer texts need no lookup.
constexpr size_t kLongestName = 17;

constexpr bool NamesFit() {
    for (const NamedColor& c : kNamedColors)
        if (std::char_traits<char>::length(c.name) > kLongestName) return false;
    for (const SystemColor& c : kSystemColors)
        if (std::char_traits<char>::length(c.name) > kLongestName) return false;
    return true;
}
static_assert(NamesFit(), "no color name is longer than kLongestName");

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

ColorValue Pack(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<ColorValue>(red | (green << 8) | (blue << 16));
}

// The six characters after "#", read like strtol(text, nullptr, 16): leading
// white space, a sign, a "0x" prefix, then digits up to the first non-digit.
// Six characters cannot overflow, so no range handling is needed.
ColorValue ParseHexColor(const char* six) {
    size_t i = 0;
    while (i < 6 && IsSpace(six[i])) ++i;
    bool negative = false;
    if (i < 6 && (six[i] == '+' || six[i] == '-')) {
        negative = six[i] == '-';
        ++i;
    }
    // A prefix counts only when a digit follows; "0xg" reads as the "0".
    if (i + 2 < 6 && six[i] == '0' && (six[i + 1] == 'x' || six[i + 1] == 'X') &&
        HexDigitValue(six[i + 2]) >= 0) {
        i += 2;
    }
    uint32_t v = 0;
    for (; i < 6; ++i) {
        const int d = HexDigitValue(six[i]);
        if (d < 0) break;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (negative) v = 0u - v;  // two's complement, as the signed read would give
    return Pack((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// One "rgb(" component. The value is computed as with unbounded integers:
// with integer part I and fraction digits f (k of them), a percentage is
// floor((A*255 + D/2) / D) for A = I*10^k + f and D = 100*10^k, which equals
// floor((255*I + 50 + floor(255*f/10^k)) / 100). I beyond 1000 already gives
// more than 255, so it saturates there; floor(255*f/10^k) is the carry out of
// multiplying the fraction digits by 255, taken from the last digit up.
class ComponentReader {
public:
    ComponentReader(std::string_view text, size_t pos) : text_(text), pos_(pos) {}

    size_t Pos() const { return pos_; }

    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
    }

    bool Take(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // Reads one component; first decides the percent flag. False: no color.
    bool Read(bool first, bool& percent, uint32_t& component) {
        SkipSpace();
        if (AtEnd() || !IsAsciiDigit(text_[pos_])) return false;
        uint32_t whole = 0;
        while (!AtEnd() && IsAsciiDigit(text_[pos_])) {
            whole = whole * 10 + static_cast<uint32_t>(text_[pos_] - '0');
            if (whole > kWholeLimit) whole = kWholeLimit;
            ++pos_;
        }
        if (AtEnd()) return false;
        size_t fractionBegin = pos_;
        size_t fractionEnd = pos_;
        if (text_[pos_] == '.') {
            if (!MayMarkPercent(first, percent)) return false;
            ++pos_;
            fractionBegin = pos_;
            if (AtEnd() || !IsAsciiDigit(text_[pos_])) return false;
            while (!AtEnd() && IsAsciiDigit(text_[pos_])) ++pos_;
            fractionEnd = pos_;
            if (AtEnd()) return false;
        }
        if (text_[pos_] == '%') {
            if (!MayMarkPercent(first, percent)) return false;
            ++pos_;
        }
        uint32_t value = whole;
        if (percent) {
            uint32_t carry = 0;
            for (size_t i = fractionEnd; i > fractionBegin; --i) {
                carry = (255 * static_cast<uint32_t>(text_[i - 1] - '0') + carry) / 10;
            }
            value = (255 * whole + 50 + carry) / 100;
        }
        component = value > 255 ? 255 : value;
        return true;
    }

private:
    static constexpr uint32_t kWholeLimit = 1000;

    static bool MayMarkPercent(bool first, bool& percent) {
        if (first) {
            percent = true;
            return true;
        }
        return percent;
    }

    std::string_view text_;
    size_t pos_;
};

ColorValue ParseRgb(std::string_view text) {
    ComponentReader reader(text, 4);
    bool percent = false;
    uint32_t components[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!reader.Read(i == 0, percent, components[i])) return kNoColor;
        if (i == 2) break;
        reader.SkipSpace();
        if (!reader.Take(',')) return kNoColor;
    }
    return Pack(components[0], components[1], components[2]);
}

}  // namespace

// Names in an open-addressing table over the entries, so that a lookup
// (made for many words of a sheet) costs a hash and one comparison.
struct ColorTable::Impl {
    struct Entry {
        std::string name;
        std::string text;
    };
    static constexpr size_t kSlots = 1024;  // a power of two, well over twice the names
    std::vector<Entry> entries;
    uint16_t slots[kSlots] = {};  // entry index + 1; 0: free

    static uint32_t Hash(std::string_view name) {
        uint32_t hash = 2166136261u;  // FNV-1a
        for (const char c : name) hash = (hash ^ uint8_t(c)) * 16777619u;
        return hash;
    }
    // The slot of the name's entry, or the free one where it would go.
    size_t SlotOf(std::string_view name) const {
        return ProbeSlots(
            slots, kSlots, Hash(name), [](uint16_t slot) { return slot == 0; },
            [this, name](uint16_t slot) { return entries[slot - 1].name == name; });
    }
    const Entry* Find(std::string_view name) const {
        const uint16_t slot = slots[SlotOf(name)];
        return slot != 0 ? &entries[slot - 1] : nullptr;
    }
    // A later text for a name replaces the earlier one.
    void Set(std::string_view name, std::string text) {
        uint16_t& slot = slots[SlotOf(name)];
        if (slot != 0) {
            entries[slot - 1].text = std::move(text);
            return;
        }
        entries.push_back(Entry{std::string(name), std::move(text)});
        slot = uint16_t(entries.size());
    }
};

ColorTable::ColorTable() {
    auto impl = std::make_unique<Impl>();
    static_assert(std::size(kNamedColors) + std::size(kSystemColors) <= Impl::kSlots / 2,
                  "room in the table");
    for (const NamedColor& c : kNamedColors) impl->Set(c.name, c.text);
    for (const SystemColor& c : kSystemColors) impl->Set(c.name, FormatSystemColor(c.index));
    impl_ = std::move(impl);
}

ColorTable::~ColorTable() = default;

const ColorTable& ColorTable::Get() {
    static const ColorTable table;
    return table;
}

namespace {
// Builds the table while the library loads, so the palette is read then and
// no call ever constructs it; Get() still works for earlier static users.
const ColorTable& g_colorTableAtLoad = ColorTable::Get();
}  // namespace

const std::string* ColorTable::Find(std::string_view name) const {
    // A text longer than every name (a var() or a list of words, as often
    // as not) is not hashed at all.
    if (name.size() > kLongestName) return nullptr;
    const Impl::Entry* entry = impl_->Find(name);
    return entry != nullptr ? &entry->text : nullptr;
}

size_t ColorText(uint32_t color, char* buffer) {
    static constexpr char kHex[] = "0123456789abcdef";
    buffer[0] = '#';
    for (int i = 0; i < 3; ++i) {
        const unsigned byte = (color >> (8 * i)) & 0xFF;
        buffer[1 + 2 * i] = kHex[byte >> 4];
        buffer[2 + 2 * i] = kHex[byte & 0xF];
    }
    buffer[7] = '\0';
    return 7;
}

std::string ColorText(uint32_t color) {
    char buffer[kColorTextSize];
    return std::string(buffer, ColorText(color, buffer));
}

std::string FormatSystemColor(int index) { return ColorText(uint32_t(GetSysColor(index))); }

ColorValue ParseColor(const char* text) {
    if (text == nullptr) return kNoColor;
    return ParseColor(std::string_view(text, std::strlen(text)));
}

namespace {

struct ZeroByte {
    static bool Has(char c) { return c == '\0'; }
    static bool Word(uint64_t word) { return HasByteIn(word, 0, 0); }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) { return _mm_cmpeq_epi8(v, _mm_setzero_si128()); }
#endif
};

}  // namespace

ColorValue ParseColor(std::string_view text) {
    // A value holds no zero byte as a rule: it is looked for in words, and
    // only then where it stands.
    if (AnyOf<ZeroByte>(text.data(), text.size())) text = text.substr(0, text.find('\0'));
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return kNoColor;

    if (text[0] == '#') {
        if (text.size() == 7) return ParseHexColor(text.data() + 1);
        if (text.size() == 4) {
            const char six[6] = {text[1], text[1], text[2], text[2], text[3], text[3]};
            return ParseHexColor(six);
        }
        return kNoColor;
    }

    if (text.size() <= kLongestName) {
        char lowered[kLongestName];
        for (size_t i = 0; i < text.size(); ++i) lowered[i] = LowerAscii(text[i]);
        if (const std::string* stored = ColorTable::Get().Find(std::string_view(lowered, text.size()))) {
            return ParseColor(std::string_view(*stored));
        }
    }

    if (text.size() < 4 || LowerAscii(text[0]) != 'r' || LowerAscii(text[1]) != 'g' ||
        LowerAscii(text[2]) != 'b' || text[3] != '(') {
        return kNoColor;
    }
    return ParseRgb(text);
}

}  // namespace rv12

// The property and value keyword tables and their lookups.
#include "keywords/keywords.h"

#include <cstddef>
#include <cstdint>

#include "base/ascii.h"

namespace rv12 {

namespace {

// Row i holds the name of id i; row 0 is no name.
constexpr std::string_view kPropertyNames[prop::Count + 1] = {
    {},
    "background-attachment",
    "background-color",
    "background-image",
    "background-position",
    "background-repeat",
    "border-collapse",
    "border-spacing",
    "border-top-color",
    "border-right-color",
    "border-bottom-color",
    "border-left-color",
    "border-top-style",
    "border-right-style",
    "border-bottom-style",
    "border-left-style",
    "border-top-width",
    "border-right-width",
    "border-bottom-width",
    "border-left-width",
    "bottom",
    "caption-side",
    "clear",
    "clip",
    "color",
    "content",
    "counter-increment",
    "counter-reset",
    "cursor",
    "direction",
    "display",
    "empty-cells",
    "float",
    "font-family",
    "font-size",
    "font-size-adjust",
    "font-stretch",
    "font-style",
    "font-variant",
    "font-weight",
    "height",
    "left",
    "letter-spacing",
    "line-height",
    "list-style-image",
    "list-style-position",
    "list-style-type",
    "margin-top",
    "margin-right",
    "margin-bottom",
    "margin-left",
    "marker-offset",
    "max-height",
    "max-width",
    "min-height",
    "min-width",
    "orphans",
    "outline-color",
    "outline-style",
    "outline-width",
    "overflow",
    "padding-top",
    "padding-right",
    "padding-bottom",
    "padding-left",
    "page",
    "page-break-after",
    "page-break-before",
    "page-break-inside",
    "position",
    "quotes",
    "right",
    "size",
    "table-layout",
    "text-align",
    "text-decoration",
    "text-decoration-color",
    "text-indent",
    "text-shadow",
    "text-transform",
    "top",
    "unicode-bidi",
    "vertical-align",
    "visibility",
    "white-space",
    "widows",
    "width",
    "word-spacing",
    "z-index",
    "background",
    "border",
    "border-color",
    "border-style",
    "border-top",
    "border-right",
    "border-bottom",
    "border-left",
    "border-width",
    "font",
    "list-style",
    "margin",
    "outline",
    "padding",
};

constexpr std::string_view kValueNames[kw::Count + 1] = {
    {},
    "inherit",
    "none",
    "hidden",
    "dotted",
    "dashed",
    "solid",
    "double",
    "groove",
    "ridge",
    "inset",
    "outset",
    "xx-small",
    "x-small",
    "small",
    "medium",
    "large",
    "x-large",
    "xx-large",
    "smaller",
    "larger",
    "italic",
    "oblique",
    "small-caps",
    "normal",
    "bold",
    "bolder",
    "lighter",
    "light",
    "100",
    "200",
    "300",
    "400",
    "500",
    "600",
    "700",
    "800",
    "900",
    "transparent",
    "repeat",
    "repeat-x",
    "repeat-y",
    "no-repeat",
    "baseline",
    "sub",
    "super",
    "top",
    "text-top",
    "middle",
    "bottom",
    "text-bottom",
    "left",
    "right",
    "center",
    "justify",
    "-konq-center",
    "outside",
    "inside",
    "disc",
    "circle",
    "square",
    "decimal",
    "decimal-leading-zero",
    "lower-roman",
    "upper-roman",
    "lower-greek",
    "lower-alpha",
    "lower-latin",
    "upper-alpha",
    "upper-latin",
    "hebrew",
    "armenian",
    "georgian",
    "cjk-ideographic",
    "hiragana",
    "katakana",
    "hiragana-iroha",
    "katakana-iroha",
    "inline",
    "block",
    "list-item",
    "run-in",
    "compact",
    "marker",
    "table",
    "inline-table",
    "table-row-group",
    "table-header-group",
    "table-footer-group",
    "table-row",
    "table-column-group",
    "table-column",
    "table-cell",
    "table-caption",
    "auto",
    "crosshair",
    "default",
    "pointer",
    "move",
    "e-resize",
    "ne-resize",
    "nw-resize",
    "n-resize",
    "se-resize",
    "sw-resize",
    "s-resize",
    "w-resize",
    "text",
    "wait",
    "help",
    "ltr",
    "rtl",
    "capitalize",
    "uppercase",
    "lowercase",
    "visible",
    "collapse",
    "above",
    "absolute",
    "always",
    "avoid",
    "below",
    "bidi-override",
    "blink",
    "both",
    "caption",
    "close-quote",
    "condensed",
    "crop",
    "cross",
    "embed",
    "expanded",
    "extra-condensed",
    "extra-expanded",
    "fixed",
    "hand",
    "hide",
    "higher",
    "icon",
    "invert",
    "landscape",
    "level",
    "line-through",
    "loud",
    "lower",
    "menu",
    "message-box",
    "mix",
    "narrower",
    "no-close-quote",
    "no-open-quote",
    "nowrap",
    "open-quote",
    "overline",
    "portrait",
    "pre",
    "relative",
    "scroll",
    "semi-condensed",
    "semi-expanded",
    "separate",
    "show",
    "small-caption",
    "static",
    "static-position",
    "status-bar",
    "thick",
    "thin",
    "ultra-condensed",
    "ultra-expanded",
    "underline",
    "wider",
    "-konq-normal",
    "-konq-around-floats",
};

// The shortest and longest entries: anything outside cannot be in a table.
constexpr size_t kMinPropertyLength = 3, kMaxPropertyLength = 21;
constexpr size_t kMinValueLength = 3, kMaxValueLength = 20;
// The declaration reader passes over a pair whose name starts with "--"
// without looking it up.
constexpr bool NoPropertyNameStartsWithTwoDashes() {
    for (std::string_view name : kPropertyNames)
        if (name.size() >= 2 && name[0] == '-' && name[1] == '-') return false;
    return true;
}
static_assert(NoPropertyNameStartsWithTwoDashes(), "custom property names are no table names");
static_assert(kMinPropertyLength >= 3 && kMinValueLength >= 3,
              "the hash and the comparisons read three bytes or more");

// Table bytes are "a" to "z", "0" to "9" and "-". Each has the 0x20 bit,
// and setting that bit turns a capital into its lower-case letter, so with
// the bit set on every byte a hash and a comparison can take a word of
// bytes at a time.
constexpr bool IsTableByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Little-endian words of 8 and 4 bytes, byte by byte so that the tables can
// be built at compile time (the compiler makes one load of each).
constexpr uint64_t Load8(const char* p) {
    return uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[1])) << 8 | uint64_t(uint8_t(p[2])) << 16 |
           uint64_t(uint8_t(p[3])) << 24 | uint64_t(uint8_t(p[4])) << 32 |
           uint64_t(uint8_t(p[5])) << 40 | uint64_t(uint8_t(p[6])) << 48 | uint64_t(uint8_t(p[7])) << 56;
}
constexpr uint32_t Load4(const char* p) {
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}
constexpr uint64_t kCaseBits = 0x2020202020202020ull;

// A hash of the length and of the first and last eight (or four) bytes with
// the 0x20 bit set, so that a name in any letter case lands on its row; the
// seed is the table's. One multiplication: a slot is taken from its top
// bits. Only for 3 bytes or more.
constexpr uint64_t HashFolded(std::string_view text, uint64_t seed) {
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t first = 0;
    uint64_t last = 0;
    if (n >= 8) {
        first = Load8(p) | kCaseBits;
        last = Load8(p + n - 8) | kCaseBits;
    } else if (n >= 4) {
        first = Load4(p) | uint32_t(kCaseBits);
        last = Load4(p + n - 4) | uint32_t(kCaseBits);
    } else {
        first = (uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 |
                 uint32_t(uint8_t(p[n - 1])) << 16) |
                uint32_t(kCaseBits);
    }
    const uint64_t mixed = first + (last << 7 | last >> 57);
    return (mixed ^ n ^ seed) * 0x9e3779b97f4a7c15ull;
}

constexpr unsigned Log2(size_t power) {
    unsigned bits = 0;
    while ((size_t(1) << bits) < power) ++bits;
    return bits;
}

// The slot of a hash among Slots (a power of two): its top bits.
template <size_t Slots>
constexpr size_t SlotOf(uint64_t hash) {
    return size_t(hash >> (64 - Log2(Slots)));
}

// Any byte below 0x20 in the word: those are the bytes that the 0x20 bit
// would make look like a digit or "-".
constexpr bool HasControlByte(uint64_t word) {
    return ((word - 0x2020202020202020ull) & ~word & 0x8080808080808080ull) != 0;
}
constexpr bool HasControlByte(uint32_t word) {
    return ((word - 0x20202020u) & ~word & 0x80808080u) != 0;
}

// Whether text, in any letter case, is the table name (same length). A
// text byte matches a table byte when they are equal or, with the 0x20 bit
// set, equal and not a control byte: exactly a capital for its letter.
inline bool EqualsFolded(const char* text, const char* name, size_t n) {
    if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            if (LowerAscii(text[i]) != name[i]) return false;
        return true;
    }
    if (n < 8) {
        // The first and the last four bytes, overlapping.
        const uint32_t first = Load4(text);
        const uint32_t last = Load4(text + n - 4);
        return (first | uint32_t(kCaseBits)) == Load4(name) &&
               (last | uint32_t(kCaseBits)) == Load4(name + n - 4) && !HasControlByte(first) &&
               !HasControlByte(last);
    }
    const auto same = [text, name](size_t at) {
        const uint64_t word = Load8(text + at);
        return (word | kCaseBits) == Load8(name + at) && !HasControlByte(word);
    };
    for (size_t at = 0; at + 8 < n; at += 8)
        if (!same(at)) return false;
    return same(n - 8);
}

// A perfect hash, built at compile time: the first seed under which every
// name has a slot of its own. A slot holds an id, 0 when empty, so a lookup
// is one hash, one slot and one comparison.
template <size_t Slots>
struct PerfectIndex {
    static_assert((Slots & (Slots - 1)) == 0 && Slots % 64 == 0, "slot count is a power of two");
    uint8_t slots[Slots] = {};
    uint64_t seed = 0;
    bool sound = true;
    bool placed = false;
};

// Seeds tried before giving up; the tables' sizes leave most seeds good.
constexpr uint64_t kSeedsTried = 256;

template <size_t Slots, size_t Rows>
constexpr PerfectIndex<Slots> BuildIndex(const std::string_view (&names)[Rows], size_t minLength,
                                         size_t maxLength) {
    static_assert(Rows <= 256, "ids fit a byte");
    PerfectIndex<Slots> index;
    for (size_t id = 1; id < Rows; ++id) {
        const std::string_view name = names[id];
        if (name.size() < minLength || name.size() > maxLength) index.sound = false;
        for (char c : name) {
            if (!IsTableByte(c)) index.sound = false;
        }
        for (size_t other = 1; other < id; ++other)
            if (names[other] == name) index.sound = false;  // duplicate
    }
    for (uint64_t seed = 0; seed < kSeedsTried && !index.placed; ++seed) {
        uint64_t taken[Slots / 64] = {};
        bool apart = true;
        for (size_t id = 1; id < Rows && apart; ++id) {
            const size_t slot = SlotOf<Slots>(HashFolded(names[id], seed));
            const uint64_t bit = uint64_t(1) << (slot % 64);
            apart = (taken[slot / 64] & bit) == 0;
            taken[slot / 64] |= bit;
        }
        if (!apart) continue;
        for (size_t id = 1; id < Rows; ++id)
            index.slots[SlotOf<Slots>(HashFolded(names[id], seed))] = uint8_t(id);
        index.seed = seed;
        index.placed = true;
    }
    return index;
}

constexpr auto kPropertyIndex = BuildIndex<2048>(kPropertyNames, kMinPropertyLength, kMaxPropertyLength);
constexpr auto kValueIndex = BuildIndex<4096>(kValueNames, kMinValueLength, kMaxValueLength);
static_assert(kPropertyIndex.sound, "property names: unique, a-z 0-9 -, within the bounds");
static_assert(kValueIndex.sound, "value keywords: unique, a-z 0-9 -, within the bounds");
static_assert(kPropertyIndex.placed && kValueIndex.placed,
              "a seed that gives every name a slot of its own (else more slots)");

// Whether text is exactly the table name (same length, 3 bytes or more).
inline bool EqualsExactly(const char* text, const char* name, size_t n) {
    if (n < 8) {
        if (n < 4) return text[0] == name[0] && text[1] == name[1] && text[2] == name[2];
        return Load4(text) == Load4(name) && Load4(text + n - 4) == Load4(name + n - 4);
    }
    for (size_t at = 0; at + 8 < n; at += 8)
        if (Load8(text + at) != Load8(name + at)) return false;
    return Load8(text + n - 8) == Load8(name + n - 8);
}

// The row of text (length already within the table's bounds), or 0.
template <bool Folded, size_t Slots, size_t Rows>
inline int16_t Find(const PerfectIndex<Slots>& index, const std::string_view (&names)[Rows],
                    std::string_view text) {
    const int16_t id = index.slots[SlotOf<Slots>(HashFolded(text, index.seed))];
    if (id == 0) return 0;
    const std::string_view name = names[size_t(id)];
    const bool same =
        name.size() == text.size() && (Folded ? EqualsFolded(text.data(), name.data(), text.size())
                                              : EqualsExactly(text.data(), name.data(), text.size()));
    return same ? id : 0;
}

// Length of a zero-terminated text, counted no further than limit + 1 bytes.
size_t BoundedLength(const char* text, size_t limit) {
    size_t length = 0;
    while (length <= limit && text[length] != '\0') ++length;
    return length;
}

}  // namespace

PropertyId LookupPropertyId(std::string_view name) {
    if (name.size() < kMinPropertyLength || name.size() > kMaxPropertyLength) return 0;
    return Find<true>(kPropertyIndex, kPropertyNames, name);
}

PropertyId LookupPropertyId(const char* name) {
    if (name == nullptr) return 0;
    return LookupPropertyId(std::string_view(name, BoundedLength(name, kMaxPropertyLength)));
}

ValueId LookupValueId(std::string_view text) {
    if (text.size() < kMinValueLength || text.size() > kMaxValueLength) return 0;
    return Find<false>(kValueIndex, kValueNames, text);
}

ValueId LookupValueId(const char* text) {
    if (text == nullptr) return 0;
    return LookupValueId(std::string_view(text, BoundedLength(text, kMaxValueLength)));
}

const char* GetPropertyName(PropertyId id) {
    return id >= 1 && id <= prop::Count ? kPropertyNames[id].data() : nullptr;
}

const char* GetValueName(ValueId id) {
    return id >= 1 && id <= kw::Count ? kValueNames[id].data() : nullptr;
}

}  // namespace rv12

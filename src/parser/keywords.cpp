/*
 * Translates property names and value keywords into numeric ids and back. Each id is a row number
 * in one of two name tables, and 0 stands for no match. A lookup first refuses texts of impossible
 * length, then hashes the text, walks a few slots of an index computed at compile time, and
 * compares the text with the row each slot names. Property names match in any ASCII letter case,
 * value keywords only in lower case. The reverse direction reads the row directly. Everything
 * shared is constant, so lookups need no setup and may come in any order.
 */
#include "parser/keywords.h"

#include <cstddef>
#include <cstdint>

namespace rv12 {

namespace {

// Row i holds the name of id i; row 0 is no name.
constexpr std::string_view kPropertyNames[prop::Count + 1] = {
    {}, "background-attachment", "background-color", "background-image", "background-position",
    "background-repeat", "border-collapse", "border-spacing", "border-top-color",
    "border-right-color", "border-bottom-color", "border-left-color", "border-top-style",
    "border-right-style", "border-bottom-style", "border-left-style", "border-top-width",
    "border-right-width", "border-bottom-width", "border-left-width", "bottom", "caption-side",
    "clear", "clip", "color", "content", "counter-increment", "counter-reset", "cursor",
    "direction", "display", "empty-cells", "float", "font-family", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight", "height",
    "left", "letter-spacing", "line-height", "list-style-image", "list-style-position",
    "list-style-type", "margin-top", "margin-right", "margin-bottom", "margin-left",
    "marker-offset", "max-height", "max-width", "min-height", "min-width", "orphans",
    "outline-color", "outline-style", "outline-width", "overflow", "padding-top",
    "padding-right", "padding-bottom", "padding-left", "page", "page-break-after",
    "page-break-before", "page-break-inside", "position", "quotes", "right", "size",
    "table-layout", "text-align", "text-decoration", "text-decoration-color", "text-indent",
    "text-shadow", "text-transform", "top", "unicode-bidi", "vertical-align", "visibility",
    "white-space", "widows", "width", "word-spacing", "z-index", "background", "border",
    "border-color", "border-style", "border-top", "border-right", "border-bottom",
    "border-left", "border-width", "font", "list-style", "margin", "outline", "padding",
};

// Row i holds the keyword of id i, so the order must follow the kw constants; two swapped rows
// would still compile. A missing row at the end would leave an empty name, which the length check
// in BuildIndex turns into a build failure.
constexpr std::string_view kValueNames[kw::Count + 1] = {
    {}, "inherit", "none", "hidden", "dotted", "dashed", "solid", "double", "groove", "ridge",
    "inset", "outset", "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
    "smaller", "larger", "italic", "oblique", "small-caps", "normal", "bold", "bolder",
    "lighter", "light", "100", "200", "300", "400", "500", "600", "700", "800", "900",
    "transparent", "repeat", "repeat-x", "repeat-y", "no-repeat", "baseline", "sub", "super",
    "top", "text-top", "middle", "bottom", "text-bottom", "left", "right", "center", "justify",
    "-konq-center", "outside", "inside", "disc", "circle", "square", "decimal",
    "decimal-leading-zero", "lower-roman", "upper-roman", "lower-greek", "lower-alpha",
    "lower-latin", "upper-alpha", "upper-latin", "hebrew", "armenian", "georgian",
    "cjk-ideographic", "hiragana", "katakana", "hiragana-iroha", "katakana-iroha", "inline",
    "block", "list-item", "run-in", "compact", "marker", "table", "inline-table",
    "table-row-group", "table-header-group", "table-footer-group", "table-row",
    "table-column-group", "table-column", "table-cell", "table-caption", "auto", "crosshair",
    "default", "pointer", "move", "e-resize", "ne-resize", "nw-resize", "n-resize", "se-resize",
    "sw-resize", "s-resize", "w-resize", "text", "wait", "help", "ltr", "rtl", "capitalize",
    "uppercase", "lowercase", "visible", "collapse", "above", "absolute", "always", "avoid",
    "below", "bidi-override", "blink", "both", "caption", "close-quote", "condensed", "crop",
    "cross", "embed", "expanded", "extra-condensed", "extra-expanded", "fixed", "hand", "hide",
    "higher", "icon", "invert", "landscape", "level", "line-through", "loud", "lower", "menu",
    "message-box", "mix", "narrower", "no-close-quote", "no-open-quote", "nowrap", "open-quote",
    "overline", "portrait", "pre", "relative", "scroll", "semi-condensed", "semi-expanded",
    "separate", "show", "small-caption", "static", "static-position", "status-bar", "thick",
    "thin", "ultra-condensed", "ultra-expanded", "underline", "wider", "-konq-normal",
    "-konq-around-floats",
};

// The shortest and longest entries: anything outside cannot be in a table.
constexpr size_t kMinPropertyLength = 3, kMaxPropertyLength = 21;
// "decimal-leading-zero" sets the 20. A longer keyword added without raising the bound clears
// sound and stops the build.
constexpr size_t kMinValueLength = 3, kMaxValueLength = 20;

// Only A to Z change, whatever the locale; bytes of multibyte characters pass through untouched.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// FNV-1a over the ASCII-lowered bytes, with a final mix so that the low bits
// spread. The tables are lower case, so a property name in any letter case
// lands on its row; value keywords are then compared exactly.
constexpr uint32_t HashLowered(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 0x7F from being sign-extended where char is signed, which
        // would disturb the upper bits of the hash.
        hash ^= uint8_t(LowerAscii(c));
        hash *= 16777619u;
    }
    // Slots are picked from the lowest 9 or 10 bits only, so the upper bits are folded down into
    // them.
    hash ^= hash >> 15;
    hash *= 0x2c1b3c6du;
    hash ^= hash >> 12;
    return hash;
}

// Open addressing with linear probing, built at compile time. A slot holds an
// id, 0 when empty; no row lies more than maxProbes slots from its hash, so a
// lookup looks at no more than that many.
template <size_t Slots>
struct HashIndex {
    static_assert((Slots & (Slots - 1)) == 0, "slot count is a power of two");
    int16_t slots[Slots] = {};
    size_t maxProbes = 0;
    // Cleared by BuildIndex on a bad table, so that a static_assert can report it by name.
    bool sound = true;
};

// Enters the rows in id order, skipping row 0 because 0 marks an empty slot. Slots must outnumber
// the names: the probing loop ends only at an empty slot.
template <size_t Slots, size_t Rows>
constexpr HashIndex<Slots> BuildIndex(const std::string_view (&names)[Rows], size_t minLength,
                                      size_t maxLength) {
    HashIndex<Slots> index;
    for (size_t id = 1; id < Rows; ++id) {
        const std::string_view name = names[id];
        if (name.size() < minLength || name.size() > maxLength) index.sound = false;
        for (char c : name) {
            // Lookups fold the searched text but not the table, so a capital letter in a row could
            // never be matched.
            if (LowerAscii(c) != c) index.sound = false;
        }
        size_t slot = HashLowered(name) & (Slots - 1);
        size_t probes = 1;
        while (index.slots[slot] != 0) {
            // Equal names start at the same slot, so a second copy is sure to walk over the first
            // and be noticed here.
            if (names[size_t(index.slots[slot])] == name) index.sound = false;  // duplicate
            // The mask wraps the walk: with 512 slots, slot 511 is followed by slot 0.
            slot = (slot + 1) & (Slots - 1);
            ++probes;
        }
        // Counts the slot finally taken too, so a name that lands on a free slot at once counts as
        // 1.
        if (probes > index.maxProbes) index.maxProbes = probes;
        index.slots[slot] = int16_t(id);
    }
    return index;
}

constexpr auto kPropertyIndex =
    BuildIndex<512>(kPropertyNames, kMinPropertyLength, kMaxPropertyLength);
constexpr auto kValueIndex = BuildIndex<1024>(kValueNames, kMinValueLength, kMaxValueLength);
static_assert(kPropertyIndex.sound, "property names: unique, lower case, within the bounds");
static_assert(kValueIndex.sound, "value keywords: unique, lower case, within the bounds");
// Changing any name can lengthen a run and trip this; it bounds the text comparisons of one lookup
// to four.
static_assert(kPropertyIndex.maxProbes <= 4 && kValueIndex.maxProbes <= 4, "short probe runs");

// Folds the first argument only; the second must already be lower case, as the sound check ensures
// for the table.
bool EqualsFolded(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != lowerName[i]) return false;
    }
    return true;
}

// The hash folds case, so "Bold" reaches the slot of "bold", but this comparison then refuses it.
bool EqualsExactly(std::string_view text, std::string_view name) { return text == name; }

template <size_t Slots, size_t Rows, class Equal>
int16_t Find(const HashIndex<Slots>& index, const std::string_view (&names)[Rows],
             std::string_view text, Equal equal) {
    size_t slot = HashLowered(text) & (Slots - 1);
    for (size_t probe = 0; probe < index.maxProbes; ++probe) {
        const int16_t id = index.slots[slot];
        // Names are never removed from an index, so an empty slot proves that the text is not
        // further along the run.
        if (id == 0) return 0;
        if (equal(text, names[size_t(id)])) return id;
        slot = (slot + 1) & (Slots - 1);
    }
    return 0;
}

// Length of a zero-terminated text, counted no further than limit + 1 bytes.
size_t BoundedLength(const char* text, size_t limit) {
    // A text that is too long gives limit + 1, which the caller's length check refuses, so the
    // rest of it is never read.
    size_t length = 0;
    while (length <= limit && text[length] != '\0') ++length;
    return length;
}

}  // namespace

// Returns 0 for an unknown name. The length check comes first so that long texts are not hashed.
PropertyId LookupPropertyId(std::string_view name) {
    if (name.size() < kMinPropertyLength || name.size() > kMaxPropertyLength) return 0;
    return Find(kPropertyIndex, kPropertyNames, name, EqualsFolded);
}

// Null gives 0, like an unknown name. With the limit of 21, at most 22 bytes are looked at.
PropertyId LookupPropertyId(const char* name) {
    if (name == nullptr) return 0;
    return LookupPropertyId(std::string_view(name, BoundedLength(name, kMaxPropertyLength)));
}

// Callers that accept capitals must lower the text first, as ExpandFont does.
ValueId LookupValueId(std::string_view text) {
    if (text.size() < kMinValueLength || text.size() > kMaxValueLength) return 0;
    return Find(kValueIndex, kValueNames, text, EqualsExactly);
}

ValueId LookupValueId(const char* text) {
    if (text == nullptr) return 0;
    return LookupValueId(std::string_view(text, BoundedLength(text, kMaxValueLength)));
}

// The rows view string literals, so data() is zero-terminated and stays valid for the whole run.
// Id 0 and ids out of range give null.
const char* GetPropertyName(PropertyId id) {
    return id >= 1 && id <= prop::Count ? kPropertyNames[id].data() : nullptr;
}

// Same contract as GetPropertyName: null outside 1 to kw::Count, otherwise a zero-terminated
// literal that the caller must not free.
const char* GetValueName(ValueId id) {
    return id >= 1 && id <= kw::Count ? kValueNames[id].data() : nullptr;
}

}  // namespace rv12

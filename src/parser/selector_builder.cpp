// Selector texts cut into the selectors of a rule.
#include "parser/selector_builder.h"

#include <cstdint>
#include <string>

#include "parser/byte_classes.h"
#include "parser/byte_words.h"

namespace rv12 {

namespace {

bool IsDroppedSelectorByte(char c) { return IsWhitespaceByte(c) || IsControlByte(c); }

}  // namespace

bool AddSelectors(std::string_view text, StyleSheet& sheet) {
    if (text.empty()) return false;

    // Pieces are cut at commas; whitespace and control bytes in them are
    // dropped. A parser's selector texts have none: their pieces are views.
    // The bytes dropped are those up to 0x20, and 0x7F.
    const bool dropped = AnyByte(
        text,
        [](uint64_t word) {
            return HasByteBelow(word, 0x21) || HasByteBelow(word ^ (0x7F * kEachByte), 1);
        },
        IsDroppedSelectorByte);
    std::string gathered;
    if (dropped) {
        for (char c : text)
            if (!IsDroppedSelectorByte(c)) gathered += c;
        text = gathered;
    }
    for (size_t begin = 0;;) {
        size_t end = text.find(',', begin);
        if (end == std::string_view::npos) end = text.size();
        if (end > begin) sheet.AddSelector(text.substr(begin, end - begin));
        if (end == text.size()) return true;
        begin = end + 1;
    }
}

}  // namespace rv12

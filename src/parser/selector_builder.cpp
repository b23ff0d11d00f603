// Selector texts cut into the selectors of a rule.
#include "parser/selector_builder.h"

#include <string>

#include "parser/byte_classes.h"

namespace rv12 {

namespace {

bool IsDroppedSelectorByte(char c) { return IsWhitespaceByte(c) || IsControlByte(c); }

}  // namespace

bool AddSelectors(std::string_view text, StyleSheet& sheet) {
    // Whitespace and control bytes in the pieces are dropped.
    unsigned char dropped = 0;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        dropped |= static_cast<unsigned char>((byte <= 0x20) | (byte == 0x7F));
    }
    if (dropped == 0) return AddGatheredSelectors(text, sheet);
    std::string gathered;
    for (char c : text)
        if (!IsDroppedSelectorByte(c)) gathered += c;
    return AddGatheredSelectors(gathered, sheet);
}

bool AddGatheredSelectors(std::string_view text, StyleSheet& sheet) {
    if (text.empty()) return false;
    for (size_t begin = 0;;) {
        size_t end = text.find(',', begin);
        if (end == std::string_view::npos) end = text.size();
        if (end > begin) sheet.AddSelector(text.substr(begin, end - begin));
        if (end == text.size()) return true;
        begin = end + 1;
    }
}

}  // namespace rv12

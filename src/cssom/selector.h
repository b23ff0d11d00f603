// Selectors match by text alone: equal bytes, letter case significant. A
// selector is a small value; its text lives in the style sheet that holds it.
#pragma once

#include <cstdint>
#include <string_view>

namespace rv12 {

enum class SelectorKind : int { Base = 0, Simple = 1, Universal = 2, Class = 3 };

class Selector {
public:
    Selector() = default;
    // text "*": universal; text with a "." at split: element "." class.
    Selector(std::string_view text, SelectorKind kind, uint32_t split = 0)
        : text_(text.data()), length_(uint32_t(text.size())), split_(split), kind_(kind) {}

    std::string_view GetText() const { return std::string_view(text_, length_); }
    SelectorKind GetKind() const { return kind_; }
    // A class selector's parts: the text before and after its ".".
    std::string_view GetElement() const { return GetText().substr(0, split_); }
    std::string_view GetClassName() const { return GetText().substr(split_ + 1); }

private:
    const char* text_ = "";
    uint32_t length_ = 0;
    uint32_t split_ = 0;
    SelectorKind kind_ = SelectorKind::Base;
};

}  // namespace rv12

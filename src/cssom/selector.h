// Selectors match by text alone: equal bytes, letter case significant. A
// selector is a small value; its text lives in the style sheet that holds it.
#pragma once

#include <cstdint>
#include <string_view>

namespace rv12 {

enum class SelectorKind : int { Base = 0, Simple = 1, Universal = 2, Class = 3 };

class Selector {
public:
    Selector() : split_(0), kind_(0) {}
    // text "*": universal; text with a "." at split: element "." class.
    // The sheet keeps texts below kMaxText bytes.
    static constexpr size_t kMaxText = size_t(1) << 30;
    Selector(std::string_view text, SelectorKind kind, uint32_t split = 0)
        : text_(text.data()), length_(uint32_t(text.size())), split_(split), kind_(uint32_t(kind)) {}

    std::string_view GetText() const { return std::string_view(text_, length_); }
    SelectorKind GetKind() const { return SelectorKind(kind_); }
    // A class selector's parts: the text before and after its ".".
    std::string_view GetElement() const { return GetText().substr(0, split_); }
    std::string_view GetClassName() const { return GetText().substr(split_ + 1); }

private:
    const char* text_ = "";
    uint32_t length_ = 0;
    uint32_t split_ : 30;
    uint32_t kind_ : 2;
};

}  // namespace rv12

// ParseColor on arbitrary text: never more than 24 bits, -1 for no color,
// and the zero-terminated and view forms agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "units/color.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const rv12::ColorValue fromView = rv12::ParseColor(std::string_view(text));
    const rv12::ColorValue fromString = rv12::ParseColor(text.c_str());
    rv12::fuzz::Expect(fromView == fromString, "the two forms disagree");
    rv12::fuzz::Expect(fromView == rv12::kNoColor || (fromView & ~0xFFFFFF) == 0,
                       "color with a high byte: " + std::to_string(fromView));
    // Trailing white space is not part of the color.
    rv12::fuzz::Expect(rv12::ParseColor(std::string_view(text + " \t\r\n")) == fromView,
                       "trailing white space changes the color");
    return 0;
}

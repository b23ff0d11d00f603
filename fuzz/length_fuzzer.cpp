// ParseLength and ToTwips on arbitrary text: a known unit, a number only
// with a real unit, and twips and field values without undefined
// conversions for any number, however long its digits run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "units/length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rv12::LengthValue length = rv12::ParseLength(text);
    const int unit = int(length.unit);
    rv12::fuzz::Expect(unit >= 0 && unit <= 9, "unit " + std::to_string(unit));
    rv12::fuzz::Expect(!std::isnan(length.number), "NaN number");
    if (length.unit == rv12::LengthUnit::None || length.unit == rv12::LengthUnit::FontSizeKeyword)
        rv12::fuzz::Expect(length.number == 0, "number without a unit");
    for (int u = 0; u <= 9; ++u) {
        const int64_t twips = rv12::ToTwips(length.number, rv12::LengthUnit(u));
        (void)rv12::ClampToInt16(twips);
        (void)rv12::ClampToInt32(twips);
    }
    (void)rv12::TruncateToInt32(length.number);
    return 0;
}

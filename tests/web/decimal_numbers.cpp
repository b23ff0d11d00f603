// ReadDecimal against what std::from_chars answers: built and run in every
// build, natively and under Wine through from_chars itself (so the table is
// from_chars' own answers), in WebAssembly under node through strtod.
// Exits with the number of failed cases.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "base/decimal_number.h"

namespace {

constexpr double kUntouched = -7.25;  // what a refused or out-of-range read leaves

struct Case {
    std::string text;
    std::chars_format format;
    double value;  // kUntouched when the read leaves it
    std::errc error;
    size_t used;  // bytes read
};

int failures = 0;

void Check(const Case& c) {
    double value = kUntouched;
    const auto result = rv12::ReadDecimal(c.text.data(), c.text.data() + c.text.size(), value, c.format);
    const size_t used = size_t(result.ptr - c.text.data());
    if (value != c.value || result.ec != c.error || used != c.used) {
        std::printf(
            "FAIL \"%.40s\" (%zu bytes): %.17g, error %d, %zu read; wanted %.17g, error %d, %zu read\n",
            c.text.c_str(), c.text.size(), value, int(result.ec), used, c.value, int(c.error), c.used);
        ++failures;
    }
}

}  // namespace

int main() {
    using std::chars_format;
    const std::errc ok{}, invalid = std::errc::invalid_argument, range = std::errc::result_out_of_range;
    const std::string ones(320, '1'), zeros(400, '0');
    const Case cases[] = {
        {"0.5", chars_format::fixed, 0.5, ok, 3},
        {"5.", chars_format::fixed, 5, ok, 2},
        {".5", chars_format::fixed, 0.5, ok, 2},
        {"-.75in", chars_format::fixed, -0.75, ok, 4},
        {"12.50pt", chars_format::fixed, 12.5, ok, 5},
        {".", chars_format::fixed, kUntouched, invalid, 0},
        {"-", chars_format::fixed, kUntouched, invalid, 0},
        {"-.", chars_format::general, kUntouched, invalid, 0},
        {"pt", chars_format::general, kUntouched, invalid, 0},
        {"1e5", chars_format::fixed, 1, ok, 1},
        {"1e5", chars_format::general, 100000, ok, 3},
        {"1e", chars_format::general, 1, ok, 1},
        {"1e+", chars_format::general, 1, ok, 1},
        {"2.5E-3px", chars_format::general, 0.0025, ok, 6},
        {"0.1", chars_format::fixed, 0.1, ok, 3},
        {"3.14159265358979323846", chars_format::fixed, 3.141592653589793, ok, 22},
        {"9007199254740993", chars_format::fixed, 9007199254740992.0, ok, 16},  // a tie, to even
        {"0.30000000000000004441", chars_format::fixed, 0.30000000000000004, ok, 22},
        {ones + ".5pt", chars_format::fixed, kUntouched, range, 322},
        {"-" + ones, chars_format::fixed, kUntouched, range, 321},
        {"0." + zeros + "1", chars_format::fixed, kUntouched, range, 403},
        {"0." + std::string(315, '0') + "5", chars_format::fixed, 5e-316, ok, 318},  // subnormal, kept
        {"1e400", chars_format::general, kUntouched, range, 5},
        {"1e-400", chars_format::general, kUntouched, range, 6},
        {"0e400", chars_format::general, 0, ok, 5},
        {"-0.0", chars_format::fixed, -0.0, ok, 4},
    };
    for (const Case& c : cases) Check(c);
    // -0.0 == 0.0: the sign on its own.
    double negativeZero = 1;
    const char minusZero[] = "-0";
    rv12::ReadDecimal(minusZero, minusZero + 2, negativeZero, chars_format::fixed);
    if (!std::signbit(negativeZero)) {
        std::printf("FAIL \"-0\" reads without its sign\n");
        ++failures;
    }
    if (failures == 0) std::printf("every decimal read as from_chars reads it\n");
    return failures;
}

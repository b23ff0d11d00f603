#include "base/quotes.h"

#include <gtest/gtest.h>

namespace rv12 {
namespace {

TEST(WithoutOuterQuotes, OnePairOfEitherKindGoes) {
    struct Case {
        std::string_view text, expected;
    } const cases[] = {
        {"", ""},     {"'", ""},          {"\"", ""},         {"''", ""},
        {"'a'", "a"}, {"\"a'", "a"},      {"''a''", "'a'"},   {"'a", "'a"},
        {"a'", "a'"}, {"Arial", "Arial"}, {" 'a' ", " 'a' "},
    };
    for (const Case& c : cases) {
        const std::string_view got = WithoutOuterQuotes(c.text);
        EXPECT_EQ(got, c.expected) << "[" << c.text << "]";
        // Never a null view: callers copy from it.
        EXPECT_NE(got.data(), nullptr) << "[" << c.text << "]";
    }
}

}  // namespace
}  // namespace rv12

// The one outer pair of quotes that CSS values and face names may carry.
#pragma once

#include <string_view>

namespace rv12 {

constexpr bool IsQuote(char c) { return c == '"' || c == '\''; }

// The text without one outer pair of quotes. The two need not be of one kind,
// and a lone quote is both the first and the last byte; the view returned
// always points into text, even when it is empty.
constexpr std::string_view WithoutOuterQuotes(std::string_view text) {
    if (text.empty() || !IsQuote(text.front()) || !IsQuote(text.back())) return text;
    return text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
}

}  // namespace rv12

// The author's declarations re-made for the left-hand sample of the preview.
// A declaration reaches the page only as CSS built anew from tokens that were
// read and checked: names, numbers with units, colors, strings (rebuilt from
// escapes) and calls of functions that compute a value and load nothing.
// Anything else (url(), escapes outside strings, stray punctuation) keeps the
// declaration off the sample, with the reason.
#pragma once

#include <string>
#include <string_view>

namespace rv12css {

struct AuthorCss {
    std::string css;      // "name: value" for a style attribute; empty when refused
    std::string refusal;  // why it is not drawn, when css is empty
};

// name and value are ANSI bytes as the author wrote them. A final
// "!important" is dropped: the samples follow the filter's cascade, in which
// the last declaration wins.
AuthorCss RemakeDeclaration(std::string_view name, std::string_view value);

}  // namespace rv12css

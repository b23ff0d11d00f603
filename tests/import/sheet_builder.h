// Builds a StyleSheet by hand, without the parser: each rule is a list of
// selector texts and "property: value; ..." declarations taken literally
// (no shorthands, no value checks), so converters are tested on exactly the
// values they are given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cssom/style_sheet.h"

namespace rv12::testing {

struct RuleText {
    std::string selectors;     // "h1, h2"
    std::string declarations;  // "color: red; margin-top: 1pt"
};

std::unique_ptr<StyleSheet> MakeSheet(const std::vector<RuleText>& rules);

// Converts every selector of the sheet and answers the block's dump.
std::string ConvertToDump(StyleSheet& sheet);
// The same with an observer listening, which the converters tell of every value they read.
std::string ConvertToDumpObserved(StyleSheet& sheet);
std::string ConvertToDump(const std::vector<RuleText>& rules);

}  // namespace rv12::testing

#include "sheet_builder.h"

#include <gtest/gtest.h>

#include "base/quotes.h"
#include "import/style_block_builder.h"
#include "keywords/keywords.h"
#include "support/block_dump.h"

namespace rv12::testing {

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::unique_ptr<StyleSheet> MakeSheet(const std::vector<RuleText>& rules) {
    auto sheet = std::make_unique<StyleSheet>();
    for (const RuleText& rule : rules) {
        sheet->BeginRule();
        // An empty text stands for a rule without selectors.
        for (const std::string& name :
             rule.selectors.empty() ? std::vector<std::string>{} : Split(rule.selectors, ','))
            sheet->AddSelector(name);
        for (const std::string& pair : Split(rule.declarations, ';')) {
            if (pair.empty()) continue;
            const size_t colon = pair.find(':');
            const std::string name = Trim(pair.substr(0, colon));
            const PropertyId id = LookupPropertyId(name);
            EXPECT_NE(id, 0) << "unknown property " << name;
            const std::string value = colon == std::string::npos ? "" : Trim(pair.substr(colon + 1));
            sheet->AddDeclaration(id, WithoutOuterQuotes(value));
        }
        sheet->KeepRule();
    }
    return sheet;
}

std::string ConvertToDump(StyleSheet& sheet) {
    StyleBlockBuilder builder(sheet);
    builder.ConvertRules();
    return DumpAndFree(builder.TakeBlock());
}

std::string ConvertToDumpObserved(StyleSheet& sheet) {
    ImportObserver listener;
    StyleBlockBuilder builder(sheet);
    builder.SetObserver(&listener);
    builder.ConvertRules();
    return DumpAndFree(builder.TakeBlock());
}

std::string ConvertToDump(const std::vector<RuleText>& rules) {
    auto sheet = MakeSheet(rules);
    return ConvertToDump(*sheet);
}

}  // namespace rv12::testing

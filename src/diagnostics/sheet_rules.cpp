#include "diagnostics/sheet_rules.h"

#include <set>

#include "cssom/style_sheet.h"
#include "diagnostics/source_places.h"
#include "parser/css_parser.h"

namespace rv12::diagnostics {
namespace {

// Every block as the parse places it, and the "{" of every block that makes
// no rule: with those left out, the blocks and the parser's rules pair one
// to one.
class BlocksWithoutRule : public SourcePlaces {
public:
    using SourcePlaces::SourcePlaces;
    std::set<size_t> braces;
    void OnUnclosedBlock(size_t at) override { braces.insert(at); }
    void OnEmptyBlock(size_t at) override { braces.insert(at); }
    void OnBlockWithoutSelector(size_t at) override { braces.insert(at); }
};

}  // namespace

void ReadRules(std::string_view text, SheetRules& rules) {
    StyleSheet sheet;
    BlocksWithoutRule observer(text);
    CssParser parser;
    parser.SetObserver(&observer);
    parser.Parse(text.data(), text.size(), sheet);
    rules.scanned = observer.Take();
    for (const SourceBlock& block : rules.scanned)
        if (block.closed && observer.braces.count(block.brace) == 0) rules.blocks.push_back(&block);
    const std::vector<StyleRule>& parsed = sheet.GetRules();
    // A different count would pair rules with the wrong places: none are given.
    if (rules.blocks.size() != parsed.size()) rules.blocks.clear();
    rules.selectors.resize(parsed.size());
    for (size_t r = 0; r < parsed.size(); ++r)
        for (const Selector& selector : sheet.SelectorsOf(parsed[r]))
            rules.selectors[r].emplace_back(selector.GetText());
}

}  // namespace rv12::diagnostics

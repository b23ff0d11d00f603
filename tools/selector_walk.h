// Where the selectors and blocks of a CSS text stand. The walk takes the text
// the way the rule scanner does (comments nest; whitespace and control bytes
// are no part of selector text; ";" drops what came before it, or ends an
// at-rule), since the scanner keeps only where a selector text begins.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rv12css {

constexpr size_t kNowhere = size_t(-1);

// One comma-separated piece of a selector text: its first and last byte kept.
struct SelectorPiece {
    size_t first = 0;
    size_t last = 0;
};

struct BlockSpot {
    size_t selectorBegin = kNowhere;  // first and last byte of the selector text kept
    size_t selectorEnd = kNowhere;
    size_t brace = 0;             // its "{"
    size_t close = kNowhere;      // its "}"; kNowhere when the text ends first
    std::vector<SelectorPiece> pieces;  // the non-empty ones
    std::vector<size_t> strayBraces;    // "}" bytes within the selector text
    size_t innerBrace = kNowhere;       // the first "{" within the block
    bool atRule = false;                // the selector text holds an "@"
};

// Every block, in text order.
std::vector<BlockSpot> WalkBlocks(std::string_view text);

// Offsets to 1-based lines and columns.
class Locator {
public:
    explicit Locator(std::string_view text);
    size_t Line(size_t offset) const;
    size_t Column(size_t offset) const;
    // "3:7"
    std::string Position(size_t offset) const;

private:
    std::vector<size_t> lineStarts_{0};
};

}  // namespace rv12css

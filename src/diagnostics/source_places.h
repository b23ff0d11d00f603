// The blocks of a text (source_blocks.h) as the parser's observer places
// them, byte by byte.
#pragma once

#include <string_view>
#include <vector>

#include "diagnostics/source_blocks.h"
#include "parser/parse_observer.h"

namespace rv12::diagnostics {

// The blocks of a text as a parse of it places them, in text order. A
// listener to a parse that wants them too derives from it and passes
// OnBlockPlaced on.
class SourcePlaces : public ParseObserver {
public:
    // What the blocks keep: every text the author wrote in them, or where
    // they and their selectors stand alone (no selector texts, no
    // declarations).
    enum Keep { kTexts, kPlacesOnly };
    explicit SourcePlaces(std::string_view text, Keep keep = kTexts) : text_(text), keep_(keep) {}
    void OnBlockPlaced(const PlacedBlock& placed) override;
    const std::vector<SourceBlock>& Blocks() const { return blocks_; }
    std::vector<SourceBlock> Take() { return std::move(blocks_); }

private:
    std::string_view text_;
    Keep keep_;
    std::vector<SourceBlock> blocks_;
};

// Every block of the text, in text order, from a parse of its own.
std::vector<SourceBlock> ScanBlocks(std::string_view text);

}  // namespace rv12::diagnostics

// The rules a parse makes of a text, each beside the block of the text it
// came from, for a command that shows a rule where the author wrote it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/source_blocks.h"

namespace rv12::diagnostics {

struct SheetRules {
    std::vector<SourceBlock> scanned;        // every block, as the parse placed it
    std::vector<const SourceBlock*> blocks;  // per rule; empty when the two do not pair
    // Per rule, its selectors' texts as the parser keeps them (code page).
    std::vector<std::vector<std::string>> selectors;
};

// The rules of a text as the filter's parser reads it.
void ReadRules(std::string_view text, SheetRules& rules);

}  // namespace rv12::diagnostics

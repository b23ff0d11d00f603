// What preparing a sheet does to the styles the import makes of it: the
// fields it held before and whether they hold the same values after, the
// flag bits and entries set, and how many styles carry each field. The
// measure of "nothing readable gets worse", for the tests and the benchmark.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "prepare_command.h"
#include "text/text_input.h"

namespace rv12css {

struct StyleTotals {
    size_t styles = 0;
    size_t flagBits = 0;  // charFlags and paraFlags bits set, over all records
    size_t entries = 0;   // attribute entries
    // Per field with a flag bit ("faceName", "fontHeight", ...): the styles
    // that carry it.
    std::map<std::string, size_t> carriers;
};

struct PrepareComparison {
    StyleTotals before, after;
    size_t fieldsBefore = 0;      // fields set before, over all styles
    size_t changedByRewrite = 0;  // of those, changed in a style a rewrite names
    // The changes a rewrite names, in the same form.
    std::vector<std::string> changes;
    // Changed in a style no rewrite names: "style \"p\": fontHeight -240 to -180".
    std::vector<std::string> unexplained;
};

// Both texts imported through the filter and compared style by style. Throws
// FileFailure-free ToolError when an import fails.
PrepareComparison ComparePrepared(const CssText& original, const PreparedCss& prepared);

}  // namespace rv12css

// A rule: the range of its selectors and the run of its declarations in the
// style sheet that holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "cssom/declaration.h"
#include "cssom/selector.h"

namespace rv12 {

// Declarations gathered from several rules, in order; the list owns nothing.
using DeclarationList = std::vector<const Declaration*>;

struct StyleRule {
    uint32_t firstSelector = 0;
    uint32_t selectorCount = 0;
    const Declaration* declarations = nullptr;
    size_t declarationCount = 0;
};

}  // namespace rv12

// A rule: the range of its selectors and the run of its declarations in the
// style sheet that holds it, in sixteen bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "cssom/declaration.h"
#include "cssom/selector.h"

namespace rv12 {

// Declarations gathered from several rules, in order; their values are the
// sheet's own texts.
using DeclarationList = std::vector<Declaration>;

// Its selectors run up to the next rule's first (or to the sheet's last).
struct StyleRule {
    uint32_t firstSelector = 0;
    uint32_t declarationCount = 0;
    const StoredDeclaration* declarations = nullptr;
};

}  // namespace rv12

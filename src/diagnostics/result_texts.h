// What the filter's result codes mean to a user.
#pragma once

#include <cstdint>

namespace rv12::diagnostics {

// One short phrase per code, for the call that returned it (an import, or
// an export); nothing for a code the filter does not define.
const char* ResultMeaning(uint16_t code, bool import);

}  // namespace rv12::diagnostics

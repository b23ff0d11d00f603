// What the filter's result codes mean to a user.
#pragma once

#include <cstdint>
#include <string>

namespace rv12css {

enum class Call { Import, Export };

// One short phrase per code, for the call that returned it; codes the
// filter does not define are named as such.
std::string ResultMeaning(uint16_t code, Call call);

// "import failed with result 9: the CSS text holds no rules"
std::string FailureText(uint16_t code, Call call);

}  // namespace rv12css

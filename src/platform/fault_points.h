// Where the portable stand-ins ask the test seam. In the shipped library the
// answers are constants, so no seam is compiled in.
#pragma once

#include "platform/fault_injection.h"

namespace rv12::faults {

#ifdef RV12_TEST_SEAMS
// Counts a call and answers whether it must fail.
bool ShouldFail(Service service);
bool SlowProbesForced();
#else
constexpr bool ShouldFail(Service) { return false; }
constexpr bool SlowProbesForced() { return false; }
#endif

}  // namespace rv12::faults

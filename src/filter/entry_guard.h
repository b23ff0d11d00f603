// The one place where a call's failure becomes its result code. Every
// conversion entry point runs its job through RunGuarded.
#pragma once

#include <cstdint>

#include "base/filter_result.h"
#include "platform/guards.h"

namespace rv12 {

// Runs body under the wait cursor and answers Success, the code of a thrown
// FilterError, or GeneralFailure for any other exception. The cursor that was
// current before is put back on every way out, so that a failed call never
// leaves the host with the wait cursor. No exception leaves this function.
template <typename Body>
uint16_t RunGuarded(Body&& body) noexcept {
    const WaitCursor cursor;
    try {
        body();
        return uint16_t(FilterResult::Success);
    } catch (const FilterError& error) {
        return uint16_t(error.result);
    } catch (...) {
        return uint16_t(FilterResult::GeneralFailure);
    }
}

}  // namespace rv12

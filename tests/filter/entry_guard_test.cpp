// The one translation from a call's failure to its result code, and the
// wait cursor around every call.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "filter/entry_guard.h"

namespace rv12::testing {
namespace {

TEST(RunGuarded, MapsEveryWayOutToACode) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    // If both cursors were the same handle, the checks below could not tell a wait cursor from a
    // restored one.
    ASSERT_NE(arrow, wait);
    struct Case {
        const char* what;
        void (*body)();
        uint16_t expected;
    };
    // The two kinds of memory failure stay apart: a result code passes through as it is, here 3,
    // while an exception that is not a FilterError, bad_alloc included, ends in 9.
    const Case cases[] = {
        {"returns", [] {}, 0},
        {"result code", [] { Fail(FilterResult::InvalidStyleName); }, 11},
        {"out of memory code", [] { Fail(FilterResult::OutOfMemory); }, 3},
        {"heap exhausted", [] { throw std::bad_alloc(); }, 9},
        {"container limit", [] { throw std::length_error("vector"); }, 9},
        {"anything else", [] { throw 42; }, 9},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a cursor left behind by one case cannot affect the next.
        SetCursor(arrow);
        HCURSOR during = nullptr;
        const uint16_t code = RunGuarded([&] {
            // Read before the body runs, because most bodies throw and would skip anything after
            // them.
            during = GetCursor();
            c.body();
        });
        EXPECT_EQ(code, c.expected) << c.what;
        EXPECT_EQ(during, wait) << c.what;
        EXPECT_EQ(GetCursor(), arrow) << c.what;
    }
}

}  // namespace
}  // namespace rv12::testing

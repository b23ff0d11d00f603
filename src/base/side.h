// The four sides of a box, in the one order used everywhere: the order of
// the host's table payload and margin entries (left, top, right, bottom).
// Tables that list something per side are indexed by it; an order of their
// own (the CSS box rule, the export's declarations) is spelt out where it
// applies.
#pragma once

namespace rv12 {

enum Side : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kSideCount = 4 };

}  // namespace rv12

// The public headers compiled as C++98 with every warning an error.
#include "layout_items.h"

extern "C" size_t rv12_layout_cxx98(int item) {
#define RV12_LAYOUT_CASE(name, expression) \
    case kLayout##name: return size_t(expression);
    switch (item) { RV12_LAYOUT_ITEMS(RV12_LAYOUT_CASE) }
#undef RV12_LAYOUT_CASE
    return 0;
}

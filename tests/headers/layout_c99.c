/* The public headers compiled as C99 with every warning an error. */
#include "layout_items.h"

size_t rv12_layout_c99(int item) {
#define RV12_LAYOUT_CASE(name, expression) \
    case kLayout##name: return (size_t)(expression);
    switch (item) { RV12_LAYOUT_ITEMS(RV12_LAYOUT_CASE) }
#undef RV12_LAYOUT_CASE
    return 0;
}

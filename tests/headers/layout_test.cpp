// The public headers give a host the same layout in C99, C++98 and C++17,
// and the bytes the formats fix.
#include <gtest/gtest.h>

#include "layout_items.h"

namespace {

struct Item {
    int item;
    const char* name;
    size_t value;  // as this C++17 translation unit sees it
};

#define RV12_LAYOUT_ROW(name, expression) {kLayout##name, #name, size_t(expression)},
const Item kItems[] = {RV12_LAYOUT_ITEMS(RV12_LAYOUT_ROW)};
#undef RV12_LAYOUT_ROW
static_assert(sizeof kItems / sizeof kItems[0] == kLayoutItemCount, "one row per item");

TEST(PublicHeaders, EveryLanguageSeesTheSameLayout) {
    for (const Item& item : kItems) {
        EXPECT_EQ(rv12_layout_c99(item.item), item.value) << item.name << " in C99";
        EXPECT_EQ(rv12_layout_cxx98(item.item), item.value) << item.name << " in C++98";
    }
}

// The sizes, offsets and markers as the formats state them.
TEST(PublicHeaders, StructuresHaveTheFormatsBytes) {
    const struct {
        int item;
        size_t bytes;
    } kFixed[] = {
        {kLayoutStyleBlockHeaderSize, 16},
        {kLayoutStyleBlockRecordCount, 12},
        {kLayoutEntrySize, 20},
        {kLayoutEntryReserved, 16},
        {kLayoutTableSize, 32},
        {kLayoutTablePaddings, 8},
        {kLayoutTableBackground, 16},
        {kLayoutTableFlags, 28},
        {kLayoutFilterInfoSize, 56},
        {kLayoutFilterInfoInterface, 12},
        {kLayoutFilterInfoConstant, 22},
        {kLayoutTextColorAutomatic, 0x40000000},
        {kLayoutBackColorNone, 0x80000000},
        {kLayoutBackColorWindowAlt, 0x50000000},
        {kLayoutRefusedNameCharacters, 7},
        {kLayoutRecordFixedSize, 274},
        {kLayoutRecordListParam6, 223},
        {kLayoutParaFlagsListParam4, 0x80000},
    };
    for (const auto& fixed : kFixed) {
        EXPECT_EQ(rv12_layout_c99(fixed.item), fixed.bytes) << kItems[fixed.item].name;
    }
}

}  // namespace

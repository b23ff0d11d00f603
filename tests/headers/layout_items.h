/* What the layout tests compare between the languages a host may compile
 * the public headers in: sizes and offsets of the structures, and values
 * that do not fit an int enum. One row per item, for each language's view. */
#ifndef RV12_TESTS_LAYOUT_ITEMS_H
#define RV12_TESTS_LAYOUT_ITEMS_H

#include <stddef.h>
#include <stdint.h>

#include "rv12_css.h"
#include "rv12_css_formats.h"

#define RV12_LAYOUT_ITEMS(X)                                               \
    X(StyleBlockHeaderSize, sizeof(RV12_StyleBlockHeader))                 \
    X(StyleBlockUsedSize, offsetof(RV12_StyleBlockHeader, usedSize))       \
    X(StyleBlockRecordCount, offsetof(RV12_StyleBlockHeader, recordCount)) \
    X(EntrySize, sizeof(RV12_AttributeEntry))                              \
    X(EntryValue, offsetof(RV12_AttributeEntry, value))                    \
    X(EntryReserved, offsetof(RV12_AttributeEntry, reserved))              \
    X(TableSize, sizeof(RV12_TablePayload))                                \
    X(TablePaddings, offsetof(RV12_TablePayload, padding))                 \
    X(TableBackground, offsetof(RV12_TablePayload, background))            \
    X(TableFlags, offsetof(RV12_TablePayload, flags))                      \
    X(FilterInfoSize, sizeof(RV12_FilterInfo))                             \
    X(FilterInfoInterface, offsetof(RV12_FilterInfo, interfaceVersion))    \
    X(FilterInfoConstant, offsetof(RV12_FilterInfo, interfaceConstant))    \
    X(TextColorAutomatic, RV12_TEXT_COLOR_AUTOMATIC)                       \
    X(BackColorNone, RV12_BACK_COLOR_NONE)                                 \
    X(BackColorWindowAlt, RV12_BACK_COLOR_WINDOW_ALT)                      \
    X(RefusedNameCharacters, sizeof(RV12_NAME_CHARACTERS_REFUSED))         \
    X(RecordFixedSize, RV12_RECORD_FIXED_SIZE)                             \
    X(RecordListParam6, RV12_RECORD_LIST_PARAM6)                           \
    X(ParaFlagsListParam4, RV12_PF_LIST_PARAM4)                            \
    X(MemoryOutput, (size_t)(uintptr_t)RV12_MEMORY_OUTPUT)

#define RV12_LAYOUT_ENUM(name, expression) kLayout##name,
enum { RV12_LAYOUT_ITEMS(RV12_LAYOUT_ENUM) kLayoutItemCount };
#undef RV12_LAYOUT_ENUM

#ifdef __cplusplus
extern "C" {
#endif
/* The item as the C99 and the C++98 translation units see it. */
size_t rv12_layout_c99(int item);
size_t rv12_layout_cxx98(int item);
#ifdef __cplusplus
}
#endif

#endif

/* rv12_css: the host's binary formats that cross the filter's boundary.
 *
 * The document block a host hands to RV_Ex_Export, the style block that
 * RV_Ex_Import returns, the style records in both, their attribute entries
 * and the description record of GetFilterInfo: every offset, size, flag bit,
 * code and marker as a named constant. The filter itself reads and writes
 * these bytes through the same constants.
 *
 * All integers are little-endian. Offsets are in bytes from the start of the
 * structure they belong to. Lengths in records are twips (1/20 point).
 * Colors are 0x00BBGGRR: red in the low byte.
 *
 * Style records have 16-bit fields at odd offsets, and a document block's
 * header has 32-bit fields at offsets 4 and 10, so they have no struct here:
 * read them through the offsets. The structures that do have one (the style
 * block header, the attribute entry, the table payload, the description
 * record) are laid out by their natural alignment alone; on a little-endian
 * machine their bytes may be copied into them (memcpy), never cast in place.
 *
 * C99 and C++.
 */
#ifndef RV12_CSS_FORMATS_H
#define RV12_CSS_FORMATS_H

#include <stddef.h>
#include <stdint.h>

/* A compile-time check of a layout, in C99 as in C++. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define RV12_LAYOUT_CHECK(name, condition) static_assert(condition, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define RV12_LAYOUT_CHECK(name, condition) _Static_assert(condition, #name)
#else
#define RV12_LAYOUT_CHECK(name, condition) typedef char rv12_layout_check_##name[(condition) ? 1 : -1]
#endif

/* ---- Document block (RV_Ex_Export's input) ----------------------------------
 *
 * A 14-byte header, then either entries or sections, then the style list.
 * The export accepts a block larger than the header whose formatVersion lies
 * in [RV12_LOWEST_FORMAT_VERSION, RV12_HIGHEST_FORMAT_VERSION], whose
 * sectionCount is not 0 and whose sectionOffset is at least the header size.
 */
enum {
    RV12_DOCUMENT_FORMAT_VERSION = 0, /* u16 */
    RV12_DOCUMENT_SECTION_COUNT = 2,  /* u16: sections before the style list (section layout) */
    RV12_DOCUMENT_SECTION_OFFSET = 4, /* u32: the first section */
    RV12_DOCUMENT_ENTRY_COUNT = 8,    /* u16: not 0 selects the entry layout */
    RV12_DOCUMENT_ENTRY_OFFSET = 10,  /* u32: the first entry (entry layout) */
    RV12_DOCUMENT_HEADER_SIZE = 14,

    RV12_LOWEST_FORMAT_VERSION = 900,
    RV12_HIGHEST_FORMAT_VERSION = 1201,

    /* Entry layout: entryCount entries back to back, each a fixed part and a
     * variable part of the size stored at RV12_DOCUMENT_ENTRY_VARIABLE_SIZE
     * (u32); the style list follows the last one. */
    RV12_DOCUMENT_ENTRY_FIXED_SIZE = 36,
    RV12_DOCUMENT_ENTRY_VARIABLE_SIZE = 22,

    /* Section layout: sectionCount sections back to back; the style list
     * follows the last one. A section: n (u16), kind (u16), n UTF-16 units of
     * name, a zero unit, L (u32), L bytes of data. */
    RV12_SECTION_NAME_UNITS = 0,    /* u16: n */
    RV12_SECTION_KIND = 2,          /* u16 */
    RV12_SECTION_NAME = 4,          /* the data size L (u32) follows the name at 4 + 2n + 2 */
    RV12_SECTION_FIXED_SIZE = 10,   /* a section is 10 + 2n + L bytes */
    RV12_SECTION_KIND_ACCEPTED = 2, /* any other kind is refused */

    /* The style list. Its records start at 8 + h + a + b and follow each
     * other by their recordSize; styleCount of them. */
    RV12_STYLE_LIST_SIZE = 4,          /* u32: RV12_STYLE_LIST_LARGEST_EMPTY or less: no styles */
    RV12_STYLE_LIST_HEADER_PART = 8,   /* u16 h: the size of the header part, which starts here */
    RV12_STYLE_LIST_FIRST_TABLE = 36,  /* u16 a: the size of the first table after it */
    RV12_STYLE_LIST_SECOND_TABLE = 38, /* u16 b: the size of the second table */
    RV12_STYLE_LIST_STYLE_COUNT = 40,  /* u16 */
    RV12_STYLE_LIST_FIELDS_END = 42,   /* the header part reaches at least this far */
    RV12_STYLE_LIST_LARGEST_EMPTY = 48
};

/* ---- Style block (RV_Ex_Import's result) ----------------------------------
 *
 * A 16-byte header, then recordCount style records back to back from
 * firstRecord, each recordSize bytes long, ending exactly at usedSize. The
 * block may be larger than usedSize; the bytes beyond it are zero.
 */
enum {
    RV12_STYLE_BLOCK_USED_SIZE = 0,     /* u32: header and every record */
    RV12_STYLE_BLOCK_FIRST_RECORD = 4,  /* u32: always RV12_STYLE_BLOCK_HEADER_SIZE */
    RV12_STYLE_BLOCK_CONSTANT = 8,      /* u32: always RV12_STYLE_BLOCK_CONSTANT_VALUE */
    RV12_STYLE_BLOCK_RECORD_COUNT = 12, /* u32 */
    RV12_STYLE_BLOCK_HEADER_SIZE = 16,
    RV12_STYLE_BLOCK_CONSTANT_VALUE = 100
};

typedef struct RV12_StyleBlockHeader {
    uint32_t usedSize;
    uint32_t firstRecord;
    uint32_t constant;
    uint32_t recordCount;
} RV12_StyleBlockHeader;

/* ---- Style record ----------------------------------------------------------
 *
 * A fixed part of RV12_RECORD_FIXED_SIZE bytes, the name (nameSize bytes of
 * UTF-16 ending in a zero unit), then attribute entries up to recordSize.
 * Offsets in the fixed part; ranges not named here are neither read nor
 * written by the filter and are zero in every record the import makes.
 */
enum {
    RV12_RECORD_RECORD_SIZE = 0,         /* u32: the whole record */
    RV12_RECORD_STYLE_TYPE = 4,          /* u16: RV12_STYLE_PARAGRAPH, RV12_STYLE_CHARACTER */
    RV12_RECORD_PARENT_INDEX = 8,        /* i16: 1-based position of the base style, 0 none */
    RV12_RECORD_FONT_HEIGHT = 10,        /* i16: negative twips, 0 not set */
    RV12_RECORD_FONT_WEIGHT = 18,        /* u16: RV12_WEIGHT_BOLD, RV12_WEIGHT_NORMAL, 0 not set */
    RV12_RECORD_ITALIC = 20,             /* u8: non-zero italic */
    RV12_RECORD_UNDERLINE = 21,          /* u8 */
    RV12_RECORD_STRIKE_OUT = 22,         /* u8 */
    RV12_RECORD_FACE_NAME = 28,          /* ANSI, zero-terminated when shorter than its room */
    RV12_RECORD_FACE_NAME_WIDE = 76,     /* the same name in UTF-16, zero-filled */
    RV12_RECORD_TEXT_COLOR = 142,        /* u32: 0x00BBGGRR or RV12_TEXT_COLOR_AUTOMATIC */
    RV12_RECORD_BACK_COLOR = 146,        /* u32: 0x00BBGGRR or an RV12_BACK_COLOR_ marker */
    RV12_RECORD_PARA_ALIGN = 150,        /* u16: RV12_ALIGN_ */
    RV12_RECORD_LEFT_INDENT = 152,       /* i16 twips */
    RV12_RECORD_RIGHT_INDENT = 154,      /* i16 twips */
    RV12_RECORD_FIRST_LINE_INDENT = 156, /* i16 twips, relative to the left indent */
    RV12_RECORD_SPACE_BEFORE = 158,      /* i16 twips */
    RV12_RECORD_SPACE_AFTER = 160,       /* i16 twips */
    RV12_RECORD_LINE_SPACING = 162,      /* u16: percent, or RV12_LINE_SPACING_EXACTLY + twips */
    RV12_RECORD_FRAME_FLAGS = 164,       /* u16: RV12_FRAME_ */
    RV12_RECORD_FRAME_WIDTH = 166,       /* u16 twips, all sides */
    RV12_RECORD_FRAME_PADDING = 168,     /* u16 twips */
    RV12_RECORD_LIST_TYPE = 212,         /* u16: RV12_LIST_ */
    RV12_RECORD_LIST_PARAM1 = 214,       /* u16; the list parameters are the host's */
    RV12_RECORD_LIST_PARAM2 = 216,       /* u8 */
    RV12_RECORD_LIST_PARAM3 = 217,       /* u16, odd offset */
    RV12_RECORD_LIST_PARAM4 = 219,       /* u16, odd offset */
    RV12_RECORD_LIST_PARAM5 = 221,       /* u16, odd offset */
    RV12_RECORD_LIST_PARAM6 = 223,       /* u16, odd offset */
    RV12_RECORD_BULLET_CHAR = 225,       /* u8: RV12_BULLET_ */
    RV12_RECORD_LIST_PARAM7 = 226,       /* u16 */
    RV12_RECORD_NAME_SIZE = 246,         /* u16: bytes of the name, its zero unit included */
    RV12_RECORD_CHAR_FLAGS = 248,        /* u32: RV12_CF_ */
    RV12_RECORD_PARA_FLAGS = 252,        /* u32: RV12_PF_ */
    RV12_RECORD_FIXED_SIZE = 274,        /* the name starts here */

    RV12_RECORD_FACE_NAME_BYTES = 32,
    RV12_RECORD_FACE_NAME_WIDE_UNITS = 32,
    /* nameSize is 16 bits and counts the zero unit: 2 x (32766 + 1). */
    RV12_RECORD_NAME_MAX_UNITS = 32766
};

/* styleType */
enum { RV12_STYLE_PARAGRAPH = 1, RV12_STYLE_CHARACTER = 2 };

/* Markers of textColor and backColor (they do not fit an int enum). */
#define RV12_TEXT_COLOR_AUTOMATIC 0x40000000u
#define RV12_BACK_COLOR_NONE 0x80000000u
/* Both mean the window background color (system color 5); the import writes
 * the second. */
#define RV12_BACK_COLOR_WINDOW 0x40000000u
#define RV12_BACK_COLOR_WINDOW_ALT 0x50000000u

/* charFlags: which character attributes a record sets. */
enum {
    RV12_CF_FACE_NAME = 0x1, /* faceName and faceNameWide */
    RV12_CF_FONT_HEIGHT = 0x2,
    RV12_CF_FONT_WEIGHT = 0x4,
    RV12_CF_ITALIC = 0x8,
    RV12_CF_UNDERLINE = 0x10,
    RV12_CF_STRIKE_OUT = 0x20,
    RV12_CF_TEXT_COLOR = 0x80,
    RV12_CF_BACK_COLOR = 0x100
};

/* paraFlags: which paragraph attributes a record sets. */
enum {
    RV12_PF_PARA_ALIGN = 0x1,
    RV12_PF_LEFT_INDENT = 0x2,
    RV12_PF_RIGHT_INDENT = 0x4,
    RV12_PF_FIRST_LINE_INDENT = 0x8,
    RV12_PF_SPACE_BEFORE = 0x10,
    RV12_PF_SPACE_AFTER = 0x20,
    RV12_PF_LINE_SPACING = 0x40,
    RV12_PF_FRAME_FLAGS = 0x80,
    RV12_PF_FRAME_WIDTH = 0x100,
    RV12_PF_FRAME_PADDING = 0x200,
    RV12_PF_LIST_TYPE = 0x800,
    RV12_PF_LIST_PARAM1 = 0x1000,
    RV12_PF_LIST_PARAM6 = 0x8000,
    RV12_PF_BULLET_CHAR = 0x10000,
    RV12_PF_LIST_PARAM7 = 0x20000,
    RV12_PF_LIST_PARAM2 = 0x40000,
    RV12_PF_LIST_PARAM4 = 0x80000
};

/* fontWeight */
enum { RV12_WEIGHT_NORMAL = 400, RV12_WEIGHT_BOLD = 700 };

/* paraAlign: the alignment in bits 14 and 15, keeping lines together in bit 0. */
enum {
    RV12_ALIGN_MASK = 0xC000,
    RV12_ALIGN_LEFT = 0x0000,
    RV12_ALIGN_RIGHT = 0x4000,
    RV12_ALIGN_CENTER = 0x8000,
    RV12_ALIGN_JUSTIFY = 0xC000,
    RV12_ALIGN_KEEP_LINES_TOGETHER = 0x0001
};

/* lineSpacing: with bit 15, exactly the twips in bits 0 to 14; without it, a
 * proportion in percent. 0 is not set. */
enum {
    RV12_LINE_SPACING_EXACTLY = 0x8000,
    RV12_LINE_SPACING_AMOUNT = 0x7FFF,
    RV12_LINE_SPACING_SINGLE = 100
};

/* frameFlags: the sides that have a line, and the kind of line. */
enum {
    RV12_FRAME_LEFT = 0x1,
    RV12_FRAME_RIGHT = 0x2,
    RV12_FRAME_TOP = 0x4,
    RV12_FRAME_BOTTOM = 0x8,
    RV12_FRAME_SINGLE = 0x20,
    RV12_FRAME_DOUBLE = 0x40
};

/* listType. The export reads every other value (0 included) as bullets. */
enum {
    RV12_LIST_NONE = 1,
    RV12_LIST_BULLETS = 2,
    RV12_LIST_DECIMAL = 3,
    RV12_LIST_LOWER_ALPHA = 4,
    RV12_LIST_UPPER_ALPHA = 5,
    RV12_LIST_UPPER_ROMAN = 6,
    RV12_LIST_LOWER_ROMAN = 7
};

/* bulletChar, in the host's bullet font. */
enum { RV12_BULLET_DISC = 183, RV12_BULLET_CIRCLE = 111, RV12_BULLET_SQUARE = 127 };

/* The list parameters the import writes (their meaning is the host's). */
enum {
    RV12_IMPORT_LIST_PARAM1_NUMBERED = 1,
    RV12_IMPORT_LIST_PARAM2 = 32, /* both kinds of list */
    RV12_IMPORT_LIST_PARAM4_NUMBERED = 1,
    RV12_IMPORT_LIST_PARAM6_BULLETS = 0,
    RV12_IMPORT_LIST_PARAM6_NUMBERED = 32,
    RV12_IMPORT_LIST_PARAM7_BULLETS = 0xFFFF
};

/* Characters a style name cannot hold in CSS: the export refuses such a
 * style (result 11), and the import makes no style of such a selector. */
#define RV12_NAME_CHARACTERS_REFUSED "#{}/@\\"

/* ---- Attribute entries ------------------------------------------------------
 *
 * From the end of the name to recordSize, entries back to back, each
 * starting with its own size: the five u32 fields below, then a signed u32
 * payload (RV12_ENTRY_NUMBER_SIZE) or a table payload (RV12_ENTRY_TABLE_SIZE).
 */
enum {
    RV12_ENTRY_SIZE = 0,      /* u32 */
    RV12_ENTRY_ID = 4,        /* u32: RV12_ENTRY_ID_ */
    RV12_ENTRY_VALUE = 8,     /* u32: a code, or RV12_PAYLOAD_ for an entry with a number */
    RV12_ENTRY_UNIT = 12,     /* u32: RV12_ENTRY_UNIT_WITH_NUMBER for an entry with a number, else 0 */
    RV12_ENTRY_RESERVED = 16, /* u32: 0 */
    RV12_ENTRY_PAYLOAD = 20,

    RV12_ENTRY_HEADER_SIZE = 20,
    RV12_ENTRY_NUMBER_SIZE = 24,
    RV12_ENTRY_TABLE_SIZE = 52,
    RV12_ENTRY_UNIT_WITH_NUMBER = 3
};

/* The meaning of an entry's number. */
enum {
    RV12_PAYLOAD_TWIPS = 4,
    RV12_PAYLOAD_NUMBER = 5 /* a percentage, or a count of em truncated */
};

/* Entry ids. */
enum {
    RV12_ENTRY_ID_DISPLAY = 1,            /* value: RV12_DISPLAY_ */
    RV12_ENTRY_ID_RELATIVE_FONT_SIZE = 2, /* number */
    RV12_ENTRY_ID_ALL_MARGINS = 3,        /* number: twips */
    RV12_ENTRY_ID_MARGIN_LEFT = 4,        /* number: twips; the four in side order */
    RV12_ENTRY_ID_MARGIN_TOP = 5,
    RV12_ENTRY_ID_MARGIN_RIGHT = 6,
    RV12_ENTRY_ID_MARGIN_BOTTOM = 7,
    RV12_ENTRY_ID_WHITE_SPACE = 8,           /* value: RV12_WHITE_SPACE_ */
    RV12_ENTRY_ID_WIDTH = 9,                 /* number */
    RV12_ENTRY_ID_RELATIVE_TEXT_INDENT = 12, /* number */
    RV12_ENTRY_ID_POSITION = 13,             /* value: RV12_POSITION_ */
    RV12_ENTRY_ID_TOP = 14,                  /* number */
    RV12_ENTRY_ID_LEFT = 15,
    RV12_ENTRY_ID_RIGHT = 16,
    RV12_ENTRY_ID_BOTTOM = 17,
    RV12_ENTRY_ID_HEIGHT = 18,           /* number */
    RV12_ENTRY_ID_FLOAT = 19,            /* value: RV12_FLOAT_ */
    RV12_ENTRY_ID_PAGE_BREAK_AFTER = 20, /* value: RV12_PAGE_BREAK_ */
    RV12_ENTRY_ID_PAGE_BREAK_BEFORE = 21
};

/* Display codes; a table display's entry carries the table payload. */
enum {
    RV12_DISPLAY_INLINE = 6,
    RV12_DISPLAY_BLOCK = 7,
    RV12_DISPLAY_RUN_IN = 8,
    RV12_DISPLAY_TABLE = 11,
    RV12_DISPLAY_INLINE_TABLE = 12,
    RV12_DISPLAY_TABLE_ROW_GROUP = 13,
    RV12_DISPLAY_TABLE_HEADER_GROUP = 14,
    RV12_DISPLAY_TABLE_FOOTER_GROUP = 15,
    RV12_DISPLAY_TABLE_ROW = 16,
    RV12_DISPLAY_TABLE_COLUMN_GROUP = 17,
    RV12_DISPLAY_TABLE_COLUMN = 18,
    RV12_DISPLAY_TABLE_CELL = 19,
    RV12_DISPLAY_TABLE_CAPTION = 20,
    RV12_DISPLAY_NONE = 21,
    RV12_DISPLAY_LIST_ITEM = 23
};

enum { RV12_WHITE_SPACE_NORMAL = 25, RV12_WHITE_SPACE_PRE = 26, RV12_WHITE_SPACE_NOWRAP = 27 };

enum {
    RV12_POSITION_STATIC = 28,
    RV12_POSITION_RELATIVE = 29,
    RV12_POSITION_ABSOLUTE = 30,
    RV12_POSITION_FIXED = 31
};

enum { RV12_FLOAT_RIGHT = 33, RV12_FLOAT_LEFT = 34 };

enum {
    RV12_PAGE_BREAK_RIGHT = 33,
    RV12_PAGE_BREAK_LEFT = 34,
    RV12_PAGE_BREAK_ALWAYS = 35,
    RV12_PAGE_BREAK_AVOID = 36,
    RV12_PAGE_BREAK_AUTO = 37
};

typedef struct RV12_AttributeEntry {
    uint32_t size;
    uint32_t id;
    uint32_t value;
    uint32_t unit;
    uint32_t reserved;
} RV12_AttributeEntry;

/* The table payload: after the display entry of a table style, which it
 * completes to RV12_ENTRY_TABLE_SIZE bytes. Sides are in the order left,
 * top, right, bottom here, as in the margin entries. */
enum {
    RV12_SIDE_LEFT = 0,
    RV12_SIDE_TOP = 1,
    RV12_SIDE_RIGHT = 2,
    RV12_SIDE_BOTTOM = 3,
    RV12_SIDE_COUNT = 4
};

enum {
    RV12_TABLE_BORDER_WIDTHS = 0,   /* 4 x u16 twips, by side */
    RV12_TABLE_PADDINGS = 8,        /* 4 x u16 twips, by side */
    RV12_TABLE_BACKGROUND = 16,     /* u32: 0x00BBGGRR or RV12_BACK_COLOR_WINDOW_ALT */
    RV12_TABLE_VERTICAL_ALIGN = 20, /* u32: RV12_VERTICAL_ALIGN_ */
    RV12_TABLE_RESERVED = 24,       /* u32: 0 */
    RV12_TABLE_FLAGS = 28,          /* u32: RV12_TABLE_ */
    RV12_TABLE_PAYLOAD_SIZE = 32,

    /* The left and right padding unless one is given. */
    RV12_TABLE_DEFAULT_SIDE_PADDING = 30
};

enum { RV12_VERTICAL_ALIGN_DEFAULT = 0, RV12_VERTICAL_ALIGN_MIDDLE = 1, RV12_VERTICAL_ALIGN_BOTTOM = 2 };

/* Table flags. A side's bit is the first bit shifted by the side. */
enum {
    RV12_TABLE_BORDER_GIVEN = 0x1,   /* 0x1, 0x2, 0x4, 0x8 */
    RV12_TABLE_PADDING_GIVEN = 0x10, /* 0x10, 0x20, 0x40, 0x80 */
    RV12_TABLE_BACKGROUND_NOT_A_COLOR = 0x100,
    RV12_TABLE_ALWAYS = 0x200
};

typedef struct RV12_TablePayload {
    uint16_t borderWidth[RV12_SIDE_COUNT];
    uint16_t padding[RV12_SIDE_COUNT];
    uint32_t background;
    uint32_t verticalAlign;
    uint32_t reserved;
    uint32_t flags;
} RV12_TablePayload;

/* ---- The description record of GetFilterInfo ----------------------------- */
enum {
    RV12_FILTER_INFO_FILLED = 0,              /* u32: in, the buffer's size; out, the bytes filled */
    RV12_FILTER_INFO_LOWEST_VERSION = 4,      /* u32: RV12_LOWEST_FORMAT_VERSION */
    RV12_FILTER_INFO_HIGHEST_VERSION = 8,     /* u32: RV12_HIGHEST_FORMAT_VERSION */
    RV12_FILTER_INFO_INTERFACE = 12,          /* u32: RV12_FILTER_INTERFACE */
    RV12_FILTER_INFO_INTERFACE_CONSTANT = 22, /* u16: RV12_FILTER_INTERFACE_CONSTANT */
    RV12_FILTER_INFO_SIZE = 56,
    /* A buffer whose size field is smaller than this gets nothing. */
    RV12_FILTER_INFO_SMALLEST_FILL = 4,

    /* Constants of the host's filter interface. */
    RV12_FILTER_INTERFACE = 1,
    RV12_FILTER_INTERFACE_CONSTANT = 15
};

typedef struct RV12_FilterInfo {
    uint32_t filled;
    uint32_t lowestVersion;
    uint32_t highestVersion;
    uint32_t interfaceVersion;
    uint8_t zero16[6];
    uint16_t interfaceConstant;
    uint8_t zero24[32];
} RV12_FilterInfo;

/* The structures match the offsets. */
RV12_LAYOUT_CHECK(style_block_header_size,
                  sizeof(RV12_StyleBlockHeader) == RV12_STYLE_BLOCK_HEADER_SIZE);
RV12_LAYOUT_CHECK(style_block_used_size,
                  offsetof(RV12_StyleBlockHeader, usedSize) == RV12_STYLE_BLOCK_USED_SIZE);
RV12_LAYOUT_CHECK(style_block_first_record,
                  offsetof(RV12_StyleBlockHeader, firstRecord) == RV12_STYLE_BLOCK_FIRST_RECORD);
RV12_LAYOUT_CHECK(style_block_constant,
                  offsetof(RV12_StyleBlockHeader, constant) == RV12_STYLE_BLOCK_CONSTANT);
RV12_LAYOUT_CHECK(style_block_record_count,
                  offsetof(RV12_StyleBlockHeader, recordCount) == RV12_STYLE_BLOCK_RECORD_COUNT);

RV12_LAYOUT_CHECK(entry_size, sizeof(RV12_AttributeEntry) == RV12_ENTRY_HEADER_SIZE);
RV12_LAYOUT_CHECK(entry_size_field, offsetof(RV12_AttributeEntry, size) == RV12_ENTRY_SIZE);
RV12_LAYOUT_CHECK(entry_id, offsetof(RV12_AttributeEntry, id) == RV12_ENTRY_ID);
RV12_LAYOUT_CHECK(entry_value, offsetof(RV12_AttributeEntry, value) == RV12_ENTRY_VALUE);
RV12_LAYOUT_CHECK(entry_unit, offsetof(RV12_AttributeEntry, unit) == RV12_ENTRY_UNIT);
RV12_LAYOUT_CHECK(entry_reserved, offsetof(RV12_AttributeEntry, reserved) == RV12_ENTRY_RESERVED);
RV12_LAYOUT_CHECK(entry_sizes,
                  RV12_ENTRY_NUMBER_SIZE == RV12_ENTRY_HEADER_SIZE + 4 &&
                      RV12_ENTRY_TABLE_SIZE == RV12_ENTRY_HEADER_SIZE + RV12_TABLE_PAYLOAD_SIZE);

RV12_LAYOUT_CHECK(table_size, sizeof(RV12_TablePayload) == RV12_TABLE_PAYLOAD_SIZE);
RV12_LAYOUT_CHECK(table_borders, offsetof(RV12_TablePayload, borderWidth) == RV12_TABLE_BORDER_WIDTHS);
RV12_LAYOUT_CHECK(table_paddings, offsetof(RV12_TablePayload, padding) == RV12_TABLE_PADDINGS);
RV12_LAYOUT_CHECK(table_background, offsetof(RV12_TablePayload, background) == RV12_TABLE_BACKGROUND);
RV12_LAYOUT_CHECK(table_vertical_align,
                  offsetof(RV12_TablePayload, verticalAlign) == RV12_TABLE_VERTICAL_ALIGN);
RV12_LAYOUT_CHECK(table_reserved, offsetof(RV12_TablePayload, reserved) == RV12_TABLE_RESERVED);
RV12_LAYOUT_CHECK(table_flags, offsetof(RV12_TablePayload, flags) == RV12_TABLE_FLAGS);

RV12_LAYOUT_CHECK(filter_info_size, sizeof(RV12_FilterInfo) == RV12_FILTER_INFO_SIZE);
RV12_LAYOUT_CHECK(filter_info_filled, offsetof(RV12_FilterInfo, filled) == RV12_FILTER_INFO_FILLED);
RV12_LAYOUT_CHECK(filter_info_lowest,
                  offsetof(RV12_FilterInfo, lowestVersion) == RV12_FILTER_INFO_LOWEST_VERSION);
RV12_LAYOUT_CHECK(filter_info_highest,
                  offsetof(RV12_FilterInfo, highestVersion) == RV12_FILTER_INFO_HIGHEST_VERSION);
RV12_LAYOUT_CHECK(filter_info_interface,
                  offsetof(RV12_FilterInfo, interfaceVersion) == RV12_FILTER_INFO_INTERFACE);
RV12_LAYOUT_CHECK(filter_info_constant,
                  offsetof(RV12_FilterInfo, interfaceConstant) == RV12_FILTER_INFO_INTERFACE_CONSTANT);

/* Offsets that follow from others. */
RV12_LAYOUT_CHECK(face_name_room,
                  RV12_RECORD_FACE_NAME + RV12_RECORD_FACE_NAME_BYTES <= 60 &&
                      RV12_RECORD_FACE_NAME_WIDE + 2 * RV12_RECORD_FACE_NAME_WIDE_UNITS <= 140);
RV12_LAYOUT_CHECK(record_flags_end, RV12_RECORD_PARA_FLAGS + 4 <= RV12_RECORD_FIXED_SIZE);
RV12_LAYOUT_CHECK(list_fields_end, RV12_STYLE_LIST_STYLE_COUNT + 2 == RV12_STYLE_LIST_FIELDS_END);

#endif /* RV12_CSS_FORMATS_H */

/* A host that imports: reads a CSS file (ANSI, or UTF-16 after its
 * byte-order mark), has the filter turn it into a style block, and prints
 * every style the block holds, the way a host would store it. With --utf8
 * the file is UTF-8, which the host converts to UTF-16 first.
 *
 *   host_import [--utf8] FILE.css
 *
 * C99, public headers only. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "rv12_css.h"
#include "rv12_css_formats.h"

/* Little-endian reads, whatever the machine's own order. */
static unsigned U16At(const unsigned char* p) { return (unsigned)p[0] | ((unsigned)p[1] << 8); }

/* Converts by arithmetic, because C leaves it to the implementation what a cast of a too large
   unsigned value to a signed type gives. 0xFFF0 is 65520, and 65520 - 65536 gives -16. */
static int I16At(const unsigned char* p) {
    const unsigned v = U16At(p);
    return v < 0x8000u ? (int)v : (int)v - 0x10000;
}

static unsigned long U32At(const unsigned char* p) {
    return (unsigned long)U16At(p) | ((unsigned long)U16At(p + 2) << 16);
}

/* Where long has 32 bits, 0x100000000 cannot be subtracted as I16At does with 0x10000, so the
   distance from the top is negated instead. 0xFFFFFFFE is 1 away from the top and gives -1 - 1 =
   -2; 0x80000000 gives the lowest 32-bit value without an overflow on the way. */
static long I32At(const unsigned char* p) {
    const unsigned long v = U32At(p);
    return v < 0x80000000ul ? (long)v : -(long)(0xFFFFFFFFul - v) - 1;
}

/* The whole file and two zero bytes, which end ANSI text and UTF-16 text
 * alike; NULL when it cannot be read. *length gets the file's size. */
static unsigned char* ReadText(const char* path, size_t* length) {
    FILE* file = fopen(path, "rb");
    unsigned char* text = NULL;
    size_t size = 0;
    size_t capacity = 0;
    size_t n;

    if (file == NULL) return NULL;
    do {
        if (capacity - size < 4096) {
            unsigned char* grown = (unsigned char*)realloc(text, capacity * 2 + 4096 + 2);
            if (grown == NULL) {
                free(text);
                fclose(file);
                return NULL;
            }
            text = grown;
            capacity = capacity * 2 + 4096;
        }
        n = fread(text + size, 1, capacity - size, file);
        size += n;
    } while (n > 0);
    if (ferror(file)) {
        free(text);
        text = NULL;
    } else {
        text[size] = 0;
        text[size + 1] = 0;
        *length = size;
    }
    fclose(file);
    return text;
}

/* UTF-8 text (a UTF-8 byte-order mark skipped) as the filter takes UTF-16:
 * the mark 0xFEFF, the units little-endian, a zero unit. A byte that starts
 * no well-formed character becomes U+FFFD, which the filter reads as "?".
 * NULL when out of memory. */
static unsigned char* Utf8ToUtf16(const unsigned char* utf8, size_t size) {
    /* At most one unit per byte, and the mark and the zero unit. */
    unsigned char* wide = (unsigned char*)malloc(2 * size + 4);
    size_t i = 0;
    size_t out = 2;

    if (wide == NULL) return NULL;
    wide[0] = 0xFF;
    wide[1] = 0xFE;
    if (size >= 3 && utf8[0] == 0xEF && utf8[1] == 0xBB && utf8[2] == 0xBF) i = 3;
    while (i < size) {
        const unsigned lead = utf8[i];
        size_t more = 0;
        size_t k;
        unsigned long c = lead;
        unsigned long least = 0;

        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, c = lead & 0x1Fu, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, c = lead & 0x0Fu, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, c = lead & 0x07u, least = 0x10000;
        } else if (lead >= 0x80) {
            c = 0xFFFD;
        }
        for (k = 1; k <= more; ++k) {
            if (i + k >= size || (utf8[i + k] & 0xC0) != 0x80) break;
            c = (c << 6) | (utf8[i + k] & 0x3Fu);
        }
        if (k <= more || c < least || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            c = 0xFFFD; /* a broken form costs its first byte; the next one starts afresh */
            k = 1;
        }
        i += k;
        if (c >= 0x10000) {
            /* Past the basic plane: a surrogate pair (4 bytes, as its UTF-8 form). */
            c -= 0x10000;
            wide[out++] = (unsigned char)((0xD800 + (c >> 10)) & 0xFF);
            wide[out++] = (unsigned char)((0xD800 + (c >> 10)) >> 8);
            c = 0xDC00 + (c & 0x3FF);
        }
        wide[out++] = (unsigned char)(c & 0xFF);
        wide[out++] = (unsigned char)(c >> 8);
    }
    wide[out] = 0;
    wide[out + 1] = 0;
    return wide;
}

/* The record's UTF-16 name as UTF-8, up to its zero unit. */
static void PrintName(const unsigned char* name, size_t units) {
    size_t i;
    for (i = 0; i < units; ++i) {
        unsigned long c = U16At(name + 2 * i);
        if (c == 0) break;
        /* Joins a surrogate pair into one code point; the test of i + 1 keeps the look ahead
           inside the field. 0xD83D 0xDE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, which goes
           out below as F0 9F 98 80. */
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const unsigned long low = U16At(name + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        /* The lead byte tells how many bytes follow, and each following byte carries six bits.
           0xE9 takes two: 0xC0 | 3 and 0x80 | 0x29, so C3 A9. */
        if (c < 0x80) {
            putchar((int)c);
        } else if (c < 0x800) {
            putchar((int)(0xC0 | (c >> 6)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            putchar((int)(0xE0 | (c >> 12)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else {
            putchar((int)(0xF0 | (c >> 18)));
            putchar((int)(0x80 | ((c >> 12) & 0x3F)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
    }
}

/* A color field or payload as text: the markers by name, else #rrggbb
 * from 0x00BBGGRR. */
static const char* ColorText(unsigned long color, int isTextColor, char text[8]) {
    /* The markers have to be tested before the formatting, which keeps only the low 24 bits and
       would print a marker as an ordinary color. Which markers count depends on the field, hence
       isTextColor. */
    if (isTextColor && color == RV12_TEXT_COLOR_AUTOMATIC) return "automatic";
    if (!isTextColor && color == RV12_BACK_COLOR_NONE) return "none";
    if (!isTextColor && (color == RV12_BACK_COLOR_WINDOW || color == RV12_BACK_COLOR_WINDOW_ALT))
        return "the window color";
    /* Red is in the lowest byte, so 0x000080FF prints as #ff8000. The text fills all 8 bytes of
       the caller's buffer with its ending zero, and the result is good only until that buffer is
       used again. */
    sprintf(text, "#%02lx%02lx%02lx", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

static const char* AlignName(unsigned align) {
    /* The mask matters because the field also carries flags, such as the keep-together bit that
       PrintParagraphFields tests itself. A value without a case of its own reads as left. */
    switch (align & RV12_ALIGN_MASK) {
        case RV12_ALIGN_RIGHT: return "right";
        case RV12_ALIGN_CENTER: return "center";
        case RV12_ALIGN_JUSTIFY: return "justify";
        default: return "left";
    }
}

/* In a record the filter made, a field is set exactly when its flag bit is:
 * a set bit with a zero value still says something (not italic, for one),
 * and a clear bit leaves the attribute to the style's base. */
static void PrintCharacterFields(const unsigned char* r) {
    const unsigned long flags = U32At(r + RV12_RECORD_CHAR_FLAGS);
    char color[8];

    if (flags & RV12_CF_FACE_NAME) {
        /* The UTF-16 copy; the ANSI one at RV12_RECORD_FACE_NAME is the same name. */
        printf("  %-18s ", "font face");
        PrintName(r + RV12_RECORD_FACE_NAME_WIDE, RV12_RECORD_FACE_NAME_WIDE_UNITS);
        printf("\n");
    }
    if (flags & RV12_CF_FONT_HEIGHT) {
        const int twips = -I16At(r + RV12_RECORD_FONT_HEIGHT);
        printf("  %-18s %d twips (%d.%02d pt)\n", "font size", twips, twips / 20, twips % 20 * 5);
    }
    if (flags & RV12_CF_FONT_WEIGHT)
        printf("  %-18s %u\n", "font weight", U16At(r + RV12_RECORD_FONT_WEIGHT));
    if (flags & RV12_CF_ITALIC) printf("  %-18s %s\n", "italic", r[RV12_RECORD_ITALIC] ? "yes" : "no");
    if (flags & RV12_CF_UNDERLINE)
        printf("  %-18s %s\n", "underline", r[RV12_RECORD_UNDERLINE] ? "yes" : "no");
    if (flags & RV12_CF_STRIKE_OUT)
        printf("  %-18s %s\n", "strike-out", r[RV12_RECORD_STRIKE_OUT] ? "yes" : "no");
    if (flags & RV12_CF_TEXT_COLOR)
        printf("  %-18s %s\n", "text color", ColorText(U32At(r + RV12_RECORD_TEXT_COLOR), 1, color));
    if (flags & RV12_CF_BACK_COLOR)
        printf("  %-18s %s\n", "background", ColorText(U32At(r + RV12_RECORD_BACK_COLOR), 0, color));
}

static void PrintParagraphFields(const unsigned char* r) {
    static const struct {
        unsigned long flag;
        size_t offset;
        const char* label;
    } kLengths[] = {
        {RV12_PF_LEFT_INDENT, RV12_RECORD_LEFT_INDENT, "left indent"},
        {RV12_PF_RIGHT_INDENT, RV12_RECORD_RIGHT_INDENT, "right indent"},
        {RV12_PF_FIRST_LINE_INDENT, RV12_RECORD_FIRST_LINE_INDENT, "first line indent"},
        {RV12_PF_SPACE_BEFORE, RV12_RECORD_SPACE_BEFORE, "space before"},
        {RV12_PF_SPACE_AFTER, RV12_RECORD_SPACE_AFTER, "space after"},
    };
    const unsigned long flags = U32At(r + RV12_RECORD_PARA_FLAGS);
    size_t i;

    if (flags & RV12_PF_PARA_ALIGN) {
        const unsigned align = U16At(r + RV12_RECORD_PARA_ALIGN);
        printf("  %-18s %s%s\n", "alignment", AlignName(align),
               (align & RV12_ALIGN_KEEP_LINES_TOGETHER) ? ", lines kept together" : "");
    }
    for (i = 0; i < sizeof kLengths / sizeof kLengths[0]; ++i) {
        if (flags & kLengths[i].flag)
            printf("  %-18s %d twips\n", kLengths[i].label, I16At(r + kLengths[i].offset));
    }
    if (flags & RV12_PF_LINE_SPACING) {
        const unsigned spacing = U16At(r + RV12_RECORD_LINE_SPACING);
        if (spacing & RV12_LINE_SPACING_EXACTLY)
            printf("  %-18s exactly %u twips\n", "line spacing", spacing & RV12_LINE_SPACING_AMOUNT);
        else
            printf("  %-18s %u%%\n", "line spacing", spacing);
    }
    if (flags & RV12_PF_FRAME_FLAGS) {
        const unsigned frame = U16At(r + RV12_RECORD_FRAME_FLAGS);
        printf("  %-18s%s%s%s%s%s%s\n", "frame", (frame & RV12_FRAME_LEFT) ? " left" : "",
               (frame & RV12_FRAME_TOP) ? " top" : "", (frame & RV12_FRAME_RIGHT) ? " right" : "",
               (frame & RV12_FRAME_BOTTOM) ? " bottom" : "",
               (frame & RV12_FRAME_SINGLE) ? ", single" : "",
               (frame & RV12_FRAME_DOUBLE) ? ", double" : "");
    }
    if (flags & RV12_PF_FRAME_WIDTH)
        printf("  %-18s %u twips\n", "frame width", U16At(r + RV12_RECORD_FRAME_WIDTH));
    if (flags & RV12_PF_FRAME_PADDING)
        printf("  %-18s %u twips\n", "frame padding", U16At(r + RV12_RECORD_FRAME_PADDING));
    if (flags & RV12_PF_LIST_TYPE) {
        /* The list parameters are the host's own; the filter fills them as
         * the header's RV12_IMPORT_LIST_ values say. */
        printf("  %-18s type %u", "list", U16At(r + RV12_RECORD_LIST_TYPE));
        if (flags & RV12_PF_BULLET_CHAR) printf(", bullet %u", r[RV12_RECORD_BULLET_CHAR]);
        printf("\n");
    }
}

/* NULL is an answer, not a failure: PrintEntries then prints the id and size and moves on without
   looking at the payload. */
static const char* EntryName(unsigned long id) {
    switch (id) {
        case RV12_ENTRY_ID_DISPLAY: return "display";
        case RV12_ENTRY_ID_RELATIVE_FONT_SIZE: return "relative font size";
        case RV12_ENTRY_ID_ALL_MARGINS: return "all margins";
        case RV12_ENTRY_ID_MARGIN_LEFT: return "margin left";
        case RV12_ENTRY_ID_MARGIN_TOP: return "margin top";
        case RV12_ENTRY_ID_MARGIN_RIGHT: return "margin right";
        case RV12_ENTRY_ID_MARGIN_BOTTOM: return "margin bottom";
        case RV12_ENTRY_ID_WHITE_SPACE: return "white space";
        case RV12_ENTRY_ID_WIDTH: return "width";
        case RV12_ENTRY_ID_RELATIVE_TEXT_INDENT: return "relative text indent";
        case RV12_ENTRY_ID_POSITION: return "position";
        case RV12_ENTRY_ID_TOP: return "top";
        case RV12_ENTRY_ID_LEFT: return "left";
        case RV12_ENTRY_ID_RIGHT: return "right";
        case RV12_ENTRY_ID_BOTTOM: return "bottom";
        case RV12_ENTRY_ID_HEIGHT: return "height";
        case RV12_ENTRY_ID_FLOAT: return "float";
        case RV12_ENTRY_ID_PAGE_BREAK_AFTER: return "page break after";
        case RV12_ENTRY_ID_PAGE_BREAK_BEFORE: return "page break before";
        default: return NULL;
    }
}

/* Expects a complete table payload at t; PrintEntries calls it only for an entry of exactly
   RV12_ENTRY_TABLE_SIZE bytes. */
static void PrintTablePayload(const unsigned char* t) {
    static const char* const kSides[RV12_SIDE_COUNT] = {"left", "top", "right", "bottom"};
    const unsigned long flags = U32At(t + RV12_TABLE_FLAGS);
    char color[8];
    int side;

    for (side = 0; side < RV12_SIDE_COUNT; ++side) {
        /* The side number picks the name, the 16-bit value and the flag bit together, so the order
           in kSides must match the layout of the payload. For side 2, right, the width is 4 bytes
           into its array and the flag is the first one shifted by 2. */
        printf("      %-6s border %u twips%s, padding %u twips%s\n", kSides[side],
               U16At(t + RV12_TABLE_BORDER_WIDTHS + 2 * side),
               (flags & (RV12_TABLE_BORDER_GIVEN << side)) ? "" : " (default)",
               U16At(t + RV12_TABLE_PADDINGS + 2 * side),
               (flags & (RV12_TABLE_PADDING_GIVEN << side)) ? "" : " (default)");
    }
    printf("      background %s%s\n", ColorText(U32At(t + RV12_TABLE_BACKGROUND), 0, color),
           (flags & RV12_TABLE_BACKGROUND_NOT_A_COLOR) ? " (the one given is not a color)" : "");
    printf("      vertical align %lu\n", U32At(t + RV12_TABLE_VERTICAL_ALIGN));
}

/* The entries from the end of the name to the record's end. Each says its
 * own size, so one the host does not know is stepped over whole. */
static void PrintEntries(const unsigned char* r, size_t at, size_t end) {
    while (end - at >= RV12_ENTRY_HEADER_SIZE) {
        const unsigned char* e = r + at;
        const unsigned long size = U32At(e + RV12_ENTRY_SIZE);
        const unsigned long id = U32At(e + RV12_ENTRY_ID);
        const unsigned long value = U32At(e + RV12_ENTRY_VALUE);
        const char* name = EntryName(id);

        if (size < RV12_ENTRY_HEADER_SIZE || size > end - at) {
            printf("  + an entry of %lu bytes does not fit the record: the rest is not read\n", size);
            return;
        }
        if (name == NULL) {
            printf("  + entry %lu, %lu bytes: not known here, stepped over\n", id, size);
        } else if (size == RV12_ENTRY_NUMBER_SIZE &&
                   U32At(e + RV12_ENTRY_UNIT) == RV12_ENTRY_UNIT_WITH_NUMBER) {
            printf("  + %-16s %ld%s\n", name, I32At(e + RV12_ENTRY_PAYLOAD),
                   value == RV12_PAYLOAD_TWIPS ? " twips" : "");
        } else {
            printf("  + %-16s code %lu\n", name, value);
            if (size == RV12_ENTRY_TABLE_SIZE) PrintTablePayload(e + RV12_ENTRY_PAYLOAD);
        }
        at += size;
    }
}

/* Walks the block's records from its header on; answers 0 when the block
 * is not what the header says. */
static int PrintStyles(const unsigned char* block, size_t blockSize) {
    RV12_StyleBlockHeader header;
    size_t at;
    unsigned long i;

    if (blockSize < RV12_STYLE_BLOCK_HEADER_SIZE) return 0;
    memcpy(&header, block, sizeof header); /* the machine is little-endian */
    if (header.usedSize > blockSize || header.firstRecord != RV12_STYLE_BLOCK_HEADER_SIZE) return 0;
    printf("%lu style%s\n", (unsigned long)header.recordCount, header.recordCount == 1 ? "" : "s");

    at = header.firstRecord;
    for (i = 0; i < header.recordCount; ++i) {
        const unsigned char* r = block + at;
        size_t recordSize;
        size_t nameSize;
        unsigned type;

        if (header.usedSize - at < RV12_RECORD_FIXED_SIZE) return 0;
        recordSize = U32At(r + RV12_RECORD_RECORD_SIZE);
        nameSize = U16At(r + RV12_RECORD_NAME_SIZE);
        if (recordSize < RV12_RECORD_FIXED_SIZE + nameSize || recordSize > header.usedSize - at)
            return 0;

        type = U16At(r + RV12_RECORD_STYLE_TYPE);
        printf("\n");
        PrintName(r + RV12_RECORD_FIXED_SIZE, nameSize / 2);
        printf(": %s style\n", type == RV12_STYLE_PARAGRAPH   ? "paragraph"
                               : type == RV12_STYLE_CHARACTER ? "character"
                                                              : "unusable");
        PrintCharacterFields(r);
        PrintParagraphFields(r);
        PrintEntries(r, RV12_RECORD_FIXED_SIZE + nameSize, recordSize);
        at += recordSize;
    }
    return at == header.usedSize;
}

static const char* ResultName(unsigned code) {
    switch (code) {
        case RV12_OK: return "ok";
        case RV12_ERR_INVALID_INPUT: return "no text, or text the filter cannot read";
        case RV12_ERR_OUT_OF_MEMORY: return "out of memory";
        case RV12_ERR_GENERAL: return "no style sheet in the text, or general failure";
        default: return "unknown result";
    }
}

int main(int argc, char** argv) {
    unsigned char* text;
    size_t size = 0;
    void* block = NULL;
    unsigned code;
    const unsigned char* bytes;
    int ok;
    const int utf8 = argc == 3 && strcmp(argv[1], "--utf8") == 0;
    const char* path = argv[argc - 1];

#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc != 2 + utf8) {
        fprintf(stderr, "usage: host_import [--utf8] FILE.css\n");
        return 2;
    }
    text = ReadText(path, &size);
    if (text == NULL) {
        fprintf(stderr, "host_import: cannot read %s\n", path);
        return 1;
    }
    if (utf8) {
        /* The filter reads UTF-8 bytes without a mark as code page bytes. */
        unsigned char* wide = Utf8ToUtf16(text, size);
        free(text);
        text = wide;
        if (text == NULL) {
            fprintf(stderr, "host_import: out of memory\n");
            return 1;
        }
    }
    code = RV_Ex_Import(0, 0, text, &block, 0, 0);
    free(text);
    if (code != RV12_OK) {
        /* The slot holds NULL: there is nothing to free. */
        fprintf(stderr, "host_import: %s: %u, %s\n", path, code, ResultName(code));
        return 1;
    }

    /* The block is the host's now: lock it to read it, free it when done. */
    bytes = (const unsigned char*)GlobalLock(block);
    ok = bytes != NULL && PrintStyles(bytes, GlobalSize(block));
    if (bytes != NULL) GlobalUnlock(block);
    GlobalFree(block);
    if (!ok) {
        fprintf(stderr, "host_import: the style block is not what its header says\n");
        return 1;
    }
    return 0;
}

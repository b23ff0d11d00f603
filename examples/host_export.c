/* A host that exports: builds a document block holding two styles, has the
 * filter turn it into CSS in a new memory block, prints the text, and, given
 * a file name, exports the same document into that file.
 *
 *   host_export [--dump] [OUTPUT.css]
 *
 * --dump prints the document block's bytes first. C99, public headers only. */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "rv12_css.h"
#include "rv12_css_formats.h"

/* Little-endian stores, whatever the machine's own order. */
static void PutU16(unsigned char* p, unsigned v) {
    p[0] = (unsigned char)(v & 0xFF);
    p[1] = (unsigned char)((v >> 8) & 0xFF);
}

static void PutU32(unsigned char* p, unsigned long v) {
    PutU16(p, (unsigned)(v & 0xFFFF));
    PutU16(p + 2, (unsigned)((v >> 16) & 0xFFFF));
}

/* One style as the host keeps it; the example's names are ASCII, so the
 * ANSI and UTF-16 forms are the same characters. */
struct Style {
    const char* name;
    unsigned type;
    const char* faceName; /* "" when not set */
    int points;           /* 0 when not set */
    unsigned weight;      /* RV12_WEIGHT_, or 0 */
    int italic;
    unsigned long textColor; /* 0x00BBGGRR or RV12_TEXT_COLOR_AUTOMATIC */
    unsigned align;          /* RV12_ALIGN_ */
    int spaceAfter;          /* twips */
    unsigned lineSpacing;    /* percent, or RV12_LINE_SPACING_EXACTLY + twips */
};

static const struct Style kStyles[2] = {
    {"Heading", RV12_STYLE_PARAGRAPH, "Georgia", 16, RV12_WEIGHT_BOLD, 0, 0x00800000ul,
     RV12_ALIGN_CENTER, 120, 0},
    {"Note", RV12_STYLE_CHARACTER, "", 0, 0, 1, 0x000000C0ul, RV12_ALIGN_LEFT, 0, 0},
};

static size_t RecordSize(const struct Style* style) {
    return RV12_RECORD_FIXED_SIZE + 2 * (strlen(style->name) + 1);
}

/* Writes one record at p: the fixed part, then the name; no attribute
 * entries (the export steps over them anyway). */
static void WriteRecord(unsigned char* p, const struct Style* style) {
    const size_t nameUnits = strlen(style->name) + 1;
    unsigned long charFlags = 0;
    unsigned long paraFlags = 0;
    size_t i;

    PutU32(p + RV12_RECORD_RECORD_SIZE, (unsigned long)RecordSize(style));
    PutU16(p + RV12_RECORD_STYLE_TYPE, style->type);
    PutU16(p + RV12_RECORD_PARENT_INDEX, 0);
    if (style->faceName[0] != '\0') {
        /* The ANSI name (zero-terminated when shorter than its room) and the
         * same name in UTF-16. */
        const size_t length = strlen(style->faceName);
        memcpy(p + RV12_RECORD_FACE_NAME, style->faceName,
               length < RV12_RECORD_FACE_NAME_BYTES ? length : RV12_RECORD_FACE_NAME_BYTES);
        for (i = 0; i < length && i < RV12_RECORD_FACE_NAME_WIDE_UNITS; ++i)
            PutU16(p + RV12_RECORD_FACE_NAME_WIDE + 2 * i, (unsigned char)style->faceName[i]);
        charFlags |= RV12_CF_FACE_NAME;
    }
    if (style->points != 0) {
        PutU16(p + RV12_RECORD_FONT_HEIGHT, (unsigned)(-20 * style->points) & 0xFFFF);
        charFlags |= RV12_CF_FONT_HEIGHT;
    }
    if (style->weight != 0) {
        PutU16(p + RV12_RECORD_FONT_WEIGHT, style->weight);
        charFlags |= RV12_CF_FONT_WEIGHT;
    }
    p[RV12_RECORD_ITALIC] = (unsigned char)(style->italic != 0);
    charFlags |= RV12_CF_ITALIC;
    PutU32(p + RV12_RECORD_TEXT_COLOR, style->textColor);
    charFlags |= RV12_CF_TEXT_COLOR;
    PutU32(p + RV12_RECORD_BACK_COLOR, RV12_BACK_COLOR_NONE);

    PutU16(p + RV12_RECORD_PARA_ALIGN, style->align);
    paraFlags |= RV12_PF_PARA_ALIGN;
    if (style->spaceAfter != 0) {
        PutU16(p + RV12_RECORD_SPACE_AFTER, (unsigned)style->spaceAfter & 0xFFFF);
        paraFlags |= RV12_PF_SPACE_AFTER;
    }
    if (style->lineSpacing != 0) {
        PutU16(p + RV12_RECORD_LINE_SPACING, style->lineSpacing);
        paraFlags |= RV12_PF_LINE_SPACING;
    }
    PutU16(p + RV12_RECORD_LIST_TYPE, RV12_LIST_NONE);

    PutU16(p + RV12_RECORD_NAME_SIZE, (unsigned)(2 * nameUnits));
    PutU32(p + RV12_RECORD_CHAR_FLAGS, charFlags);
    PutU32(p + RV12_RECORD_PARA_FLAGS, paraFlags);
    for (i = 0; i < nameUnits; ++i)
        PutU16(p + RV12_RECORD_FIXED_SIZE + 2 * i, (unsigned char)style->name[i]);
}

/* The smallest document the export reads: the header, one empty section of
 * the accepted kind, and the style list with its records. */
enum {
    kSectionAt = RV12_DOCUMENT_HEADER_SIZE,
    kStyleListAt = kSectionAt + RV12_SECTION_FIXED_SIZE,
    kHeaderPart = RV12_STYLE_LIST_FIELDS_END - RV12_STYLE_LIST_HEADER_PART,
    kFirstRecordAt = kStyleListAt + RV12_STYLE_LIST_HEADER_PART + kHeaderPart
};

/* Returns a moveable block holding the document, or NULL. */
static void* BuildDocument(const struct Style* styles, unsigned count) {
    size_t size = kFirstRecordAt;
    unsigned i;
    void* handle;
    unsigned char* doc;

    for (i = 0; i < count; ++i) size += RecordSize(&styles[i]);
    handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (handle == NULL) return NULL;
    doc = (unsigned char*)GlobalLock(handle);
    if (doc == NULL) {
        GlobalFree(handle);
        return NULL;
    }

    PutU16(doc + RV12_DOCUMENT_FORMAT_VERSION, RV12_HIGHEST_FORMAT_VERSION);
    PutU16(doc + RV12_DOCUMENT_SECTION_COUNT, 1);
    PutU32(doc + RV12_DOCUMENT_SECTION_OFFSET, kSectionAt);
    PutU16(doc + RV12_DOCUMENT_ENTRY_COUNT, 0); /* the section layout */

    /* A section without a name or data: n = 0, the kind, the name's zero
     * unit, L = 0. */
    PutU16(doc + kSectionAt + RV12_SECTION_KIND, RV12_SECTION_KIND_ACCEPTED);

    PutU32(doc + kStyleListAt + RV12_STYLE_LIST_SIZE, (unsigned long)(size - kStyleListAt));
    PutU16(doc + kStyleListAt + RV12_STYLE_LIST_HEADER_PART, kHeaderPart);
    PutU16(doc + kStyleListAt + RV12_STYLE_LIST_FIRST_TABLE, 0);
    PutU16(doc + kStyleListAt + RV12_STYLE_LIST_SECOND_TABLE, 0);
    PutU16(doc + kStyleListAt + RV12_STYLE_LIST_STYLE_COUNT, count);

    size = kFirstRecordAt;
    for (i = 0; i < count; ++i) {
        WriteRecord(doc + size, &styles[i]);
        size += RecordSize(&styles[i]);
    }
    GlobalUnlock(handle);
    return handle;
}

/* Sixteen bytes a line; runs of zero lines fold into one "*". */
static void DumpBlock(void* handle) {
    const unsigned char* bytes = (const unsigned char*)GlobalLock(handle);
    const size_t size = GlobalSize(handle);
    static const unsigned char zeros[16];
    size_t at;
    int folded = 0;

    if (bytes == NULL) return;
    printf("document block, %lu bytes:\n", (unsigned long)size);
    for (at = 0; at < size; at += 16) {
        const size_t n = size - at < 16 ? size - at : 16;
        size_t i;
        if (n == 16 && at != 0 && memcmp(bytes + at, zeros, 16) == 0) {
            if (!folded) printf("*\n");
            folded = 1;
            continue;
        }
        folded = 0;
        printf("%04lx ", (unsigned long)at);
        for (i = 0; i < n; ++i) printf(" %02x", bytes[at + i]);
        printf("\n");
    }
    GlobalUnlock(handle);
}

static const char* ResultName(unsigned code) {
    switch (code) {
        case RV12_OK: return "ok";
        case RV12_ERR_INVALID_INPUT: return "not a document the filter reads";
        case RV12_ERR_OUT_OF_MEMORY: return "out of memory";
        case RV12_ERR_OUTPUT: return "the output cannot be written";
        case RV12_ERR_GENERAL: return "general failure";
        case RV12_ERR_VERSION_TOO_NEW: return "the document's format is too new";
        case RV12_ERR_INVALID_STYLE_NAME: return "a style name CSS cannot carry";
        default: return "unknown result";
    }
}

/* Memory output: the text arrives in a new block that the host frees. */
static int ExportToMemory(void* doc) {
    void* text = NULL;
    uint32_t length = 0;
    const unsigned code = RV_Ex_Export(doc, RV12_MEMORY_OUTPUT, &text, NULL, &length);
    const char* bytes;

    if (code != RV12_OK) {
        fprintf(stderr, "host_export: memory export: %u, %s\n", code, ResultName(code));
        return 0;
    }
    bytes = (const char*)GlobalLock(text);
    if (bytes != NULL) {
        /* The text, then the block's zero byte at bytes[length]. */
        printf("memory output, %lu bytes:\n", (unsigned long)length);
        fwrite(bytes, 1, length, stdout);
        GlobalUnlock(text);
    }
    GlobalFree(text);
    return bytes != NULL;
}

/* File output: the filter writes from the file's position on. */
static int ExportToFile(void* doc, const char* path) {
    uint32_t length = 0;
    unsigned code;
#ifdef _WIN32
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "host_export: cannot create %s\n", path);
        return 0;
    }
    code = RV_Ex_Export(doc, file, NULL, NULL, &length);
    CloseHandle(file);
#else
    /* Natively the handle is the file descriptor. */
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        fprintf(stderr, "host_export: cannot create %s\n", path);
        return 0;
    }
    code = RV_Ex_Export(doc, (void*)(intptr_t)fd, NULL, NULL, &length);
    close(fd);
#endif
    if (code != RV12_OK) {
        fprintf(stderr, "host_export: file export: %u, %s\n", code, ResultName(code));
        return 0;
    }
    printf("file output, %lu bytes written to %s\n", (unsigned long)length, path);
    return 1;
}

int main(int argc, char** argv) {
    int dump = 0;
    const char* path = NULL;
    int i;
    int ok;
    void* doc;

#ifdef _WIN32
    /* The text's own "\r\n" line ends go out unchanged. */
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--dump") == 0) {
            dump = 1;
        } else if (argv[i][0] == '-' || path != NULL) {
            fprintf(stderr, "usage: host_export [--dump] [OUTPUT.css]\n");
            return 2;
        } else {
            path = argv[i];
        }
    }

    doc = BuildDocument(kStyles, 2);
    if (doc == NULL) {
        fprintf(stderr, "host_export: no memory for the document\n");
        return 1;
    }
    if (dump) DumpBlock(doc);
    ok = ExportToMemory(doc);
    if (ok && path != NULL) ok = ExportToFile(doc, path);
    /* The document stays the host's: the filter never frees or writes it. */
    GlobalFree(doc);
    return ok ? 0 : 1;
}

/* A host outside the project, built against the installed package: it asks
 * for the filter's description, imports a short style sheet and checks every
 * answer by the header's names. Exits with 0 when all of them hold. */
#ifdef _WIN32
#include <windows.h>
#endif
#include <stdio.h>
#include <string.h>

#include "rv12_css.h"
#include "rv12_css_formats.h"

/* Failed checks so far; main turns a count above zero into exit code 1. */
static int failures = 0;

/* A failed check is reported and counted but does not stop the run, so a caller that goes on to
   use the checked value has to test it again, as CheckImport does with block and bytes. */
static void Check(int holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "consumer: %s\n", what);
        ++failures;
    }
}

/* Puts a little-endian number together byte by byte, so neither the host's byte order nor the
   alignment of p matters: 2C 01 00 00 gives 0x2C + 0x100 = 300. The casts come before the shifts
   because a byte of 0x80 or more, promoted to a 32-bit int, would overflow at << 24. */
static unsigned long U32At(const unsigned char* p) {
    return (unsigned long)p[0] | ((unsigned long)p[1] << 8) | ((unsigned long)p[2] << 16) |
           ((unsigned long)p[3] << 24);
}

static void CheckVersion(void) {
#ifdef RV12_EXPECTED_VERSION
    /* The version the package was found by. */
    Check(strcmp(RV12_CSS_VERSION, RV12_EXPECTED_VERSION) == 0,
          "the header's version is not the package's");
#endif
    {
        char parts[32];
        sprintf(parts, "%d.%d.%d", RV12_CSS_VERSION_MAJOR, RV12_CSS_VERSION_MINOR,
                RV12_CSS_VERSION_PATCH);
        Check(strcmp(parts, RV12_CSS_VERSION) == 0, "RV12_CSS_VERSION disagrees with its parts");
    }
}

static void CheckFilterInfo(void) {
    unsigned char info[RV12_FILTER_INFO_SIZE];
    memset(info, 0, sizeof info);
    /* The size goes in through the record's own field, as the call has no argument for it. One
       byte is enough for a size below 256, since the memset left the field's higher bytes zero. */
    info[RV12_FILTER_INFO_FILLED] = (unsigned char)sizeof info;
    GetFilterInfo(info);
    Check(U32At(info + RV12_FILTER_INFO_FILLED) == RV12_FILTER_INFO_SIZE &&
              U32At(info + RV12_FILTER_INFO_LOWEST_VERSION) == RV12_LOWEST_FORMAT_VERSION &&
              U32At(info + RV12_FILTER_INFO_HIGHEST_VERSION) == RV12_HIGHEST_FORMAT_VERSION,
          "GetFilterInfo: not the filter's description record");
}

static void CheckImport(void) {
    void* block = NULL;
    const unsigned char* bytes;
    Check(RV_Ex_Import(0, 0, "h1 { color: red; margin: 1pt }", &block, 0, 0) == RV12_OK,
          "RV_Ex_Import of one rule did not succeed");
    if (block == NULL) {
        Check(0, "RV_Ex_Import of one rule gave no block");
        return;
    }
    bytes = (const unsigned char*)GlobalLock(block);
    Check(bytes != NULL, "GlobalLock of the style block failed");
    if (bytes != NULL) {
        /* Used size, offset of the first record, 100, number of records. */
        Check(U32At(bytes + RV12_STYLE_BLOCK_USED_SIZE) > RV12_STYLE_BLOCK_HEADER_SIZE &&
                  U32At(bytes + RV12_STYLE_BLOCK_FIRST_RECORD) == RV12_STYLE_BLOCK_HEADER_SIZE &&
                  U32At(bytes + RV12_STYLE_BLOCK_CONSTANT) == RV12_STYLE_BLOCK_CONSTANT_VALUE &&
                  U32At(bytes + RV12_STYLE_BLOCK_RECORD_COUNT) == 1,
              "the style block's header does not describe one record");
        GlobalUnlock(block);
    }
    Check(GlobalFree(block) == NULL, "GlobalFree of the style block failed");

    block = &block;
    Check(RV_Ex_Import(0, 0, "", &block, 0, 0) == RV12_ERR_INVALID_INPUT,
          "an empty text is not invalid input");
    Check(block == NULL, "a failed import left something in the slot");
}

int main(void) {
    void* out = NULL;
    printf("rv12_css %s\n", RV12_CSS_VERSION);
    CheckVersion();
    CheckFilterInfo();
    CheckImport();
    Check(RV_Import(0, 0, 0) == RV12_ERR_NOT_SUPPORTED, "RV_Import is not 'not supported'");
    Check(RV_Ex_Export(NULL, RV12_MEMORY_OUTPUT, &out, NULL, NULL) == RV12_ERR_INVALID_INPUT &&
              out == NULL,
          "an export without a document is not invalid input");
    if (failures == 0) printf("consumer: every check holds\n");
    return failures == 0 ? 0 : 1;
}

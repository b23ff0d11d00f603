/* The smallest host: asks the filter for its description record and prints it. */
#include <stdio.h>
#include <string.h>

#include "rv12_css.h"

/* Assembles the value byte by byte, so neither alignment nor the machine's byte order matters. The
   casts come before the shifts because a byte of 0x80 or more shifted by 24 would overflow int. */
static unsigned long U32At(const unsigned char* p) {
    return (unsigned long)p[0] | ((unsigned long)p[1] << 8) | ((unsigned long)p[2] << 16) |
           ((unsigned long)p[3] << 24);
}

int main(void) {
    unsigned char info[56];
    memset(info, 0, sizeof info);
    /* Size 56 fits the first byte; the zeroed bytes after it complete the little-endian field. */
    info[0] = (unsigned char)sizeof info;
    GetFilterInfo(info);
    printf("rv12_css filter\n");
    printf("  record size:       %lu\n", U32At(info));
    printf("  format versions:   %lu to %lu\n", U32At(info + 4), U32At(info + 8));
    printf("  interface:         %lu, %u\n", U32At(info + 12), (unsigned)(info[22] | (info[23] << 8)));
    printf("  RV_Import answers: %u\n", (unsigned)RV_Import(0, 0, 0));
    return 0;
}

// Writes the code page table of this build's conversions to a file. Run as
// the Windows build under Wine (scripts/generate-code-page-table), it makes
// the committed table that both builds are tested against.
#include <cstdio>
#include <fstream>

#include "platform/code_page/table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rv12_code_page_table OUTPUT\n");
        return 2;
    }
    const rv12::testing::CodePageTable table = rv12::testing::MeasureCodePage();
    const std::string pair = rv12::testing::FirstPairNotGiving(table.pairBytes);
    if (!pair.empty()) {
        std::fprintf(stderr,
                     "rv12_code_page_table: surrogate pairs convert differently (first: %s); "
                     "the table cannot hold that\n",
                     pair.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << rv12::testing::FormatTable(table);
    out.close();
    if (!out) {
        std::fprintf(stderr, "rv12_code_page_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// The ANSI code page as the filter converts it (ToAnsi, ToWide), measured
// in full and written as a compact text table: runs of units or bytes that
// convert alike, one line each.
//
//   code-page 1252
//   unit 0000-007F =       each unit alone becomes the byte of its own value
//   unit 0100-0151 3F      ... or the bytes given (hex)
//   byte 80 20AC           each byte becomes the units given (hex, 4 digits each)
//   pair 3F3F              every surrogate pair, high then low
//
// The committed table is made on the Windows side, so that a test can hold
// both builds to the bytes Windows gives.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace rv12::testing {

struct CodePageTable {
    unsigned codePage = 0;
    std::vector<std::string> unitBytes;  // 65,536: what each unit alone becomes
    std::vector<WideString> byteUnits;   // 256: what each byte becomes
    std::string pairBytes;               // what the first surrogate pair becomes
};

// The system's ANSI code page (1252 for the portable stand-ins) through the
// filter's conversions. A conversion that fails gives empty bytes or units.
CodePageTable MeasureCodePage();

// Converts every surrogate pair, high then low, in one text: empty when each
// became `bytes`, else the first pair that did not, as "D800 DC01".
std::string FirstPairNotGiving(const std::string& bytes);

std::string FormatTable(const CodePageTable& table);
// Empty on success, else what is wrong and on which line.
std::string ParseTable(const std::string& text, CodePageTable& table);

}  // namespace rv12::testing

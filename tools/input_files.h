// Reading the tool's inputs and writing its outputs, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rv12css {

// "-" is standard input.
bool IsStandardStream(const std::string& path);
// The name a message uses for the file.
std::string DisplayName(const std::string& path);

// The whole file (or standard input); throws ToolError.
std::vector<uint8_t> ReadInput(const std::string& path);
// Creates or replaces the file; "-" writes to standard output. Throws ToolError.
void WriteOutput(const std::string& path, const void* data, size_t size);

// Standard input and output carry bytes unchanged (no line-end translation).
void UseBinaryStandardStreams();

// True when the bytes start with a UTF-16 byte-order mark, either order.
bool HasUtf16Mark(const std::vector<uint8_t>& bytes);
// The bytes as the filter takes CSS text: followed by zero bytes, enough to
// end ANSI text and to make a whole zero unit after UTF-16 of any length.
std::vector<uint8_t> FilterText(std::vector<uint8_t> bytes);

}  // namespace rv12css

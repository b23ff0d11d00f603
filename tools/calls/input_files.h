// Reading the tool's inputs, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rv12css {

// "-" is standard input.
bool IsStandardInput(const std::string& path);
// The name a message uses for the file: the path, or "<stdin>".
std::string InputName(const std::string& path);

// The whole file (or standard input); throws FileFailure naming it.
std::vector<uint8_t> ReadInput(const std::string& path);

// The standard streams carry bytes unchanged: no line-end translation, so
// that every stream ends its lines alike.
void UseBinaryStandardStreams();
// The bytes as the filter takes CSS text: followed by kFilterTextEnd zero
// bytes, enough to end ANSI text and to make a whole zero unit after UTF-16
// of any length.
constexpr size_t kFilterTextEnd = 4;
std::vector<uint8_t> FilterText(std::vector<uint8_t> bytes);

}  // namespace rv12css

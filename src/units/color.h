// Color names and texts to host color values 0x00BBGGRR; -1 is no color.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rv12 {

using ColorValue = int32_t;
constexpr ColorValue kNoColor = -1;

// Name (lower case, exact bytes) to "#rrggbb"; built once at load, read-only after.
class ColorTable {
public:
    static const ColorTable& Get();
    // Stored text for exactly this name, or null.
    const std::string* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    ~ColorTable();
    ColorTable(const ColorTable&) = delete;
    ColorTable& operator=(const ColorTable&) = delete;

private:
    ColorTable();
    struct Impl;
    std::unique_ptr<const Impl> impl_;
};

// Null or no color gives -1. The view form reads up to its first zero byte,
// as the zero-terminated form does.
ColorValue ParseColor(const char* text);
ColorValue ParseColor(std::string_view text);

// "#rrggbb" of a 0x00BBGGRR value, lower-case digits; the top byte is ignored.
std::string ColorText(uint32_t color);
// Room for "#rrggbb" and its zero byte.
constexpr size_t kColorTextSize = 8;
// The same into buffer (kColorTextSize bytes), zero-terminated; returns 7.
size_t ColorText(uint32_t color, char* buffer);

// "#rrggbb" of GetSysColor(index).
std::string FormatSystemColor(int index);

}  // namespace rv12

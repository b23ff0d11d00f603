// Color names and texts to host color values 0x00BBGGRR; -1 is no color.
#pragma once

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

// "#rrggbb" of GetSysColor(index).
std::string FormatSystemColor(int index);

}  // namespace rv12

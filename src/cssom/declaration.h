// One property of a rule with its value text. The value is never interpreted
// here; converters decode it. A declaration is a small value: its text lives
// in the style sheet that holds it (or wherever its maker keeps it).
#pragma once

#include <cstdint>
#include <string_view>

#include "keywords/keywords.h"

namespace rv12 {

class Declaration {
public:
    Declaration() = default;
    Declaration(PropertyId id, std::string_view value)
        : value_(value.data()), length_(uint32_t(value.size())), id_(id) {}

    PropertyId GetPropertyId() const { return id_; }
    std::string_view GetValue() const { return std::string_view(value_, length_); }

private:
    const char* value_ = "";
    uint32_t length_ = 0;
    PropertyId id_ = 0;
};

}  // namespace rv12

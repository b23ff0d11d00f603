// One property of a rule with its value text. The value is never interpreted
// here; converters decode it. A declaration is a small value: its text lives
// in the style sheet that holds it (or wherever its maker keeps it).
#pragma once

#include <cstddef>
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

// A declaration as a style sheet stores it, in eight bytes whatever the
// pointer width, since a large sheet holds millions: where its value lies
// among the sheet's texts, and how long it is. The sheet that stored it
// turns it back into a Declaration.
struct StoredDeclaration {
    uint32_t at;
    uint16_t length;  // kLongValue: at numbers a value kept apart
    PropertyId id;
    static constexpr uint16_t kLongValue = UINT16_MAX;
};
static_assert(sizeof(StoredDeclaration) == 8, "a stored declaration takes eight bytes");

}  // namespace rv12

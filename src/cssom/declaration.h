// One property of a rule with its value text. The value is never interpreted
// here; converters decode it.
#pragma once

#include <cstdint>
#include <string>

#include "keywords/keywords.h"

namespace rv12 {

class Declaration {
public:
    Declaration(PropertyId id, const char* text);
    Declaration(PropertyId id, std::string text);
    virtual ~Declaration();

    PropertyId GetPropertyId() const { return id_; }
    const std::string& GetValue() const { return value_; }

private:
    PropertyId id_;
    std::string value_;
};

}  // namespace rv12

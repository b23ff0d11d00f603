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

    // Same id and the same value bytes (letter case matters).
    virtual bool Equals(const Declaration& other) const;
    // Value equals text with ASCII letters folded.
    virtual bool ValueIs(const char* text) const;

    PropertyId GetPropertyId() const { return id_; }
    const std::string& GetValue() const { return value_; }
    // Text taken up to its first zero byte.
    void Assign(PropertyId id, const char* text);

private:
    PropertyId id_;
    std::string value_;
};

// Chosen by the factory for "background-color" (2) and "color" (24).
class ColorDeclaration : public Declaration {
public:
    using Declaration::Declaration;
};

// Chosen by the factory for "display" (30); always id 30.
class DisplayDeclaration : public Declaration {
public:
    explicit DisplayDeclaration(std::string text);
};

}  // namespace rv12

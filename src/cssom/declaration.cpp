#include "cssom/declaration.h"

#include <cstring>
#include <utility>

#include "keywords/keywords.h"

namespace rv12 {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

Declaration::Declaration(PropertyId id, const char* text)
    : id_(id), value_(text != nullptr ? text : "") {}

Declaration::Declaration(PropertyId id, std::string text) : id_(id), value_(std::move(text)) {}

Declaration::~Declaration() = default;

bool Declaration::Equals(const Declaration& other) const {
    return id_ == other.id_ && value_ == other.value_;
}

bool Declaration::ValueIs(const char* text) const {
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    if (length != value_.size()) return false;
    for (size_t i = 0; i < length; ++i) {
        if (FoldAscii(value_[i]) != FoldAscii(text[i])) return false;
    }
    return true;
}

void Declaration::Assign(PropertyId id, const char* text) {
    // Copy first: a failed copy leaves the declaration as it was.
    std::string value(text != nullptr ? text : "");
    id_ = id;
    value_ = std::move(value);
}

DisplayDeclaration::DisplayDeclaration(std::string text)
    : Declaration(prop::Display, std::move(text)) {}

}  // namespace rv12

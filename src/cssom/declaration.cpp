// A declaration: its property id and its value text.
#include "cssom/declaration.h"

#include <utility>

namespace rv12 {

Declaration::Declaration(PropertyId id, const char* text)
    : id_(id), value_(text != nullptr ? text : "") {}

Declaration::Declaration(PropertyId id, std::string text) : id_(id), value_(std::move(text)) {}

Declaration::~Declaration() = default;

}  // namespace rv12

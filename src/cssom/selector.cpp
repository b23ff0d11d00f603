// The selector kinds and their texts.
#include "cssom/selector.h"

#include <utility>

namespace rv12 {

// Gives each kind of selector its text and its kind. Simple and universal selectors return their
// stored name, whereas a class selector joins element and class once, at construction, and returns
// that.
Selector::~Selector() = default;

SelectorKind Selector::GetKind() const { return SelectorKind::Base; }

SimpleSelector::SimpleSelector(std::string name) : name_(std::move(name)) {}

const std::string& SimpleSelector::GetText() const { return name_; }

SelectorKind SimpleSelector::GetKind() const { return SelectorKind::Simple; }

UniversalSelector::UniversalSelector() : SimpleSelector("*") {}

SelectorKind UniversalSelector::GetKind() const { return SelectorKind::Universal; }

ClassSelector::ClassSelector(std::string element, std::string className)
    : SimpleSelector(std::move(element)), className_(std::move(className)) {
    // Reads the members, as the parameters are already moved from. "p" and "intro" need 1 + 1 + 5
    // = 7 bytes.
    fullText_.reserve(name_.size() + 1 + className_.size());
    fullText_ += name_;
    fullText_ += '.';
    fullText_ += className_;
}

const std::string& ClassSelector::GetText() const { return fullText_; }

SelectorKind ClassSelector::GetKind() const { return SelectorKind::Class; }

}  // namespace rv12

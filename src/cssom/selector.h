// Selectors match by text alone: equal bytes, letter case significant.
#pragma once

#include <string>

namespace rv12 {

enum class SelectorKind : int { Base = 0, Simple = 1, Universal = 2, Class = 3 };

class Selector {
public:
    virtual ~Selector();
    virtual const std::string& GetText() const = 0;
    virtual SelectorKind GetKind() const;
};

class SimpleSelector : public Selector {
public:
    explicit SimpleSelector(std::string name);
    const std::string& GetText() const override;
    SelectorKind GetKind() const override;

protected:
    std::string name_;
};

// Text "*"; not a wildcard, it matches only another "*".
class UniversalSelector : public SimpleSelector {
public:
    UniversalSelector();
    SelectorKind GetKind() const override;
};

// element "." class; matches by the full text.
class ClassSelector : public SimpleSelector {
public:
    ClassSelector(std::string element, std::string className);
    const std::string& GetText() const override;
    SelectorKind GetKind() const override;
    const std::string& GetElement() const { return name_; }
    const std::string& GetClassName() const { return className_; }

private:
    std::string className_;
    std::string fullText_;
};

}  // namespace rv12

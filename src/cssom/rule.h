// A rule owns its selectors and declarations; lists never own their elements.
#pragma once

#include <vector>

#include "cssom/declaration.h"
#include "cssom/selector.h"

namespace rv12 {

// Non-owning, insertion-ordered arrays handed between parser and factory.
class SelectorList : public std::vector<Selector*> {};
class DeclarationList : public std::vector<Declaration*> {};

// Deletes the objects in a list, last to first, and empties it.
void DeleteElements(SelectorList& list);
void DeleteElements(DeclarationList& list);
// The same, and then the list itself (for lists that never became part of
// a rule).
void DeleteListAndElements(SelectorList* list);
void DeleteListAndElements(DeclarationList* list);

class StyleRule {
public:
    StyleRule() = default;
    // Takes over the pointers (not the list objects).
    StyleRule(const SelectorList& selectors, const DeclarationList& declarations);
    // Declarations last to first, then selectors last to first.
    ~StyleRule();
    StyleRule(const StyleRule&) = delete;
    StyleRule& operator=(const StyleRule&) = delete;

    const std::vector<Selector*>& GetSelectors() const { return selectors_; }
    const std::vector<Declaration*>& GetDeclarations() const { return declarations_; }

private:
    friend class ObjectFactory;
    // Moves the lists' pointers into an empty rule; cannot fail.
    void Adopt(SelectorList& selectors, DeclarationList& declarations) noexcept;

    std::vector<Selector*> selectors_;
    std::vector<Declaration*> declarations_;
};

}  // namespace rv12

// Rules and the deletion of the objects in lists.
#include "cssom/rule.h"

#include <utility>

namespace rv12 {

namespace {

// Deletes the objects that lists and rules point to, last to first, and passes such pointers from
// lists to a rule. A list is cleared after its elements are deleted, so it keeps no dangling
// pointers. A rule deletes whatever it holds when it is destroyed.
template <class List>
void DeleteEach(List& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
    list.clear();
}

}  // namespace

void DeleteElements(SelectorList& list) { DeleteEach(list); }

void DeleteElements(DeclarationList& list) { DeleteEach(list); }

void DeleteListAndElements(SelectorList* list) {
    if (list == nullptr) return;
    DeleteEach(*list);
    delete list;
}

void DeleteListAndElements(DeclarationList* list) {
    if (list == nullptr) return;
    DeleteEach(*list);
    delete list;
}

// Copies the pointers, not the objects: the rule will delete them, so the lists' holder must not.
StyleRule::StyleRule(const SelectorList& selectors, const DeclarationList& declarations)
    : selectors_(selectors.begin(), selectors.end()),
      declarations_(declarations.begin(), declarations.end()) {}

StyleRule::~StyleRule() {
    DeleteEach(declarations_);
    DeleteEach(selectors_);
}

void StyleRule::Adopt(SelectorList& selectors, DeclarationList& declarations) noexcept {
    selectors_ = std::move(static_cast<std::vector<Selector*>&>(selectors));
    declarations_ = std::move(static_cast<std::vector<Declaration*>&>(declarations));
    // A moved-from vector may still hold something; clearing makes sure that each object has one
    // owner.
    selectors.clear();
    declarations.clear();
}

}  // namespace rv12

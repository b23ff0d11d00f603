#include "cssom/rule.h"

#include <utility>

namespace rv12 {

namespace {

template <class List>
void DeleteElements(List& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
    list.clear();
}

}  // namespace

void DeleteListAndElements(SelectorList* list) {
    if (list == nullptr) return;
    DeleteElements(*list);
    delete list;
}

void DeleteListAndElements(DeclarationList* list) {
    if (list == nullptr) return;
    DeleteElements(*list);
    delete list;
}

StyleRule::StyleRule(const SelectorList& selectors, const DeclarationList& declarations)
    : selectors_(selectors.begin(), selectors.end()),
      declarations_(declarations.begin(), declarations.end()) {}

StyleRule::~StyleRule() {
    DeleteElements(declarations_);
    DeleteElements(selectors_);
}

void StyleRule::Adopt(SelectorList& selectors, DeclarationList& declarations) noexcept {
    selectors_ = std::move(static_cast<std::vector<Selector*>&>(selectors));
    declarations_ = std::move(static_cast<std::vector<Declaration*>&>(declarations));
    selectors.clear();
    declarations.clear();
}

bool StyleRule::Matches(const Selector* probe) const {
    if (probe == nullptr) return false;
    for (const Selector* selector : selectors_) {
        if (selector != nullptr && selector->Matches(probe)) return true;
    }
    return false;
}

}  // namespace rv12

// Owns the objects in a selector or declaration list until they are handed
// on, and deletes them (last to first) if they never are: either a list made
// on the heap together with the list object, or the elements of a list that
// lives elsewhere (a member, a local), which is left empty.
#pragma once

#include "cssom/rule.h"

namespace rv12 {

template <class List>
class ListGuard {
public:
    // A heap list (or none): the list object goes with its elements.
    explicit ListGuard(List* list = nullptr) : list_(list) {}
    // The elements of a list that is not the guard's to delete.
    struct ElementsOnly {};
    ListGuard(List& list, ElementsOnly) : list_(&list), ownsList_(false) {}
    ~ListGuard() { Reset(nullptr); }
    ListGuard(const ListGuard&) = delete;
    ListGuard& operator=(const ListGuard&) = delete;

    List* Get() const { return list_; }
    List* operator->() const { return list_; }
    List& operator*() const { return *list_; }
    // Hands the list (and its elements) on; the guard keeps nothing.
    List* Release() {
        List* list = list_;
        list_ = nullptr;
        return list;
    }
    void Reset(List* list) {
        if (list_ != nullptr) {
            if (ownsList_)
                DeleteListAndElements(list_);
            else
                DeleteElements(*list_);
        }
        list_ = list;
    }

private:
    List* list_;
    bool ownsList_ = true;
};

}  // namespace rv12

// Owns a selector or declaration list, and the objects in it, until the list
// is handed on; deletes both if it never is.
#pragma once

#include "cssom/rule.h"

namespace rv12 {

template <class List>
class ListGuard {
public:
    explicit ListGuard(List* list = nullptr) : list_(list) {}
    ~ListGuard() { Reset(nullptr); }
    ListGuard(const ListGuard&) = delete;
    ListGuard& operator=(const ListGuard&) = delete;

    List* Get() const { return list_; }
    List* operator->() const { return list_; }
    List* Release() {
        List* list = list_;
        list_ = nullptr;
        return list;
    }
    void Reset(List* list) {
        if (list_ != nullptr) DeleteListAndElements(list_);
        list_ = list;
    }

private:
    List* list_;
};

}  // namespace rv12

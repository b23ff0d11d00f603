// The one place through which selectors, declarations, lists and rules are
// made. Results belong to the caller until handed on.
#pragma once

#include <string>

#include "cssom/declaration.h"
#include "cssom/rule.h"
#include "cssom/selector.h"

namespace rv12 {

class ObjectFactory {
public:
    static ObjectFactory& Instance();

    // Null text gives null. One outer pair of quotes (either kind, need not
    // match) is stripped.
    Declaration* CreateDeclaration(PropertyId id, const char* text);
    Declaration* CreateDeclaration(PropertyId id, const char* text, size_t length);

    // Null name gives the empty name.
    SimpleSelector* CreateSelector(const char* name);
    // The same for a name the caller gives up.
    SimpleSelector* CreateSelector(std::string&& name);
    UniversalSelector* CreateUniversalSelector();
    ClassSelector* CreateClassSelector(const char* element, const char* className);

    SelectorList* CreateSelectorList();
    DeclarationList* CreateDeclarationList();

    // Both lists given: the rule takes their elements and the list objects are
    // deleted. Either missing: an empty rule, the lists stay with the caller.
    StyleRule* CreateRule(SelectorList* selectors, DeclarationList* declarations);
    // The rule takes the lists' elements and the lists stay with the caller,
    // empty; when the rule cannot be made, they keep their elements.
    StyleRule* CreateRule(SelectorList& selectors, DeclarationList& declarations);

private:
    ObjectFactory() = default;
};

}  // namespace rv12

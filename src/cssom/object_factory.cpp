// The factory of the object model's selectors, declarations, lists and rules.
#include "cssom/object_factory.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "base/quotes.h"
#include "cssom/list_guard.h"

namespace rv12 {

// Makes the object model's parts on the heap and returns plain pointers that the caller must
// delete or hand on. A null name becomes empty text, while null declaration text gives null
// instead of an object. Finished selector and declaration lists are then joined into a rule, which
// takes over their elements. The factory keeps no state, so its single instance, built on the
// first call, only gives access to these methods.
ObjectFactory& ObjectFactory::Instance() {
    static ObjectFactory instance;
    return instance;
}

Declaration* ObjectFactory::CreateDeclaration(PropertyId id, const char* text) {
    if (text == nullptr) return nullptr;
    return CreateDeclaration(id, text, std::strlen(text));
}

Declaration* ObjectFactory::CreateDeclaration(PropertyId id, const char* text, size_t length) {
    if (text == nullptr) return nullptr;
    // Seven bytes 'Arial' with their quotes keep the five between them; a lone quote leaves empty
    // text.
    return new Declaration(id, std::string(WithoutOuterQuotes(std::string_view(text, length))));
}

SimpleSelector* ObjectFactory::CreateSelector(const char* name) {
    return new SimpleSelector(name != nullptr ? name : "");
}

SimpleSelector* ObjectFactory::CreateSelector(std::string&& name) { return new SimpleSelector(std::move(name)); }

UniversalSelector* ObjectFactory::CreateUniversalSelector() { return new UniversalSelector; }

ClassSelector* ObjectFactory::CreateClassSelector(const char* element, const char* className) {
    return new ClassSelector(element != nullptr ? element : "",
                             className != nullptr ? className : "");
}

SelectorList* ObjectFactory::CreateSelectorList() { return new SelectorList; }

DeclarationList* ObjectFactory::CreateDeclarationList() { return new DeclarationList; }

StyleRule* ObjectFactory::CreateRule(SelectorList* selectors, DeclarationList* declarations) {
    if (selectors == nullptr || declarations == nullptr) return new StyleRule;

    // The lists are the factory's from the call on: the guards free them
    // with whatever elements the rule has not taken over.
    ListGuard<SelectorList> selectorGuard(selectors);
    ListGuard<DeclarationList> declarationGuard(declarations);
    auto rule = std::make_unique<StyleRule>();
    // Adopt empties both lists, so the guards then delete only the list objects. Had make_unique
    // thrown, the lists would still be full and the guards would delete the elements too.
    rule->Adopt(*selectorGuard, *declarationGuard);
    return rule.release();
}

StyleRule* ObjectFactory::CreateRule(SelectorList& selectors, DeclarationList& declarations) {
    auto rule = std::make_unique<StyleRule>();
    rule->Adopt(selectors, declarations);
    return rule.release();
}

}  // namespace rv12

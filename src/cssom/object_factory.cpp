#include "cssom/object_factory.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "keywords/keywords.h"

namespace rv12 {

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Lists handed to CreateRule are the factory's from the call on: the guard
// frees them with whatever elements the rule has not taken over.
template <class List>
class AdoptedList {
public:
    explicit AdoptedList(List* list) : list_(list) {}
    ~AdoptedList() { DeleteListAndElements(list_); }
    AdoptedList(const AdoptedList&) = delete;
    AdoptedList& operator=(const AdoptedList&) = delete;
    List& operator*() const { return *list_; }

private:
    List* list_;
};

}  // namespace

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
    // One outer pair of quotes goes; the two need not be of one kind, and a lone
    // quote is both the first and the last byte.
    if (length > 0 && IsQuote(text[0]) && IsQuote(text[length - 1])) {
        if (length <= 2) {
            length = 0;
        } else {
            ++text;
            length -= 2;
        }
    }
    std::string value(text, length);

    std::unique_ptr<Declaration> declaration;
    switch (id) {
    case prop::BackgroundColor:
    case prop::Color:
        declaration = std::make_unique<ColorDeclaration>(id, std::move(value));
        break;
    case prop::Display:
        declaration = std::make_unique<DisplayDeclaration>(std::move(value));
        break;
    default:
        declaration = std::make_unique<Declaration>(id, std::move(value));
        break;
    }
    return declaration.release();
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

    AdoptedList<SelectorList> selectorGuard(selectors);
    AdoptedList<DeclarationList> declarationGuard(declarations);
    auto rule = std::make_unique<StyleRule>();
    rule->Adopt(*selectorGuard, *declarationGuard);
    return rule.release();
}

StyleRule* ObjectFactory::CreateRule(SelectorList& selectors, DeclarationList& declarations) {
    auto rule = std::make_unique<StyleRule>();
    rule->Adopt(selectors, declarations);
    return rule.release();
}

}  // namespace rv12

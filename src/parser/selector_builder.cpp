#include "parser/selector_builder.h"

#include <memory>
#include <string>

#include "cssom/object_factory.h"
#include "parser/byte_classes.h"
#include "parser/list_guard.h"

namespace rv12 {

SelectorList* BuildSelectors(std::string_view text) {
    if (text.empty()) return nullptr;

    ListGuard<SelectorList> list(ObjectFactory::Instance().CreateSelectorList());
    std::string piece;
    const auto endPiece = [&] {
        if (piece.empty()) return;
        std::unique_ptr<Selector> selector(BuildSelector(piece));
        list->push_back(selector.get());
        selector.release();
        piece.clear();
    };
    for (char c : text) {
        if (c == ',')
            endPiece();
        else if (!IsWhitespaceByte(c) && !IsControlByte(c))
            piece += c;
    }
    endPiece();
    return list.Release();
}

Selector* BuildSelector(std::string_view piece) {
    ObjectFactory& factory = ObjectFactory::Instance();
    if (piece == "*") return factory.CreateUniversalSelector();

    // An id part is taken as a class part: "p#intro" becomes "p.intro".
    size_t split = piece.find('.');
    if (split == std::string_view::npos) split = piece.find('#');
    if (split != std::string_view::npos) {
        const std::string element(piece.substr(0, split));
        const std::string className(piece.substr(split + 1));
        return factory.CreateClassSelector(element.c_str(), className.c_str());
    }
    return factory.CreateSelector(std::string(piece).c_str());
}

}  // namespace rv12

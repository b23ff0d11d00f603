// Selector texts to selector objects.
#include "parser/selector_builder.h"

#include <cstring>
#include <memory>
#include <string>

#include "cssom/object_factory.h"
#include "parser/byte_classes.h"
#include "cssom/list_guard.h"

namespace rv12 {

namespace {

bool IsDroppedSelectorByte(char c) { return IsWhitespaceByte(c) || IsControlByte(c); }

// Zero-terminated copies of up to two texts, for the factory, on the stack
// when they are short.
class ZeroTerminated {
public:
    explicit ZeroTerminated(std::string_view first, std::string_view second = {}) {
        const size_t size = first.size() + 1 + second.size() + 1;
        char* out = local_;
        if (size > sizeof local_) {
            heap_.resize(size);
            out = &heap_[0];
        }
        if (!first.empty()) std::memcpy(out, first.data(), first.size());
        out[first.size()] = '\0';
        if (!second.empty()) std::memcpy(out + first.size() + 1, second.data(), second.size());
        out[size - 1] = '\0';
        first_ = out;
        second_ = out + first.size() + 1;
    }
    ZeroTerminated(const ZeroTerminated&) = delete;
    ZeroTerminated& operator=(const ZeroTerminated&) = delete;

    const char* First() const { return first_; }
    const char* Second() const { return second_; }

private:
    char local_[256];
    std::string heap_;
    const char* first_;
    const char* second_;
};

}  // namespace

SelectorList* BuildSelectors(std::string_view text) {
    if (text.empty()) return nullptr;

    ListGuard<SelectorList> list(ObjectFactory::Instance().CreateSelectorList());
    // Pieces are cut at commas; whitespace and control bytes in them are
    // dropped. A parser's selector texts have none: their pieces are views.
    unsigned char dropped = 0;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        dropped |= static_cast<unsigned char>((byte <= 0x20) | (byte == 0x7F));
    }
    std::string gathered;
    if (dropped != 0) {
        for (char c : text)
            if (!IsDroppedSelectorByte(c)) gathered += c;
        text = gathered;
    }
    const auto forEachPiece = [text](auto&& take) {
        size_t begin = 0;
        for (;;) {
            size_t end = text.find(',', begin);
            if (end == std::string_view::npos) end = text.size();
            if (end > begin) take(text.substr(begin, end - begin));
            if (end == text.size()) return;
            begin = end + 1;
        }
    };
    size_t pieces = 0;
    forEachPiece([&pieces](std::string_view) { ++pieces; });
    list->reserve(pieces);
    forEachPiece([&list](std::string_view piece) {
        std::unique_ptr<Selector> selector(BuildSelector(piece));
        list->push_back(selector.get());
        selector.release();
    });
    return list.Release();
}

Selector* BuildSelector(std::string_view piece) {
    ObjectFactory& factory = ObjectFactory::Instance();
    if (piece == "*") return factory.CreateUniversalSelector();

    // An id part is taken as a class part: "p#intro" becomes "p.intro".
    size_t split = piece.find('.');
    if (split == std::string_view::npos) split = piece.find('#');
    if (split != std::string_view::npos) {
        const ZeroTerminated texts(piece.substr(0, split), piece.substr(split + 1));
        return factory.CreateClassSelector(texts.First(), texts.Second());
    }
    const ZeroTerminated texts(piece);
    return factory.CreateSelector(texts.First());
}

}  // namespace rv12

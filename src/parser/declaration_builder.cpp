#include "parser/declaration_builder.h"

#include <functional>
#include <memory>
#include <string>

#include "cssom/object_factory.h"
#include "parser/byte_classes.h"
#include "parser/list_guard.h"
#include "parser/shorthands.h"
#include "parser/value_tests.h"

namespace rv12 {

namespace {

// Index of piece within whole, when piece is a view into it.
bool IndexIn(std::string_view whole, std::string_view piece, size_t& index) {
    if (whole.empty()) return false;
    const char* begin = whole.data();
    const char* end = begin + whole.size();
    if (std::less<const char*>()(piece.data(), begin) ||
        !std::less<const char*>()(piece.data(), end))
        return false;
    index = static_cast<size_t>(piece.data() - begin);
    return true;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsWhitespaceByte(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void DeclarationSink::SetPair(size_t nameOffset, std::string_view value,
                              const std::vector<size_t>* valueOffsets) {
    nameOffset_ = nameOffset;
    value_ = value;
    offsets_ = valueOffsets;
    twin_ = {};
}

size_t DeclarationSink::OffsetOf(std::string_view piece) const {
    size_t index = 0;
    if (!IndexIn(value_, piece, index) && !IndexIn(twin_, piece, index)) index = 0;
    if (offsets_ != nullptr) return index < offsets_->size() ? (*offsets_)[index] : nameOffset_;
    return nameOffset_ + index;
}

void DeclarationSink::ReportUnused(PropertyId shorthand, std::string_view word) const {
    if (observer_ != nullptr) observer_->OnWordUnused(OffsetOf(word), shorthand, word);
}

DeclarationList* BuildDeclarations(std::string_view block, ParseObserver* observer,
                                   const std::vector<size_t>* sourceOffsets) {
    if (block.empty()) return nullptr;

    ListGuard<DeclarationList> list(ObjectFactory::Instance().CreateDeclarationList());
    DeclarationSink sink(*list.Get(), observer);
    std::string name;
    std::string value;
    bool colon = false;

    // Diagnostics only: where the name starts and where each value byte came from.
    std::vector<size_t> valueOffsets;
    size_t nameOffset = 0;
    const auto sourceOf = [sourceOffsets](size_t i) {
        return sourceOffsets != nullptr && i < sourceOffsets->size() ? (*sourceOffsets)[i] : i;
    };

    for (size_t i = 0; i <= block.size(); ++i) {
        if (i < block.size() && block[i] != ';') {
            const char c = block[i];
            if (c == ':') {
                colon = true;
            } else if (!colon) {
                if (IsNameByte(c)) {
                    if (observer != nullptr && name.empty()) nameOffset = sourceOf(i);
                    name += c;
                }
            } else if (IsValueByte(c) || (IsWhitespaceByte(c) && !value.empty())) {
                if (observer != nullptr) valueOffsets.push_back(sourceOf(i));
                value += IsValueByte(c) ? c : ' ';
            }
            continue;
        }

        // ";" or the end of the block closes the pair.
        colon = false;
        if (!name.empty() && !value.empty()) {
            sink.SetPair(nameOffset, value, observer != nullptr ? &valueOffsets : nullptr);
            DispatchDeclaration(sink, name, value);
        } else if (observer != nullptr) {
            if (!name.empty())
                observer->OnPairWithoutValue(nameOffset, name);
            else if (!value.empty())
                observer->OnPairWithoutName(valueOffsets.front(), TrimEnd(value));
        }
        name.clear();
        value.clear();
        valueOffsets.clear();
    }
    return list.Release();
}

void DispatchDeclaration(DeclarationSink& sink, std::string_view name, std::string_view value) {
    const PropertyId id = LookupPropertyId(name);
    if (id == 0) {
        if (ParseObserver* observer = sink.Observer())
            observer->OnUnknownProperty(sink.NameOffset(), name);
        return;
    }

    const size_t before = sink.List().size();
    switch (id) {
        case prop::FontFamily: ExpandFontFamily(sink, value); return;
        case prop::TextDecoration: ExpandTextDecoration(sink, value); return;
        case prop::Background: ExpandBackground(sink, value); break;
        case prop::Border: ExpandBorder(sink, value); break;
        case prop::BorderColor:
        case prop::BorderStyle:
        case prop::BorderWidth:
        case prop::Margin:
        case prop::Padding: ExpandBoxProperty(sink, id, value); break;
        case prop::BorderTop: ExpandBorderSide(sink, BoxSide::Top, value); break;
        case prop::BorderRight: ExpandBorderSide(sink, BoxSide::Right, value); break;
        case prop::BorderBottom: ExpandBorderSide(sink, BoxSide::Bottom, value); break;
        case prop::BorderLeft: ExpandBorderSide(sink, BoxSide::Left, value); break;
        case prop::Font: ExpandFont(sink, value); break;
        case prop::ListStyle: ExpandListStyle(sink, value); break;
        default: AddDeclaration(sink, id, value); return;
    }
    if (ParseObserver* observer = sink.Observer())
        if (sink.List().size() == before) observer->OnShorthandEmpty(sink.NameOffset(), id, value);
}

void AddDeclaration(DeclarationSink& sink, std::string_view name, std::string_view value) {
    const PropertyId id = LookupPropertyId(name);
    if (id == 0) {
        if (ParseObserver* observer = sink.Observer())
            observer->OnUnknownProperty(sink.NameOffset(), name);
        return;
    }
    AddDeclaration(sink, id, value);
}

void AddDeclaration(DeclarationSink& sink, PropertyId id, std::string_view value) {
    value = TrimEnd(value);
    if (IsValidValue(id, value)) {
        std::unique_ptr<Declaration> declaration(
            ObjectFactory::Instance().CreateDeclaration(id, value.data(), value.size()));
        if (!declaration) return;
        // The factory takes off one outer pair of quotes, so a family such as
        // '"' or '" "' is left with nothing or blanks: it names no font.
        if (id != prop::FontFamily || !TrimEnd(declaration->GetValue()).empty()) {
            sink.List().push_back(declaration.get());
            declaration.release();
            return;
        }
    }
    if (ParseObserver* observer = sink.Observer()) {
        if (id == prop::Outline)
            observer->OnShorthandWithoutHandler(sink.NameOffset(), id, value);
        else
            observer->OnValueRefused(sink.OffsetOf(value), id, value, DescribeAcceptedValues(id));
    }
}

}  // namespace rv12

#include "parser/declaration_builder.h"

#include <cstring>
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

namespace {

// Deletes the declarations a block made when its reading stops before they
// are handed out in a list.
class MadeGuard {
public:
    explicit MadeGuard(DeclarationList& made) : made_(made) {}
    ~MadeGuard() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) delete *it;
        made_.clear();
    }
    MadeGuard(const MadeGuard&) = delete;
    MadeGuard& operator=(const MadeGuard&) = delete;

private:
    DeclarationList& made_;
};

}  // namespace

DeclarationList* DeclarationReader::Read(std::string_view block, ParseObserver* observer,
                                         const std::vector<size_t>* sourceOffsets) {
    if (block.empty()) return nullptr;
    copy_.assign(block.data(), block.size());
    return ReadBlock(copy_, observer, Source{sourceOffsets, 0, false});
}

DeclarationList* DeclarationReader::ReadInPlace(std::string_view block, size_t offset,
                                                ParseObserver* observer) {
    // Control bytes alone would leave no block text at all.
    size_t i = 0;
    while (i < block.size() && IsControlByte(block[i])) ++i;
    if (i == block.size()) return nullptr;
    return ReadBlock(block, observer, Source{nullptr, offset, true});
}

DeclarationList* DeclarationReader::ReadBlock(std::string_view block, ParseObserver* observer,
                                              const Source& source) {
    if (block.empty()) return nullptr;

    made_.clear();
    const MadeGuard guard(made_);
    DeclarationSink sink(made_, observer, &shorthands_);
    // ";" or the end of the block closes a pair.
    for (size_t begin = 0;;) {
        const size_t end = ReadPair(sink, block, begin, source);
        if (end >= block.size()) break;
        begin = end + 1;
    }

    // The list gets exactly the room its declarations take.
    ListGuard<DeclarationList> list(ObjectFactory::Instance().CreateDeclarationList());
    list->reserve(made_.size());
    list->insert(list->end(), made_.begin(), made_.end());
    made_.clear();
    return list.Release();
}

// Before the first ":" the name bytes make the name; after it the value bytes
// make the value, each whitespace byte after the first value byte a space.
// (In place, the control bytes, whitespace or not, are not there to count.)
// Name and value are views into the block when their bytes lie together, as
// they almost always do; otherwise they are gathered in the reader's buffers.
// The loops that look for the next byte of interest rely on the byte after
// the block to stop them.
size_t DeclarationReader::ReadPair(DeclarationSink& sink, std::string_view block, size_t begin,
                                   const Source& source) {
    ParseObserver* const observer = sink.Observer();
    const char* const text = block.data();
    const size_t end = block.size();
    // Diagnostics only: where the name starts and where each value byte came from.
    const auto sourceOf = [&source](size_t i) {
        if (source.offsets == nullptr) return source.base + i;
        return i < source.offsets->size() ? (*source.offsets)[i] : i;
    };
    // Whether a byte that is no value byte stands for a space in the value.
    const bool inPlace = source.inPlace;
    const auto isSpace = [inPlace](char c) { return inPlace ? c == ' ' : IsWhitespaceByte(c); };
    const auto isNameOrMark = [](char c) {
        return kByteClasses.Has(c, ByteClasses::kNameByte | ByteClasses::kPairMark);
    };
    const auto isValueOrMark = [](char c) {
        return kByteClasses.Has(c, ByteClasses::kValueByte | ByteClasses::kPairMark);
    };

    std::string_view name;
    size_t nameOffset = 0;
    bool colon = false;
    size_t i = begin;
    for (;;) {
        while (!isNameOrMark(text[i])) ++i;
        if (i >= end || text[i] == ';') break;
        if (text[i] == ':') {
            colon = true;
            break;
        }
        if (!IsNameByte(text[i])) {
            ++i;  // a zero or a "}" within the block
            continue;
        }
        const size_t first = i;
        while (IsNameByte(text[i])) ++i;
        const size_t last = i;
        while (i < end && text[i] != ':' && text[i] != ';' && !IsNameByte(text[i])) ++i;
        if (i < end && IsNameByte(text[i])) {
            name_.assign(text + first, last - first);
            for (; i < end && text[i] != ':' && text[i] != ';'; ++i)
                if (IsNameByte(text[i])) name_ += text[i];
            name = name_;
        } else {
            name = std::string_view(text + first, last - first);
        }
        if (observer != nullptr) nameOffset = sourceOf(first);
        colon = i < end && text[i] == ':';
        break;
    }

    std::string_view value;
    if (observer != nullptr) valueOffsets_.clear();
    if (colon) {
        ++i;
        for (;;) {
            while (!isValueOrMark(text[i])) ++i;
            if (i >= end || text[i] == ';') break;
            if (!IsValueByte(text[i])) {
                ++i;  // ":", a zero or a "}"
                continue;
            }
            const size_t first = i;
            while (!IsValueStop(text[i])) ++i;
            const size_t last = i;
            if (observer != nullptr)
                for (size_t k = first; k < last; ++k) valueOffsets_.push_back(sourceOf(k));
            // Only bytes that add nothing may follow the run for it to be the value.
            while (i < end && text[i] != ';' && !IsValueByte(text[i]) && !isSpace(text[i])) ++i;
            if (i >= end || text[i] == ';') {
                value = std::string_view(text + first, last - first);
                break;
            }
            value_.assign(text + first, last - first);
            for (i = last; i < end && text[i] != ';'; ++i) {
                const char c = text[i];
                if (IsValueByte(c))
                    value_ += c;
                else if (isSpace(c))
                    value_ += ' ';
                else
                    continue;
                if (observer != nullptr) valueOffsets_.push_back(sourceOf(i));
            }
            value = value_;
            break;
        }
    }

    if (!name.empty() && !value.empty()) {
        sink.SetPair(nameOffset, value, observer != nullptr ? &valueOffsets_ : nullptr);
        DispatchDeclaration(sink, name, value);
    } else if (observer != nullptr) {
        if (!name.empty())
            observer->OnPairWithoutValue(nameOffset, name);
        else if (!value.empty())
            observer->OnPairWithoutName(valueOffsets_.front(), TrimEnd(value));
    }
    return i;
}

DeclarationList* BuildDeclarations(std::string_view block, ParseObserver* observer,
                                   const std::vector<size_t>* sourceOffsets) {
    DeclarationReader reader;
    return reader.Read(block, observer, sourceOffsets);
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
            if (ParseObserver* observer = sink.Observer())
                observer->OnDeclarationAdded(sink.OffsetOf(value), *declaration);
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

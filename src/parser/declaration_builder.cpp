// The declaration reader: blocks cut into pairs, and each pair handed to a
// shorthand handler or added as it is.
#include "parser/declaration_builder.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "parser/byte_classes.h"
#include "parser/byte_search.h"
#include "parser/shorthands.h"
#include "parser/value_tests.h"

namespace rv12 {

bool DeclarationReader::Read(std::string_view block, StyleSheet& sheet, ParseObserver* observer,
                             const std::vector<size_t>* sourceOffsets) {
    if (block.empty()) return false;
    copy_.assign(block.data(), block.size());
    return ReadBlock(copy_, sheet, observer, Source{sourceOffsets, 0, false});
}

bool DeclarationReader::ReadInPlace(std::string_view block, size_t offset, StyleSheet& sheet,
                                    ParseObserver* observer) {
    // Control bytes alone would leave no block text at all.
    size_t i = 0;
    while (i < block.size() && IsControlByte(block[i])) ++i;
    if (i == block.size()) return false;
    return ReadBlock(block, sheet, observer, Source{nullptr, offset, true});
}

bool DeclarationReader::ReadBlock(std::string_view block, StyleSheet& sheet, ParseObserver* observer,
                                  const Source& source) {
    if (block.empty()) return false;
    DeclarationSink sink(sheet, observer, &shorthands_);
    // ";" or the end of the block closes a pair.
    for (size_t begin = 0;;) {
        const size_t end = ReadPair(sink, block, begin, source);
        if (end >= block.size()) break;
        begin = end + 1;
    }
    return true;
}

namespace {

size_t SourceOffset(const std::vector<size_t>* offsets, size_t base, size_t i) {
    if (offsets == nullptr) return base + i;
    return i < offsets->size() ? (*offsets)[i] : i;
}

// Whether a byte that is no value byte stands for a space in the value. (In
// place, the control bytes, whitespace or not, are not there to count.)
bool IsValueSpace(char c, bool inPlace) { return inPlace ? c == ' ' : IsWhitespaceByte(c); }

}  // namespace

// Before the first ":" the name bytes make the name; after it the value bytes
// make the value, each whitespace byte after the first value byte a space.
// Name and value are views into the block when their bytes lie together, as
// they almost always do; otherwise they are gathered in the reader's buffers.
// The loops that look for the next byte of interest rely on the byte after
// the block to stop them.
size_t DeclarationReader::ReadPair(DeclarationSink& sink, std::string_view block, size_t begin,
                                   const Source& source) {
    const char* const text = block.data();
    const size_t end = block.size();
    const bool inPlace = source.inPlace;
    const auto isNameOrMark = [](char c) {
        return kByteClasses.Has(c, ByteClasses::kNameByte | ByteClasses::kPairMark);
    };
    const auto isValueOrMark = [](char c) {
        return kByteClasses.Has(c, ByteClasses::kValueByte | ByteClasses::kPairMark);
    };

    std::string_view name;
    size_t nameFirst = 0;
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
        i = static_cast<size_t>(FindFirst<NonNameBytes>(text + i, text + end) - text);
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
        nameFirst = first;
        colon = i < end && text[i] == ':';
        break;
    }

    ParseObserver* const observer = sink.Observer();
    // The id decides before the value is read: without an observer nothing
    // is done with an unknown property's value, so the pair is passed over.
    const PropertyId id = name.empty() ? PropertyId(0) : LookupPropertyId(name);
    if (id == 0 && observer == nullptr) {
        if (!colon) return i;
        const void* semicolon = std::memchr(text + i, ';', end - i);
        return semicolon != nullptr ? static_cast<size_t>(static_cast<const char*>(semicolon) - text) : end;
    }

    std::string_view value;
    size_t valueFirst = 0;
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
            valueFirst = first;
            while (!IsValueStop(text[i])) ++i;
            const size_t last = i;
            // Only bytes that add nothing may follow the run for it to be the value.
            while (i < end && text[i] != ';' && !IsValueByte(text[i]) && !IsValueSpace(text[i], inPlace)) ++i;
            if (i >= end || text[i] == ';') {
                value = std::string_view(text + first, last - first);
                break;
            }
            value_.assign(text + first, last - first);
            for (i = last; i < end && text[i] != ';'; ++i) {
                const char c = text[i];
                if (IsValueByte(c))
                    value_ += c;
                else if (IsValueSpace(c, inPlace))
                    value_ += ' ';
            }
            value = value_;
            break;
        }
    }

    if (observer == nullptr) {
        if (!value.empty()) {
            sink.SetPair(0, value, nullptr);
            DispatchDeclaration(sink, id, name, value);
        }
        return i;
    }
    const size_t nameOffset = SourceOffset(source.offsets, source.base, nameFirst);
    if (!value.empty()) LocateValue(block, valueFirst, i, source);
    if (!name.empty() && !value.empty()) {
        sink.SetPair(nameOffset, value, &valueOffsets_);
        DispatchDeclaration(sink, id, name, value);
    } else if (!name.empty()) {
        observer->OnPairWithoutValue(nameOffset, name);
    } else if (!value.empty()) {
        observer->OnPairWithoutName(valueOffsets_.front(), TrimEnd(value));
    }
    return i;
}

// The bytes a value keeps, from its first value byte to the pair's end, are
// its value bytes and the bytes that stand for a space, as ReadPair takes them.
void DeclarationReader::LocateValue(std::string_view block, size_t first, size_t end,
                                    const Source& source) {
    valueOffsets_.clear();
    for (size_t k = first; k < end; ++k) {
        const char c = block[k];
        if (IsValueByte(c) || IsValueSpace(c, source.inPlace))
            valueOffsets_.push_back(SourceOffset(source.offsets, source.base, k));
    }
}

bool AddDeclarations(std::string_view block, StyleSheet& sheet, ParseObserver* observer,
                     const std::vector<size_t>* sourceOffsets) {
    DeclarationReader reader;
    return reader.Read(block, sheet, observer, sourceOffsets);
}

void DispatchDeclaration(DeclarationSink& sink, PropertyId id, std::string_view name,
                         std::string_view value) {
    if (id == 0) {
        if (ParseObserver* observer = sink.Observer())
            observer->OnUnknownProperty(sink.NameOffset(), name);
        return;
    }

    const size_t before = sink.Count();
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
        case prop::BorderTop: ExpandBorderSide(sink, kTop, value); break;
        case prop::BorderRight: ExpandBorderSide(sink, kRight, value); break;
        case prop::BorderBottom: ExpandBorderSide(sink, kBottom, value); break;
        case prop::BorderLeft: ExpandBorderSide(sink, kLeft, value); break;
        case prop::Font: ExpandFont(sink, value); break;
        case prop::ListStyle: ExpandListStyle(sink, value); break;
        default: AddDeclaration(sink, id, value); return;
    }
    if (ParseObserver* observer = sink.Observer())
        if (sink.Count() == before) observer->OnShorthandEmpty(sink.NameOffset(), id, value);
}

}  // namespace rv12

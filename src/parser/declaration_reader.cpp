// The declaration reader: blocks cut into pairs, and each pair handed to a
// shorthand handler or added as it is.
#include "parser/declaration_reader.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/inlining.h"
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

bool DeclarationReader::ReadTerminated(std::string_view block, StyleSheet& sheet,
                                       ParseObserver* observer,
                                       const std::vector<size_t>* sourceOffsets) {
    return ReadBlock(block, sheet, observer, Source{sourceOffsets, 0, false});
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
    DeclarationSink sink(sheet, observer, shorthands_);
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

// A pair is read in steps: its name, then (unless the property is unknown
// and nobody listens) its value, then the pair is handed over. Before the
// first ":" the name bytes make the name; after it the value bytes make the
// value, each whitespace byte after the first value byte a space. Name and
// value are views into the block when their bytes lie together, as they
// almost always do; otherwise they are gathered in the reader's buffers.
// The loops that look for the next byte of interest rely on the byte after
// the block to stop them. Inlined into ReadBlock, its only caller, as its
// steps are into it.
RV12_ALWAYS_INLINE size_t DeclarationReader::ReadPair(DeclarationSink& sink, std::string_view block,
                                                      size_t begin, const Source& source) {
    PairPart name;
    bool colon = false;
    size_t i = ReadName(block, begin, name, colon, sink.Observer() == nullptr);

    // The id decides before the value is read: without an observer nothing
    // is done with an unknown property's value, so the pair is passed over.
    const PropertyId id = name.text.empty() ? PropertyId(0) : LookupPropertyId(name.text);
    if (id == 0 && sink.Observer() == nullptr) return colon ? PassOverValue(block, i) : i;

    PairPart value;
    if (colon) i = ReadValue(block, i + 1, source.inPlace, value);
    HandOver(sink, id, name, value, block, i, source);
    return i;
}

namespace {

bool IsNameOrMark(char c) {
    return kByteClasses.Has(c, ByteClasses::kNameByte | ByteClasses::kPairMark);
}

bool IsValueOrMark(char c) {
    return kByteClasses.Has(c, ByteClasses::kValueByte | ByteClasses::kPairMark);
}

}  // namespace

// The steps below are inlined into ReadPair, their only caller.
RV12_ALWAYS_INLINE size_t DeclarationReader::ReadName(std::string_view block, size_t i, PairPart& name,
                                                      bool& colon, bool unheard) {
    const char* const text = block.data();
    const size_t end = block.size();
    for (;;) {
        while (!IsNameOrMark(text[i])) ++i;
        if (i >= end || text[i] == ';') return i;
        if (text[i] == ':') {
            colon = true;
            return i;
        }
        if (IsNameByte(text[i])) break;
        ++i;  // a zero or a "}" within the block
    }
    const size_t first = i;
    // A name that starts with "--" (a custom property, as a sheet may hold
    // hundreds) is no property the table knows, whatever follows: unheard,
    // its pair is passed over to its ";" without reading the name.
    if (unheard && text[first] == '-' && text[first + 1] == '-') return PassOverValue(block, first);
    i = static_cast<size_t>(FindFirst<NonNameBytes>(text + i, text + end) - text);
    const size_t last = i;
    while (i < end && text[i] != ':' && text[i] != ';' && !IsNameByte(text[i])) ++i;
    if (i < end && IsNameByte(text[i])) {
        // Name bytes after a gap: the name is gathered.
        name_.assign(text + first, last - first);
        for (; i < end && text[i] != ':' && text[i] != ';'; ++i)
            if (IsNameByte(text[i])) name_ += text[i];
        name.text = name_;
    } else {
        name.text = std::string_view(text + first, last - first);
    }
    name.first = first;
    colon = i < end && text[i] == ':';
    return i;
}

size_t DeclarationReader::PassOverValue(std::string_view block, size_t i) {
    const char* const text = block.data();
    const size_t end = block.size();
    const void* semicolon = std::memchr(text + i, ';', end - i);
    return semicolon != nullptr ? static_cast<size_t>(static_cast<const char*>(semicolon) - text) : end;
}

RV12_ALWAYS_INLINE size_t DeclarationReader::ReadValue(std::string_view block, size_t i, bool inPlace,
                                                       PairPart& value) {
    const char* const text = block.data();
    const size_t end = block.size();
    for (;;) {
        while (!IsValueOrMark(text[i])) ++i;
        if (i >= end || text[i] == ';') return i;
        if (IsValueByte(text[i])) break;
        ++i;  // ":", a zero or a "}"
    }
    const size_t first = i;
    value.first = first;
    while (!IsValueStop(text[i])) ++i;
    const size_t last = i;
    // Only bytes that add nothing may follow the run for it to be the value.
    while (i < end && text[i] != ';' && !IsValueByte(text[i]) && !IsValueSpace(text[i], inPlace)) ++i;
    if (i >= end || text[i] == ';') {
        value.text = std::string_view(text + first, last - first);
        return i;
    }
    // The value is gathered up to the pair's end, in room for every byte
    // there, each kept byte written in place.
    const void* semicolon = std::memchr(text + last, ';', end - last);
    const size_t stop = semicolon != nullptr ? size_t(static_cast<const char*>(semicolon) - text) : end;
    value_.resize(stop - first);
    char* const out = &value_[0];
    size_t kept = last - first;
    std::memcpy(out, text + first, kept);
    for (i = last; i < stop; ++i) {
        const char c = text[i];
        if (IsValueByte(c))
            out[kept++] = c;
        else if (IsValueSpace(c, inPlace))
            out[kept++] = ' ';
    }
    value_.resize(kept);
    value.text = value_;
    return stop;
}

RV12_ALWAYS_INLINE void DeclarationReader::HandOver(DeclarationSink& sink, PropertyId id,
                                                    const PairPart& name, const PairPart& value,
                                                    std::string_view block, size_t pairEnd,
                                                    const Source& source) {
    ParseObserver* const observer = sink.Observer();
    if (observer == nullptr) {
        if (!value.text.empty()) {
            sink.SetPair(0, value.text, nullptr);
            DispatchDeclaration(sink, id, name.text, value.text);
        }
        return;
    }
    const size_t nameOffset = SourceOffset(source.offsets, source.base, name.first);
    if (!value.text.empty()) LocateValue(block, value.first, pairEnd, source);
    if (!name.text.empty() && !value.text.empty()) {
        sink.SetPair(nameOffset, value.text, &valueOffsets_);
        DispatchDeclaration(sink, id, name.text, value.text);
    } else if (!name.text.empty()) {
        observer->OnPairWithoutValue(nameOffset, name.text);
    } else if (!value.text.empty()) {
        observer->OnPairWithoutName(valueOffsets_.front(), TrimEnd(value.text));
    }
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

// Declaration blocks to checked declarations: pairs are cut, cleaned, looked
// up and handed to AddDeclaration or to a shorthand handler (shorthands.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cssom/style_sheet.h"
#include "parser/declaration_sink.h"
#include "parser/parse_observer.h"

namespace rv12 {

// Reads declaration blocks one after another into the rule a sheet is
// building; its buffers are reused, so that a block costs nothing beyond the
// room its declarations take in the sheet.
class DeclarationReader {
public:
    DeclarationReader() = default;
    DeclarationReader(const DeclarationReader&) = delete;
    DeclarationReader& operator=(const DeclarationReader&) = delete;

    // As AddDeclarations.
    bool Read(std::string_view block, StyleSheet& sheet, ParseObserver* observer = nullptr,
              const std::vector<size_t>* sourceOffsets = nullptr);
    // The same for a block that a zero byte follows (the text of a
    // std::string): it is read where it is, not copied first.
    bool ReadTerminated(std::string_view block, StyleSheet& sheet, ParseObserver* observer = nullptr,
                        const std::vector<size_t>* sourceOffsets = nullptr);
    // The same for a block as it stands in the text, at offset, before the
    // scanner drops its control bytes: the result is that of Read on the
    // block without them.
    bool ReadInPlace(std::string_view block, size_t offset, StyleSheet& sheet,
                     ParseObserver* observer = nullptr);

private:
    // Where the bytes of a block came from, and whether its control bytes
    // are still in it.
    struct Source {
        const std::vector<size_t>* offsets;  // each byte's offset, or null
        size_t base;                         // without offsets: the first byte's
        bool inPlace;
    };
    bool ReadBlock(std::string_view block, StyleSheet& sheet, ParseObserver* observer,
                   const Source& source);
    // A pair's name or value as read: its text, and where its first byte is.
    struct PairPart {
        std::string_view text;
        size_t first = 0;
    };
    // The pair that starts at begin; returns where it ends: at its ";" or
    // at the end of the block. The byte just past the block must be one the
    // reader stops at (the "}" after a block in place, or a zero).
    size_t ReadPair(DeclarationSink& sink, std::string_view block, size_t begin, const Source& source);
    // The steps of a pair, each returning where it stopped. The name: up to
    // the ":" (colon then set), the ";" or the block's end. Unheard (no
    // observer), a name the table cannot hold may be left empty, its pair
    // read to its ";" or the block's end.
    size_t ReadName(std::string_view block, size_t begin, PairPart& name, bool& colon, bool unheard);
    // From the ":" of an unknown property's pair to its ";" or the block's end.
    static size_t PassOverValue(std::string_view block, size_t colon);
    // The value, from just past the ":" up to the ";" or the block's end.
    size_t ReadValue(std::string_view block, size_t begin, bool inPlace, PairPart& value);
    // The pair to its handler, or to the observer when name or value is missing.
    void HandOver(DeclarationSink& sink, PropertyId id, const PairPart& name, const PairPart& value,
                  std::string_view block, size_t pairEnd, const Source& source);
    // For an observer only: the source offset of every byte the value of a
    // pair kept, from its first value byte to the pair's end, into
    // valueOffsets_. The pair's own reading never looks at offsets.
    void LocateValue(std::string_view block, size_t first, size_t end, const Source& source);

    std::string copy_;                  // Read's block, with a zero after it
    std::string name_;                  // a name whose bytes are not all together
    std::string value_;                 // a value that is not a run of the block
    std::vector<size_t> valueOffsets_;  // with an observer: the source of each value byte
    ShorthandBuffers shorthands_;
};

// Adds the block's declarations to the rule the sheet is building; false for
// an empty block, which gives the rule no declaration list at all.
// sourceOffsets, when given, maps each block byte to its offset in the text
// (for the observer only).
bool AddDeclarations(std::string_view block, StyleSheet& sheet, ParseObserver* observer = nullptr,
                     const std::vector<size_t>* sourceOffsets = nullptr);

// Hands a cleaned pair (both non-empty) to its handler or to AddDeclaration;
// id is LookupPropertyId of name, 0 for an unknown property.
void DispatchDeclaration(DeclarationSink& sink, PropertyId id, std::string_view name,
                         std::string_view value);

}  // namespace rv12

// Declaration blocks to checked declarations: pairs are cut, cleaned, looked
// up and handed to AddDeclaration or to a shorthand handler.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cssom/rule.h"
#include "keywords/keywords.h"
#include "parser/parse_observer.h"

namespace rv12 {

// Working text of the shorthand handlers, kept from one value to the next so
// that its room is made once.
struct ShorthandBuffers {
    std::vector<std::string_view> words;  // views into the value being handled
    std::string lowered;                  // a lowered copy of that value
    std::string kept;                     // words kept from it
};

// Where the declarations of one block go. With an observer it also knows
// where the value being handled came from, so that drops can be located.
class DeclarationSink {
public:
    // buffers, when given, must outlive the sink; otherwise the sink has its own.
    explicit DeclarationSink(DeclarationList& list, ParseObserver* observer = nullptr,
                             ShorthandBuffers* buffers = nullptr)
        : list_(list), observer_(observer), buffers_(buffers != nullptr ? buffers : &own_) {}
    DeclarationSink(const DeclarationSink&) = delete;
    DeclarationSink& operator=(const DeclarationSink&) = delete;

    DeclarationList& List() { return list_; }
    ParseObserver* Observer() const { return observer_; }
    ShorthandBuffers& Buffers() { return *buffers_; }

    // The pair now handled: where its name starts, its value, and the source
    // offset of each value byte (null: offsets count from nameOffset).
    void SetPair(size_t nameOffset, std::string_view value,
                 const std::vector<size_t>* valueOffsets);
    // A same-length twin of the value (its lowered copy) whose pieces locate
    // like the value's own.
    void SetTwin(std::string_view twin) { twin_ = twin; }
    // Source offset of a piece of the value (or of its twin); the value's
    // start for any other text.
    size_t OffsetOf(std::string_view piece) const;
    size_t NameOffset() const { return nameOffset_; }

    // Observer shortcuts; nothing happens without an observer.
    void ReportUnused(PropertyId shorthand, std::string_view word) const;

private:
    DeclarationList& list_;
    ParseObserver* observer_;
    ShorthandBuffers own_;
    ShorthandBuffers* buffers_;
    std::string_view value_;
    std::string_view twin_;
    const std::vector<size_t>* offsets_ = nullptr;
    size_t nameOffset_ = 0;
};

// Reads declaration blocks one after another; its buffers are reused, so
// that a block costs the allocations of what it makes and little more.
class DeclarationReader {
public:
    DeclarationReader() = default;
    DeclarationReader(const DeclarationReader&) = delete;
    DeclarationReader& operator=(const DeclarationReader&) = delete;

    // As BuildDeclarations.
    DeclarationList* Read(std::string_view block, ParseObserver* observer = nullptr,
                          const std::vector<size_t>* sourceOffsets = nullptr);
    // The same for a block as it stands in the text, at offset, before the
    // scanner drops its control bytes: the result is that of Read on the
    // block without them.
    DeclarationList* ReadInPlace(std::string_view block, size_t offset,
                                 ParseObserver* observer = nullptr);

private:
    // Where the bytes of a block came from, and whether its control bytes
    // are still in it.
    struct Source {
        const std::vector<size_t>* offsets;  // each byte's offset, or null
        size_t base;                         // without offsets: the first byte's
        bool inPlace;
    };
    DeclarationList* ReadBlock(std::string_view block, ParseObserver* observer,
                               const Source& source);
    // The pair that starts at begin; returns where it ends: at its ";" or
    // at the end of the block. The byte just past the block must be one the
    // reader stops at (the "}" after a block in place, or a zero).
    size_t ReadPair(DeclarationSink& sink, std::string_view block, size_t begin,
                    const Source& source);

    std::string copy_;                 // Read's block, with a zero after it
    std::string name_;                 // a name whose bytes are not all together
    std::string value_;                // a value that is not a run of the block
    std::vector<size_t> valueOffsets_; // with an observer: the source of each value byte
    DeclarationList made_;             // the block's declarations so far
    ShorthandBuffers shorthands_;
};

// A new list of the block's declarations, or null for an empty block.
// sourceOffsets, when given, maps each block byte to its offset in the text
// (for the observer only).
DeclarationList* BuildDeclarations(std::string_view block, ParseObserver* observer = nullptr,
                                   const std::vector<size_t>* sourceOffsets = nullptr);

// Hands a cleaned pair (both non-empty) to its handler or to AddDeclaration.
void DispatchDeclaration(DeclarationSink& sink, std::string_view name, std::string_view value);

// Appends a declaration when the property takes the value (trailing
// whitespace removed); otherwise nothing. A font family that its outer
// quotes leave empty or blank makes none either.
void AddDeclaration(DeclarationSink& sink, std::string_view name, std::string_view value);
void AddDeclaration(DeclarationSink& sink, PropertyId id, std::string_view value);

}  // namespace rv12

// Declaration blocks to checked declarations: pairs are cut, cleaned, looked
// up and handed to AddDeclaration or to a shorthand handler.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "cssom/rule.h"
#include "parser/keywords.h"
#include "parser/parse_observer.h"

namespace rv12 {

// Where the declarations of one block go. With an observer it also knows
// where the value being handled came from, so that drops can be located.
class DeclarationSink {
public:
    explicit DeclarationSink(DeclarationList& list, ParseObserver* observer = nullptr)
        : list_(list), observer_(observer) {}
    DeclarationSink(const DeclarationSink&) = delete;
    DeclarationSink& operator=(const DeclarationSink&) = delete;

    DeclarationList& List() { return list_; }
    ParseObserver* Observer() const { return observer_; }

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
    std::string_view value_;
    std::string_view twin_;
    const std::vector<size_t>* offsets_ = nullptr;
    size_t nameOffset_ = 0;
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

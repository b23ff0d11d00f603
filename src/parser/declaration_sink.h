// Where the declarations of one block go: the rule they are added to, the
// check every value passes first, and, with an observer, where the pieces of
// the pair being handled came from. The declaration reader and the
// shorthand handlers both add through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cssom/style_sheet.h"
#include "keywords/keywords.h"
#include "parser/byte_classes.h"
#include "parser/parse_observer.h"

namespace rv12 {

// Working text of the shorthand handlers, kept from one value to the next so
// that its room is made once.
struct ShorthandBuffers {
    std::vector<std::string_view> words;  // views into the value being handled
    std::string lowered;                  // a lowered copy of that value
    std::string kept;                     // words kept from it
};

class DeclarationSink {
public:
    // The buffers (a reader's, kept from block to block) must outlive the
    // sink, which is made for each block. Declarations go to the rule the
    // sheet is building.
    DeclarationSink(StyleSheet& sheet, ParseObserver* observer, ShorthandBuffers& buffers)
        : sheet_(sheet), observer_(observer), buffers_(&buffers) {}
    DeclarationSink(const DeclarationSink&) = delete;
    DeclarationSink& operator=(const DeclarationSink&) = delete;

    StyleSheet& Sheet() { return sheet_; }
    // Declarations made so far for the rule.
    size_t Count() const { return sheet_.PendingDeclarations().size(); }
    ParseObserver* Observer() const { return observer_; }
    ShorthandBuffers& Buffers() { return *buffers_; }

    // The pair now handled: where its name starts, its value, and the source
    // offset of each value byte (null: offsets count from nameOffset).
    void SetPair(size_t nameOffset, std::string_view value, const std::vector<size_t>* valueOffsets) {
        nameOffset_ = nameOffset;
        value_ = value;
        offsets_ = valueOffsets;
        twin_ = {};
    }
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
    StyleSheet& sheet_;
    ParseObserver* observer_;
    ShorthandBuffers* buffers_;
    std::string_view value_;
    std::string_view twin_;
    const std::vector<size_t>* offsets_ = nullptr;
    size_t nameOffset_ = 0;
};

// Appends a declaration when the property takes the value (trailing
// whitespace removed); otherwise nothing. A font family that its outer
// quotes leave empty or blank makes none either.
void AddDeclaration(DeclarationSink& sink, PropertyId id, std::string_view value);

// The same for a value the caller has found the property takes, as a
// shorthand handler finds a word by the test the property's check makes:
// the check is not made again. Never for a font family.
void AddAcceptedDeclaration(DeclarationSink& sink, PropertyId id, std::string_view value);

// The text without its trailing whitespace bytes.
inline std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsWhitespaceByte(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace rv12

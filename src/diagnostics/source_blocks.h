// Where the rules of a CSS text stand and what the author wrote in them.
// The blocks are the ones the filter's rule scanner reads, as the parser's
// observer places them byte by byte (source_places.h), so that the blocks
// that make rules pair one to one with the rules the parser makes. Unlike the parser, they keep
// what the author wrote: selectors with their blanks, declarations with
// every byte of their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv12::diagnostics {

constexpr size_t kNowhere = size_t(-1);

struct SourceSelector {
    size_t offset = 0;  // its first byte
    size_t last = 0;    // its last byte the scanner keeps
};

// text[from, to) with each run of blanks and controls as one blank, none at
// either end.
std::string Collapsed(std::string_view text, size_t from, size_t to);
// A selector as written, each run of blanks and controls one blank.
inline std::string WrittenText(std::string_view text, const SourceSelector& selector) {
    return Collapsed(text, selector.offset, selector.last + 1);
}

struct SourceDeclaration {
    size_t offset = 0;  // the first byte of its name
    std::string name;   // as written, trimmed
    std::string value;  // as written, trimmed; each run of blanks and controls is one blank
};

struct SourceBlock {
    size_t start = 0;  // the first selector byte, or the "{" when there is none
    size_t brace = 0;  // the "{"
    size_t end = 0;    // the "}", or the end of the text for a block never closed
    bool closed = false;
    bool atRule = false;                          // the selector text holds an "@"
    std::vector<SourceSelector> selectors;        // the non-empty comma-separated pieces
    std::vector<SourceDeclaration> declarations;  // pieces between ";" that hold a ":"
    std::vector<size_t> strayBraces;              // "}" bytes within the selector text
    size_t innerBrace = kNowhere;                 // the first "{" within the block
};

// Offsets to 1-based lines and columns.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);
    size_t LineOf(size_t offset) const;
    size_t ColumnOf(size_t offset) const;
    // "3:7"
    std::string Position(size_t offset) const;

private:
    size_t LineStart(size_t line) const { return wide_ ? wideStarts_[line] : starts_[line]; }

    // Where each line starts: in 32 bits for a text of up to 4 GiB, which
    // halves the room, and in a size_t beyond.
    bool wide_;
    std::vector<uint32_t> starts_;
    std::vector<size_t> wideStarts_;
};

}  // namespace rv12::diagnostics

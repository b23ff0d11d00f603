// The rule scanner: CSS text cut, one step at a time, into selector texts,
// at-rules and declaration blocks, with comments (which nest) taken out.
// It reads the text in place and lives no longer than the text it scans.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "parser/parse_observer.h"

namespace rv12 {

enum class ScannerState {
    ReadSelector,  // gathering selector text up to a "{"
    AtRule,        // the text holds an "@": up to a ";" or a "{"
    ReadBlock,     // gathering a declaration block up to a "}"
    RuleComplete,  // a block has just been closed
};

// What a step gathered. A selector or at-rule text has lost its whitespace
// and control bytes; a block its comments, and its control bytes unless it
// is in place. The text is a view of the scanned text where its bytes lie
// together, as they mostly do, and of the scanner's own copy otherwise;
// either way it is valid until the next step. A block not in place is the
// scanner's copy, which a zero byte follows.
struct ScannedText {
    std::string_view text;
    size_t offset = 0;     // of its first byte in the scanned text
    bool inPlace = false;  // a block that still holds its control bytes
};

class RuleScanner {
public:
    // With an observer, unclosed comments and dropped selector texts are
    // reported, and the source offset of each byte of a gathered block is kept.
    explicit RuleScanner(std::string_view text, ParseObserver* observer = nullptr)
        : text_(text), observer_(observer) {}
    RuleScanner(const RuleScanner&) = delete;
    RuleScanner& operator=(const RuleScanner&) = delete;

    bool AtEnd() const { return pos_ >= text_.size(); }
    // One step; false when the end of the text came before the step finished
    // what it was gathering. After an at-rule and after a block the next step
    // starts on a selector.
    bool Step();

    ScannerState State() const { return state_; }
    const ScannedText& Gathered() const { return token_; }
    // Offset of the "{" of the last block.
    size_t BlockStart() const { return blockStart_; }
    // With an observer: the source offset of each byte of a block that was
    // not read in place.
    const std::vector<size_t>& BlockOffsets() const { return blockOffsets_; }
    // With an observer: where the last selector text's kept bytes stand; where
    // the control bytes dropped from a block not read in place stood.
    const std::vector<size_t>& SelectorOffsets() const { return selectorOffsets_; }
    const std::vector<size_t>& DroppedControls() const { return droppedControls_; }
    // The "}" of the last block, or the end of the text for one never closed.
    size_t BlockEnd() const { return blockEnd_; }

private:
    // The steps' parts, each from a position: the first byte that is no
    // whitespace; a block; a selector or at-rule text up to its "{" or ";".
    size_t SkipWhitespace(size_t pos) const;
    bool StepBlock(size_t pos);
    bool StepSelector(size_t pos);
    // Gathers a selector or at-rule text into the token; returns the position
    // of the "{" or ";" that ends it, or the end of the text.
    size_t GatherSelectorText(size_t pos);
    // The block loop of a block that holds a comment or is never closed.
    bool GatherBlock(size_t pos);
    // Adds text_[from, to) to a selector or at-rule text.
    void Keep(size_t from, size_t to);
    // Appends text_[from, to) to a gathered block, noting where its bytes came from.
    void AppendBlockBytes(size_t from, size_t to);
    // The position past every comment that starts at pos (pos itself when
    // none does; the end of the text after an unclosed one).
    size_t SkipComments(size_t pos) const;
    // Appends bytes to the copy of a selector text.
    void CopySelectorBytes(const char* from, size_t count);
    bool TokenIsCopied() const {
        return !token_.text.empty() && token_.text.data() == selectorCopy_.data();
    }

    std::string_view text_;
    ParseObserver* observer_;
    size_t pos_ = 0;
    ScannerState state_ = ScannerState::ReadSelector;
    ScannedText token_;
    std::string copy_;  // a block, when its bytes do not lie together
    // A selector or at-rule text whose bytes do not lie together, in its
    // first selectorCopied_ bytes.
    std::string selectorCopy_;
    size_t selectorCopied_ = 0;
    size_t blockStart_ = 0;
    std::vector<size_t> blockOffsets_;
    std::vector<size_t> selectorOffsets_;
    std::vector<size_t> droppedControls_;
    size_t blockEnd_ = 0;
};

}  // namespace rv12

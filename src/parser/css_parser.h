// CSS text to the rules of a style sheet. One CssParser holds the working
// state of the parses it runs; parsers share nothing, so each import owns one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cssom/style_sheet.h"
#include "parser/parse_observer.h"

namespace rv12 {

enum class ScannerState {
    ReadSelector,  // gathering selector text up to a "{"
    AtRule,        // the text holds an "@": up to a ";" or a "{"
    ReadBlock,     // gathering a declaration block up to a "}"
    RuleComplete,  // a block has just been closed
};

class CssParser {
public:
    CssParser() = default;
    CssParser(const CssParser&) = delete;
    CssParser& operator=(const CssParser&) = delete;

    // Null for none. Only diagnostic tools listen; the filter never does.
    void SetObserver(ParseObserver* observer) { observer_ = observer; }

    // 0 when the text was scanned to its end, usable rules or not; -1 for an
    // empty text, which leaves the sheet untouched.
    int Parse(const char* text, StyleSheet& sheet);
    int Parse(const char* text, size_t length, StyleSheet& sheet);

    // Copies the text (up to its zero, or length bytes) and starts at its
    // first byte; true when at least one byte was copied.
    bool LoadText(const char* text);
    bool LoadText(const char* text, size_t length);
    // The rule loop: pairs selector texts with blocks into rules of the sheet.
    void RunRules(StyleSheet& sheet);
    // One scanner step; false when the end of the text came before the step
    // finished what it was gathering.
    bool ScanRule();
    // Skips every comment that starts at the position; comments nest.
    void SkipComments();

    ScannerState State() const { return state_; }
    // What the last step gathered: selector, at-rule or block text.
    const std::string& TokenText() const { return token_; }
    size_t Position() const { return pos_; }

private:
    void ReportUnfinished(bool finished) const;

    std::string text_;
    size_t pos_ = 0;
    ScannerState state_ = ScannerState::ReadSelector;
    std::string token_;
    size_t tokenStart_ = 0;  // offset of the token's first byte
    size_t blockStart_ = 0;  // offset of the "{" of the last block

    ParseObserver* observer_ = nullptr;
    // Kept only with an observer: the offset of each block text byte, since
    // the block text loses control bytes and comments.
    std::vector<size_t> blockOffsets_;
};

}  // namespace rv12

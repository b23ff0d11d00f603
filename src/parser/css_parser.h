// CSS text to the rules of a style sheet. One CssParser holds the working
// state of the parses it runs; parsers share nothing, so each import owns one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cssom/style_sheet.h"
#include "parser/declaration_builder.h"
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
    // empty text, which leaves the sheet untouched. The text is read in place,
    // during the call only.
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
    // ScanRule without making the token: a selector or at-rule text that is
    // one stretch of the text (selectorInPlace_), and a closed block without
    // comments (blockInPlace_, control bytes and all), are left where they are.
    bool Step();
    // What the last step gathered, wherever it is.
    std::string_view Gathered() const {
        return selectorInPlace_ ? text_.substr(tokenStart_, selectorEnd_ - tokenStart_)
                                : std::string_view(token_);
    }
    // Makes the token of the last step, as ScanRule leaves it.
    void MakeToken();
    // The block loop of a block that holds a comment or is never closed.
    bool GatherBlock(size_t pos);
    void ReportUnfinished(bool finished) const;
    // Appends text_[from, to) to the token; with an observer it also notes
    // where each of those block bytes came from.
    void AppendBlockBytes(size_t from, size_t to);

    std::string loaded_;      // the copy LoadText makes
    std::string_view text_;   // what is scanned: the copy, or Parse's own text
    size_t pos_ = 0;
    ScannerState state_ = ScannerState::ReadSelector;
    std::string token_;
    size_t tokenStart_ = 0;  // offset of the token's first byte
    size_t blockStart_ = 0;  // offset of the "{" of the last block
    // The last block, when Step left it in the text: text_[inPlaceBegin_,
    // inPlaceEnd_) is the block text with its control bytes.
    bool blockInPlace_ = false;
    size_t inPlaceBegin_ = 0;
    size_t inPlaceEnd_ = 0;
    // The last selector or at-rule text, when it is text_[tokenStart_, selectorEnd_).
    bool selectorInPlace_ = false;
    size_t selectorEnd_ = 0;

    ParseObserver* observer_ = nullptr;
    // Kept only with an observer: the offset of each block text byte, since
    // the block text loses control bytes and comments.
    std::vector<size_t> blockOffsets_;
    // Reused from block to block.
    DeclarationReader declarations_;
};

}  // namespace rv12

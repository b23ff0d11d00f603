// The rule scanner's steps.
#include "parser/rule_scanner.h"

#include <algorithm>
#include <cstring>

#include "base/inlining.h"
#include "parser/byte_classes.h"
#include "parser/byte_search.h"
#include "parser/comments.h"

namespace rv12 {

// Inlined into GatherSelectorText, which keeps every run of a selector text.
RV12_ALWAYS_INLINE void RuleScanner::Keep(size_t from, size_t to) {
    const char* const text = text_.data();
    if (observer_ != nullptr)
        for (size_t i = from; i < to; ++i) selectorOffsets_.push_back(i);
    if (token_.text.empty()) {
        token_.text = std::string_view(text + from, to - from);
        token_.offset = from;
    } else if (!TokenIsCopied() && token_.text.data() + token_.text.size() == text + from) {
        token_.text = std::string_view(token_.text.data(), token_.text.size() + (to - from));
    } else {
        if (!TokenIsCopied()) {
            selectorCopied_ = 0;
            CopySelectorBytes(token_.text.data(), token_.text.size());
        }
        CopySelectorBytes(text + from, to - from);
        token_.text = std::string_view(selectorCopy_.data(), selectorCopied_);
    }
}

// A selector text's runs are short and many: each is written with one
// block of sixteen where the scanned text has that many bytes from it (the
// room has sixteen to spare; bytes past the run are written over or never
// read), not by a call.
RV12_ALWAYS_INLINE void RuleScanner::CopySelectorBytes(const char* from, size_t count) {
    if (selectorCopied_ + count + 16 > selectorCopy_.size())
        selectorCopy_.resize(std::max(2 * selectorCopy_.size(), selectorCopied_ + count + 64));
    char* const out = &selectorCopy_[selectorCopied_];
#if defined(__SSE2__)
    if (count <= 16 && size_t(text_.data() + text_.size() - from) >= 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    else
#endif
        std::memcpy(out, from, count);
    selectorCopied_ += count;
}

void RuleScanner::AppendBlockBytes(size_t from, size_t to) {
    copy_.append(text_.data() + from, to - from);
    if (observer_ != nullptr)
        for (size_t i = from; i < to; ++i) blockOffsets_.push_back(i);
}

// A step: whitespace passed over, then a block, or a selector or at-rule
// text. Each part keeps its position in a local, takes whole runs of bytes
// that need no decision at once and looks for comments only at a "/".
bool RuleScanner::Step() {
    token_ = ScannedText{};
    const size_t pos = SkipWhitespace(pos_);
    pos_ = pos;
    if (pos >= text_.size()) return false;
    if (state_ == ScannerState::ReadBlock) return StepBlock(pos);
    state_ = ScannerState::ReadSelector;
    return StepSelector(pos);
}

size_t RuleScanner::SkipWhitespace(size_t pos) const {
    const char* const text = text_.data();
    const size_t end = text_.size();
    while (pos < end && IsWhitespaceByte(text[pos])) ++pos;
    return pos;
}

bool RuleScanner::StepBlock(size_t pos) {
    // Most blocks hold no comment: then the first "}" closes them and their
    // bytes can be read where they are. One pass finds the "}" and every "/"
    // before it.
    const char* const text = text_.data();
    const char* const end = text + text_.size();
    const char* mark = text + pos;
    for (;;) {
        mark = FindFirst<BlockMarkBytes>(mark, end);
        if (mark == end) return GatherBlock(pos);
        if (*mark == '}') break;
        if (mark + 1 < end && mark[1] == '*') return GatherBlock(pos);
        ++mark;
    }
    const size_t close = static_cast<size_t>(mark - text);
    token_ = ScannedText{std::string_view(text + pos, close - pos), pos, true};
    blockEnd_ = close;
    pos_ = close + 1;
    state_ = ScannerState::RuleComplete;
    return true;
}

bool RuleScanner::StepSelector(size_t pos) {
    const char* const text = text_.data();
    const size_t end = text_.size();
    // A text that a ";" ends is dropped (unless it is an at-rule), and the
    // next text starts after it.
    for (;;) {
        pos = GatherSelectorText(pos);
        pos_ = pos;
        if (pos == end) return false;
        if (text[pos] == '{') {
            blockStart_ = pos;
            blockEnd_ = end;  // until its "}" is found
            pos_ = pos + 1;
            state_ = ScannerState::ReadBlock;
            return true;
        }
        pos_ = ++pos;  // past the ";"
        if (state_ == ScannerState::AtRule) return true;
        if (observer_ != nullptr && !token_.text.empty())
            observer_->OnSelectorTextDropped(token_.offset, token_.text);
    }
}

// Whitespace and control bytes are dropped; the kept bytes join the token.
size_t RuleScanner::GatherSelectorText(size_t pos) {
    const char* const text = text_.data();
    const size_t end = text_.size();
    token_ = ScannedText{};
    selectorOffsets_.clear();
    for (;;) {
        const size_t run =
            static_cast<size_t>(FindFirst<SelectorStopBytes>(text + pos, text + end) - text);
        if (run > pos) {
            Keep(pos, run);
            pos = run;
        }
        if (pos == end) return pos;
        const char c = text[pos];
        if (c == '{' || c == ';') return pos;
        if (c == '/') {
            const size_t after = SkipComments(pos);
            if (after != pos) {
                pos = after;
                continue;
            }
        }
        if (c == '@') state_ = ScannerState::AtRule;
        if (c == '/' || c == '@') Keep(pos, pos + 1);
        ++pos;
    }
}

bool RuleScanner::GatherBlock(size_t pos) {
    const char* const text = text_.data();
    const size_t end = text_.size();
    copy_.clear();
    blockOffsets_.clear();
    droppedControls_.clear();
    token_.offset = pos;
    for (;;) {
        // Bytes kept as they are, up to a "/", a "}" or a control byte.
        const size_t run = static_cast<size_t>(FindFirst<BlockStopBytes>(text + pos, text + end) - text);
        if (run > pos) {
            AppendBlockBytes(pos, run);
            pos = run;
        }
        if (pos == end || text[pos] == '}') break;
        if (text[pos] == '/') {
            const size_t after = SkipComments(pos);
            if (after != pos) {
                pos = after;
                continue;
            }
            AppendBlockBytes(pos, pos + 1);  // a "/" that opens no comment
        } else if (observer_ != nullptr) {
            droppedControls_.push_back(pos);
        }
        ++pos;  // a control byte is dropped
    }
    token_.text = copy_;
    pos_ = pos;
    blockEnd_ = pos;
    if (pos == end) return false;
    pos_ = pos + 1;
    state_ = ScannerState::RuleComplete;
    return true;
}

size_t RuleScanner::SkipComments(size_t pos) const {
    const size_t end = text_.size();
    while (pos + 1 < end && text_[pos] == '/' && text_[pos + 1] == '*') {
        const size_t after = CommentEnd(text_, pos);
        if (after == std::string_view::npos) {
            if (observer_ != nullptr) observer_->OnUnclosedComment(pos);
            return end;
        }
        pos = after;
    }
    return pos;
}

}  // namespace rv12

// The rule scanner's steps.
#include "parser/rule_scanner.h"

#include "parser/byte_classes.h"
#include "parser/byte_search.h"
#include "parser/comments.h"

namespace rv12 {

void RuleScanner::Keep(size_t from, size_t to) {
    const char* const text = text_.data();
    if (token_.text.empty()) {
        token_.text = std::string_view(text + from, to - from);
        token_.offset = from;
    } else if (!TokenIsCopied() && token_.text.data() + token_.text.size() == text + from) {
        token_.text = std::string_view(token_.text.data(), token_.text.size() + (to - from));
    } else {
        if (!TokenIsCopied()) copy_.assign(token_.text.data(), token_.text.size());
        copy_.append(text + from, to - from);
        token_.text = copy_;
    }
}

void RuleScanner::AppendBlockBytes(size_t from, size_t to) {
    copy_.append(text_.data() + from, to - from);
    if (observer_ != nullptr)
        for (size_t i = from; i < to; ++i) blockOffsets_.push_back(i);
}

// The scanner keeps its position in a local and takes whole runs of bytes
// that need no decision at once; comments are looked for only at a "/".
bool RuleScanner::Step() {
    const char* const text = text_.data();
    const size_t end = text_.size();
    size_t pos = pos_;
    token_ = ScannedText{};
    while (pos < end && IsWhitespaceByte(text[pos])) ++pos;
    pos_ = pos;
    if (pos >= end) return false;

    if (state_ == ScannerState::RuleComplete || state_ == ScannerState::AtRule) state_ = ScannerState::ReadSelector;

    if (state_ == ScannerState::ReadBlock) {
        // Most blocks hold no comment: then the first "}" closes them and
        // their bytes can be read where they are. One pass finds the "}" and
        // every "/" before it.
        const char* mark = text + pos;
        for (;;) {
            mark = FindFirst<BlockMarkBytes>(mark, text + end);
            if (mark == text + end) return GatherBlock(pos);
            if (*mark == '}') break;
            if (mark + 1 < text + end && mark[1] == '*') return GatherBlock(pos);
            ++mark;
        }
        const size_t close = static_cast<size_t>(mark - text);
        token_ = ScannedText{std::string_view(text + pos, close - pos), pos, true};
        pos_ = close + 1;
        state_ = ScannerState::RuleComplete;
        return true;
    }

    // ReadSelector or AtRule: whitespace and control bytes are dropped; the
    // kept bytes join the token.
    for (;;) {
        token_ = ScannedText{};
        for (;;) {
            const size_t run = static_cast<size_t>(FindFirst<SelectorStopBytes>(text + pos, text + end) - text);
            if (run > pos) {
                Keep(pos, run);
                pos = run;
            }
            if (pos == end) break;
            const char c = text[pos];
            if (c == '{' || c == ';') break;
            if (c == '/') {
                pos_ = pos;
                SkipComments();
                if (pos_ != pos) {
                    pos = pos_;
                    continue;
                }
            }
            if (c == '@') state_ = ScannerState::AtRule;
            if (c == '/' || c == '@') Keep(pos, pos + 1);
            ++pos;
        }
        pos_ = pos;
        if (pos == end) return false;
        if (text[pos] == '{') {
            blockStart_ = pos;
            pos_ = pos + 1;
            state_ = ScannerState::ReadBlock;
            return true;
        }
        // ";"
        pos_ = ++pos;
        if (state_ == ScannerState::AtRule) return true;
        if (observer_ != nullptr && !token_.text.empty())
            observer_->OnSelectorTextDropped(token_.offset, token_.text);
    }
}

bool RuleScanner::GatherBlock(size_t pos) {
    const char* const text = text_.data();
    const size_t end = text_.size();
    copy_.clear();
    blockOffsets_.clear();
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
            pos_ = pos;
            SkipComments();
            if (pos_ != pos) {
                pos = pos_;
                continue;
            }
            AppendBlockBytes(pos, pos + 1);  // a "/" that opens no comment
        }
        ++pos;  // a control byte is dropped
    }
    token_.text = copy_;
    pos_ = pos;
    if (pos == end) return false;
    pos_ = pos + 1;
    state_ = ScannerState::RuleComplete;
    return true;
}

void RuleScanner::SkipComments() {
    const size_t end = text_.size();
    size_t pos = pos_;
    while (pos + 1 < end && text_[pos] == '/' && text_[pos + 1] == '*') {
        const size_t after = CommentEnd(text_, pos);
        if (after == std::string_view::npos) {
            pos_ = end;
            if (observer_ != nullptr) observer_->OnUnclosedComment(pos);
            return;
        }
        pos = after;
    }
    pos_ = pos;
}

}  // namespace rv12

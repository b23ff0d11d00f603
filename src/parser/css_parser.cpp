#include "parser/css_parser.h"

#include <cstring>

#include "cssom/list_guard.h"
#include "cssom/object_factory.h"
#include "parser/byte_classes.h"
#include "parser/declaration_builder.h"
#include "parser/selector_builder.h"

namespace rv12 {

namespace {

// Puts the scanner back on its own copy when Parse returns or throws, so that
// no view of the caller's text outlives the call.
class InPlaceText {
public:
    InPlaceText(std::string_view& text, const std::string& loaded) : text_(text), loaded_(loaded) {}
    ~InPlaceText() { text_ = loaded_; }
    InPlaceText(const InPlaceText&) = delete;
    InPlaceText& operator=(const InPlaceText&) = delete;

private:
    std::string_view& text_;
    const std::string& loaded_;
};

}  // namespace

int CssParser::Parse(const char* text, StyleSheet& sheet) {
    return Parse(text, text != nullptr ? std::strlen(text) : 0, sheet);
}

int CssParser::Parse(const char* text, size_t length, StyleSheet& sheet) {
    if (text == nullptr || length == 0) {
        LoadText(text, length);
        return -1;
    }
    // As LoadText, without the copy.
    loaded_.clear();
    text_ = std::string_view(text, length);
    pos_ = 0;
    state_ = ScannerState::ReadSelector;
    token_.clear();
    const InPlaceText restore(text_, loaded_);
    RunRules(sheet);
    return 0;
}

bool CssParser::LoadText(const char* text) {
    return LoadText(text, text != nullptr ? std::strlen(text) : 0);
}

bool CssParser::LoadText(const char* text, size_t length) {
    if (text != nullptr)
        loaded_.assign(text, length);
    else
        loaded_.clear();
    text_ = loaded_;
    pos_ = 0;
    state_ = ScannerState::ReadSelector;
    token_.clear();
    return !text_.empty();
}

void CssParser::RunRules(StyleSheet& sheet) {
    state_ = ScannerState::ReadSelector;
    ListGuard<SelectorList> selectors;
    bool finished = true;

    while (pos_ < text_.size()) {
        if (!Step()) {
            finished = false;
            break;
        }
        if (state_ == ScannerState::AtRule) {
            if (observer_ != nullptr) observer_->OnAtRuleDropped(tokenStart_, Gathered());
            state_ = ScannerState::ReadSelector;
        } else if (state_ == ScannerState::ReadBlock) {
            if (observer_ != nullptr && Gathered().find('@') != std::string_view::npos)
                observer_->OnAtRuleReadAsRule(tokenStart_, Gathered());
            selectors.Reset(BuildSelectors(Gathered()));
        } else if (state_ == ScannerState::RuleComplete) {
            ListGuard<DeclarationList> declarations(
                blockInPlace_
                    ? declarations_.ReadInPlace(
                          text_.substr(inPlaceBegin_, inPlaceEnd_ - inPlaceBegin_), inPlaceBegin_,
                          observer_)
                    : declarations_.Read(token_, observer_,
                                         observer_ != nullptr ? &blockOffsets_ : nullptr));
            if (selectors.Get() != nullptr && declarations.Get() != nullptr) {
                // The factory owns both lists from the call on, the sheet the rule.
                sheet.AddRule(ObjectFactory::Instance().CreateRule(selectors.Release(),
                                                                   declarations.Release()));
            } else if (observer_ != nullptr) {
                if (selectors.Get() == nullptr)
                    observer_->OnBlockWithoutSelector(blockStart_);
                else
                    observer_->OnEmptyBlock(blockStart_);
            }
            selectors.Reset(nullptr);
            state_ = ScannerState::ReadSelector;
        }
    }
    // A selector list whose block never closed is deleted by its guard.
    MakeToken();
    if (observer_ != nullptr) ReportUnfinished(finished);
}

void CssParser::ReportUnfinished(bool finished) const {
    switch (state_) {
        case ScannerState::ReadBlock: observer_->OnUnclosedBlock(blockStart_); break;
        case ScannerState::AtRule:
            if (!finished) observer_->OnAtRuleDropped(tokenStart_, token_);
            break;
        case ScannerState::ReadSelector:
            if (!finished && !token_.empty())
                observer_->OnSelectorWithoutBlock(tokenStart_, token_);
            break;
        case ScannerState::RuleComplete: break;
    }
}

void CssParser::AppendBlockBytes(size_t from, size_t to) {
    token_.append(text_.data() + from, to - from);
    if (observer_ != nullptr)
        for (size_t i = from; i < to; ++i) blockOffsets_.push_back(i);
}

bool CssParser::ScanRule() {
    const bool finished = Step();
    MakeToken();
    return finished;
}

void CssParser::MakeToken() {
    if (selectorInPlace_) {
        selectorInPlace_ = false;
        token_.assign(text_.data() + tokenStart_, selectorEnd_ - tokenStart_);
    }
    if (blockInPlace_) {
        // The block text proper: its bytes less the control bytes.
        blockInPlace_ = false;
        for (size_t i = inPlaceBegin_; i < inPlaceEnd_; ++i)
            if (!IsControlByte(text_[i])) token_ += text_[i];
    }
}

// The scanner keeps its position in a local and takes whole runs of bytes
// that need no decision at once; comments are looked for only at a "/".
bool CssParser::Step() {
    const char* const text = text_.data();
    const size_t end = text_.size();
    size_t pos = pos_;
    token_.clear();
    blockInPlace_ = false;
    selectorInPlace_ = false;
    while (pos < end && IsWhitespaceByte(text[pos])) ++pos;
    pos_ = pos;
    if (pos >= end) return false;

    if (state_ == ScannerState::RuleComplete) state_ = ScannerState::ReadSelector;

    if (state_ == ScannerState::ReadBlock) {
        // Most blocks hold no comment: then the first "}" closes them and
        // their bytes can be read where they are.
        const void* found = std::memchr(text + pos, '}', end - pos);
        if (found == nullptr) return GatherBlock(pos);
        const size_t close = static_cast<size_t>(static_cast<const char*>(found) - text);
        for (size_t i = pos; i < close; ++i) {
            const void* slash = std::memchr(text + i, '/', close - i);
            if (slash == nullptr) break;
            i = static_cast<size_t>(static_cast<const char*>(slash) - text);
            if (i + 1 < end && text[i + 1] == '*') return GatherBlock(pos);
        }
        blockInPlace_ = true;
        inPlaceBegin_ = pos;
        inPlaceEnd_ = close;
        pos_ = close + 1;
        state_ = ScannerState::RuleComplete;
        return true;
    }

    // ReadSelector or AtRule: whitespace and control bytes are dropped. The
    // kept bytes join the token; while they all follow one another it stays
    // a view of the text.
    const auto keep = [this, text](size_t from, size_t to) {
        if (selectorInPlace_ && from == selectorEnd_) {
            selectorEnd_ = to;
        } else if (!selectorInPlace_ && token_.empty()) {
            selectorInPlace_ = true;
            tokenStart_ = from;
            selectorEnd_ = to;
        } else {
            if (selectorInPlace_) {
                selectorInPlace_ = false;
                token_.assign(text + tokenStart_, selectorEnd_ - tokenStart_);
            }
            token_.append(text + from, to - from);
        }
    };
    for (;;) {
        token_.clear();
        selectorInPlace_ = false;
        for (;;) {
            size_t run = pos;
            while (run < end && !IsSelectorStop(text[run])) ++run;
            if (run > pos) {
                keep(pos, run);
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
            if (c == '/' || c == '@') keep(pos, pos + 1);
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
        if (observer_ != nullptr && !Gathered().empty())
            observer_->OnSelectorTextDropped(tokenStart_, Gathered());
    }
}

bool CssParser::GatherBlock(size_t pos) {
    const char* const text = text_.data();
    const size_t end = text_.size();
    blockOffsets_.clear();
    for (;;) {
        // Bytes kept as they are, up to a "/", a "}" or a control byte.
        size_t run = pos;
        while (run < end && !IsBlockStop(text[run])) ++run;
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
    pos_ = pos;
    if (pos == end) return false;
    pos_ = pos + 1;
    state_ = ScannerState::RuleComplete;
    return true;
}

void CssParser::SkipComments() {
    const char* const text = text_.data();
    const size_t end = text_.size();
    size_t pos = pos_;
    const auto at = [text, end](size_t i, char first, char second) {
        return i + 1 < end && text[i] == first && text[i + 1] == second;
    };
    while (at(pos, '/', '*')) {
        const size_t start = pos;
        pos += 2;
        size_t depth = 0;
        for (;;) {
            // Only a "/" or a "*" can start either mark.
            while (pos < end && text[pos] != '/' && text[pos] != '*') ++pos;
            if (pos >= end) {
                pos_ = pos;
                if (observer_ != nullptr) observer_->OnUnclosedComment(start);
                return;
            }
            if (at(pos, '/', '*')) {
                ++depth;
                pos += 2;
            } else if (at(pos, '*', '/')) {
                pos += 2;
                if (depth == 0) break;
                --depth;
            } else {
                ++pos;
            }
        }
    }
    pos_ = pos;
}

}  // namespace rv12

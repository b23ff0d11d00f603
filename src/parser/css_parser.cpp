#include "parser/css_parser.h"

#include <cstring>

#include "cssom/object_factory.h"
#include "parser/byte_classes.h"
#include "parser/declaration_builder.h"
#include "parser/list_guard.h"
#include "parser/selector_builder.h"

namespace rv12 {

int CssParser::Parse(const char* text, StyleSheet& sheet) {
    return Parse(text, text != nullptr ? std::strlen(text) : 0, sheet);
}

int CssParser::Parse(const char* text, size_t length, StyleSheet& sheet) {
    if (!LoadText(text, length)) return -1;
    RunRules(sheet);
    return 0;
}

bool CssParser::LoadText(const char* text) {
    return LoadText(text, text != nullptr ? std::strlen(text) : 0);
}

bool CssParser::LoadText(const char* text, size_t length) {
    if (text != nullptr)
        text_.assign(text, length);
    else
        text_.clear();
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
        if (!ScanRule()) {
            finished = false;
            break;
        }
        if (state_ == ScannerState::AtRule) {
            if (observer_ != nullptr) observer_->OnAtRuleDropped(tokenStart_, token_);
            state_ = ScannerState::ReadSelector;
        } else if (state_ == ScannerState::ReadBlock) {
            if (observer_ != nullptr && token_.find('@') != std::string::npos)
                observer_->OnAtRuleReadAsRule(tokenStart_, token_);
            selectors.Reset(BuildSelectors(token_));
        } else if (state_ == ScannerState::RuleComplete) {
            ListGuard<DeclarationList> declarations(BuildDeclarations(
                token_, observer_, observer_ != nullptr ? &blockOffsets_ : nullptr));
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

bool CssParser::ScanRule() {
    const size_t end = text_.size();
    token_.clear();
    while (pos_ < end && IsWhitespaceByte(text_[pos_])) ++pos_;
    if (pos_ == end) return false;

    if (state_ == ScannerState::RuleComplete) state_ = ScannerState::ReadSelector;

    if (state_ == ScannerState::ReadBlock) {
        blockOffsets_.clear();
        for (;;) {
            SkipComments();
            if (pos_ == end || text_[pos_] == '}') break;
            const char c = text_[pos_];
            if (!IsControlByte(c)) {
                if (observer_ != nullptr) blockOffsets_.push_back(pos_);
                token_ += c;
            }
            ++pos_;
        }
        if (pos_ == end) return false;
        ++pos_;
        state_ = ScannerState::RuleComplete;
        return true;
    }

    // ReadSelector or AtRule.
    for (;;) {
        token_.clear();
        for (;;) {
            SkipComments();
            if (pos_ == end) break;
            const char c = text_[pos_];
            if (c == '{' || c == ';') break;
            if (c == '@') state_ = ScannerState::AtRule;
            if (!IsWhitespaceByte(c) && !IsControlByte(c)) {
                if (token_.empty()) tokenStart_ = pos_;
                token_ += c;
            }
            ++pos_;
        }
        if (pos_ == end) return false;
        if (text_[pos_] == '{') {
            blockStart_ = pos_++;
            state_ = ScannerState::ReadBlock;
            return true;
        }
        // ";"
        ++pos_;
        if (state_ == ScannerState::AtRule) return true;
        if (observer_ != nullptr && !token_.empty())
            observer_->OnSelectorTextDropped(tokenStart_, token_);
    }
}

void CssParser::SkipComments() {
    const size_t end = text_.size();
    const auto at = [this, end](size_t i, char first, char second) {
        return i + 1 < end && text_[i] == first && text_[i + 1] == second;
    };
    while (at(pos_, '/', '*')) {
        const size_t start = pos_;
        pos_ += 2;
        size_t depth = 0;
        for (;;) {
            if (pos_ >= end) {
                if (observer_ != nullptr) observer_->OnUnclosedComment(start);
                return;
            }
            if (at(pos_, '/', '*')) {
                ++depth;
                pos_ += 2;
            } else if (at(pos_, '*', '/')) {
                pos_ += 2;
                if (depth == 0) break;
                --depth;
            } else {
                ++pos_;
            }
        }
    }
}

}  // namespace rv12

#include "prepare/value_tokens.h"

#include <algorithm>
#include <charconv>

#include "base/decimal_number.h"

namespace rv12::prepare {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// Letters, "_", bytes of multi-byte characters and escapes start a name.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameByte(char c) { return IsNameStart(c) || IsDigit(c) || c == '-'; }

class Scanner {
public:
    Scanner(std::string_view text, std::vector<Token>& tokens) : text_(text), tokens_(tokens) {
        tokens_.clear();
        // Most values are a few tokens: one allocation rather than a growth in steps.
        tokens_.reserve(std::min<size_t>(text.size(), 16));
    }

    void Run() {
        // The indexes of the Function and Open tokens not yet closed; the
        // room serves every value of the thread.
        thread_local std::vector<size_t> open;
        open.clear();
        while (at_ < text_.size()) {
            const size_t begin = at_;
            Token token = Next();
            token.text = text_.substr(begin, at_ - begin);
            if (token.kind == TokenKind::Function || token.kind == TokenKind::Open) {
                open.push_back(tokens_.size());
            } else if (token.kind == TokenKind::Close && !open.empty()) {
                tokens_[open.back()].close = tokens_.size();
                open.pop_back();
            }
            tokens_.push_back(token);
        }
        for (size_t index : open) tokens_[index].close = tokens_.size();
    }

private:
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    bool StartsName(size_t i) const {
        if (IsNameStart(At(i)) || (At(i) == '\\' && i + 1 < text_.size())) return true;
        if (At(i) != '-') return false;
        return IsNameStart(At(i + 1)) || At(i + 1) == '-' || (At(i + 1) == '\\' && i + 2 < text_.size());
    }
    bool StartsNumber(size_t i) const {
        size_t j = i;
        if (At(j) == '+' || At(j) == '-') ++j;
        return IsDigit(At(j)) || (At(j) == '.' && IsDigit(At(j + 1)));
    }
    // Past a name, escapes included; returns where it ends.
    size_t SkipName(size_t i) const {
        while (i < text_.size()) {
            if (text_[i] == '\\' && i + 1 < text_.size()) {
                i += 2;
            } else if (IsNameByte(text_[i])) {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }

    Token Make(TokenKind kind) {
        Token token{};
        token.kind = kind;
        return token;
    }

    Token Next() {
        const char c = text_[at_];
        if (IsSpace(c) || (c == '/' && At(at_ + 1) == '*')) return Space();
        if (StartsNumber(at_)) return Number();
        if (StartsName(at_)) return Name();
        switch (c) {
            case '"':
            case '\'': return String(c);
            case '#': {
                Token token = Make(TokenKind::Hash);
                const size_t end = SkipName(at_ + 1);
                token.number = text_.substr(at_ + 1, end - at_ - 1);
                at_ = end == at_ + 1 ? at_ + 1 : end;
                if (token.number.empty()) token.kind = TokenKind::Delim;
                return token;
            }
            case ',': ++at_; return Make(TokenKind::Comma);
            case '/': ++at_; return Make(TokenKind::Slash);
            case '(':
            case '[': ++at_; return Make(TokenKind::Open);
            case ')':
            case ']': ++at_; return Make(TokenKind::Close);
            default: ++at_; return Make(TokenKind::Delim);
        }
    }

    Token Space() {
        while (at_ < text_.size()) {
            if (IsSpace(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '/' && At(at_ + 1) == '*') {
                const size_t end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else {
                break;
            }
        }
        return Make(TokenKind::Space);
    }

    Token Number() {
        const size_t begin = at_;
        if (text_[at_] == '+' || text_[at_] == '-') ++at_;
        while (IsDigit(At(at_))) ++at_;
        if (At(at_) == '.' && IsDigit(At(at_ + 1))) {
            ++at_;
            while (IsDigit(At(at_))) ++at_;
        }
        // An exponent only where digits follow it: "1em" is one em.
        if ((At(at_) == 'e' || At(at_) == 'E')) {
            size_t j = at_ + 1;
            if (At(j) == '+' || At(j) == '-') ++j;
            if (IsDigit(At(j))) {
                at_ = j;
                while (IsDigit(At(at_))) ++at_;
            }
        }
        Token token = Make(TokenKind::Number);
        token.number = text_.substr(begin, at_ - begin);
        if (At(at_) == '%') {
            token.kind = TokenKind::Percent;
            token.unit = text_.substr(at_, 1);
            ++at_;
        } else if (StartsName(at_)) {
            const size_t end = SkipName(at_);
            token.kind = TokenKind::Dimension;
            token.unit = text_.substr(at_, end - at_);
            at_ = end;
        }
        return token;
    }

    Token Name() {
        const size_t end = SkipName(at_);
        Token token = Make(TokenKind::Ident);
        if (At(end) == '(') {
            token.kind = TokenKind::Function;
            token.number = text_.substr(at_, end - at_);
            at_ = end + 1;
        } else {
            at_ = end;
        }
        return token;
    }

    Token String(char quote) {
        ++at_;
        while (at_ < text_.size() && text_[at_] != quote)
            at_ += text_[at_] == '\\' && at_ + 1 < text_.size() ? 2 : 1;
        if (at_ < text_.size()) ++at_;
        return Make(TokenKind::String);
    }

    std::string_view text_;
    size_t at_ = 0;
    std::vector<Token>& tokens_;
};

}  // namespace

void Tokenize(std::string_view value, std::vector<Token>& tokens) { Scanner(value, tokens).Run(); }

std::vector<Token> Tokenize(std::string_view value) {
    std::vector<Token> tokens;
    Tokenize(value, tokens);
    return tokens;
}

double NumberOf(const Token& token) {
    std::string_view text = token.number;
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double number = 0;
    // from_chars reads no "+" and no leading ".": "-.5" is read as "-0.5".
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    char buffer[64] = {};
    size_t length = 0;
    if (!text.empty() && text[0] == '.') buffer[length++] = '0';
    for (char c : text) {
        if (length + 1 >= sizeof buffer) break;
        buffer[length++] = c;
    }
    // As from_chars reads it, in every build (base/decimal_number.h): out of
    // range, the number stays 0.
    ReadDecimal(buffer, buffer + length, number);
    return negative ? -number : number;
}

}  // namespace rv12::prepare

#include "prepare/sheet_outline.h"

#include <string>

#include "base/ascii.h"
#include "prepare/lower_text.h"

namespace rv12::prepare {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Deeper than this, blocks are read as text: the outline of a hostile text
// must not exhaust the stack.
constexpr int kMaxDepth = 32;

// The bytes the outline stops at: blocks, statements, strings, escapes,
// comments and brackets.
struct SpecialBytes {
    bool table[256] = {};
    constexpr SpecialBytes() {
        for (unsigned char c : {'{', '}', ';', ':', '"', '\'', '\\', '/', '(', ')', '[', ']'})
            table[c] = true;
    }
    constexpr bool operator[](unsigned char c) const { return table[c]; }
};
constexpr SpecialBytes kSpecial{};

class Outliner {
public:
    explicit Outliner(std::string_view text) : text_(text) {}

    std::vector<Statement> Statements(size_t end, int depth) {
        std::vector<Statement> list;
        while (true) {
            SkipBlanks(end);
            if (at_ >= end) break;
            if (text_[at_] == '}') {  // stray: stands between statements
                ++at_;
                continue;
            }
            list.push_back(ReadStatement(end, depth));
        }
        return list;
    }

private:
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    void SkipBlanks(size_t end) {
        while (at_ < end) {
            if (IsSpace(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '/' && At(at_ + 1) == '*') {
                SkipComment(end);
            } else if (text_.compare(at_, 4, "<!--") == 0) {
                at_ += 4;
            } else if (text_.compare(at_, 3, "-->") == 0) {
                at_ += 3;
            } else {
                break;
            }
        }
    }
    void SkipComment(size_t end) {
        const size_t close = text_.find("*/", at_ + 2);
        at_ = close == std::string_view::npos || close + 2 > end ? end : close + 2;
    }
    void SkipString(size_t end) {
        const char quote = text_[at_++];
        while (at_ < end && text_[at_] != quote) {
            if (text_[at_] == '\\' && at_ + 1 < end) {
                at_ += 2;
            } else if (text_[at_] == '\n') {
                return;  // an unclosed string ends at the line's end
            } else {
                ++at_;
            }
        }
        if (at_ < end) ++at_;
    }
    // Past ordinary bytes, up to the next one the outline looks at.
    void SkipOrdinary(size_t end) {
        while (at_ < end && !kSpecial[static_cast<unsigned char>(text_[at_])]) ++at_;
    }

    // One byte of ordinary text, a string, an escape or a comment; "(" and
    // "[" count in depth.
    void SkipPiece(size_t end, int& brackets) {
        // A run of ordinary bytes at once: most of a sheet is.
        if (!kSpecial[static_cast<unsigned char>(text_[at_])]) {
            while (at_ < end && !kSpecial[static_cast<unsigned char>(text_[at_])]) ++at_;
            return;
        }
        const char c = text_[at_];
        if (c == '"' || c == '\'') return SkipString(end);
        if (c == '\\' && at_ + 1 < end) {
            at_ += 2;
            return;
        }
        if (c == '/' && At(at_ + 1) == '*') return SkipComment(end);
        if (c == '(' || c == '[') ++brackets;
        if ((c == ')' || c == ']') && brackets > 0) --brackets;
        ++at_;
    }
    // Where the block that opens just before at_ ends: its "}" (at_ is left
    // past it) or end.
    size_t SkipBlock(size_t end, bool& closed) {
        int depth = 1, brackets = 0;
        while (at_ < end) {
            SkipOrdinary(end);
            if (at_ >= end) break;
            const char c = text_[at_];
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (--depth == 0) {
                    closed = true;
                    return at_++;
                }
            } else {
                SkipPiece(end, brackets);
                continue;
            }
            ++at_;
        }
        closed = false;
        return end;
    }

    Span Trimmed(size_t begin, size_t end) const {
        while (end > begin && IsSpace(text_[end - 1])) --end;
        return {begin, end};
    }

    Statement ReadStatement(size_t end, int depth) {
        Statement s;
        const size_t begin = at_;
        s.whole.begin = begin;
        if (text_[at_] == '@') {
            s.kind = Statement::Kind::AtRule;
            ++at_;
            while (at_ < end && (text_[at_] == '-' || text_[at_] == '_' || IsAlnum(text_[at_]))) ++at_;
            s.name = {begin + 1, at_};
        }
        // The prelude: up to a "{", or, for an at-rule, a ";".
        int brackets = 0;
        while (at_ < end) {
            SkipOrdinary(end);
            if (at_ >= end) break;
            const char c = text_[at_];
            if (brackets == 0 && (c == '{' || (c == ';' && s.kind == Statement::Kind::AtRule))) break;
            // A "}" ends a prelude that has no block: the text is broken.
            if (c == '}' && brackets == 0) break;
            SkipPiece(end, brackets);
        }
        s.prelude = Trimmed(begin, at_);
        if (at_ >= end || text_[at_] == '}') {
            s.whole.end = at_;
            return s;
        }
        if (text_[at_] == ';') {
            s.closed = true;
            s.whole.end = ++at_;
            return s;
        }
        // The block.
        s.hasBlock = true;
        s.body.begin = ++at_;
        if (s.kind == Statement::Kind::AtRule && HoldsRules(Lower(s.name.In(text_))) &&
            depth < kMaxDepth) {
            const size_t blockStart = at_;
            bool closed = false;
            const size_t blockEnd = SkipBlock(end, closed);
            at_ = blockStart;
            s.children = Statements(blockEnd, depth + 1);
            at_ = closed ? blockEnd + 1 : blockEnd;
            s.body.end = blockEnd;
            s.closed = closed;
        } else if (s.kind == Statement::Kind::Rule) {
            s.body.end = ReadDeclarations(end, s.closed, s.declarations);
        } else {
            s.body.end = SkipBlock(end, s.closed);
        }
        s.whole.end = at_;
        return s;
    }

    // The declarations of a block that begins at at_: pieces between
    // top-level ";", up to the "}" that closes the block (at_ is left past
    // it) or end; returns where the block's text ends. A nested block (a rule
    // inside a rule) ends the piece it stands in, which is then no declaration.
    size_t ReadDeclarations(size_t end, bool& closed, std::vector<Declaration>& list) {
        closed = false;
        list.reserve(8);
        while (true) {
            SkipBlanks(end);
            if (at_ >= end) return end;
            if (text_[at_] == '}') {
                closed = true;
                return at_++;
            }
            const size_t begin = at_;
            int brackets = 0;
            size_t colon = std::string_view::npos;
            bool nested = false;
            while (at_ < end) {
                SkipOrdinary(end);
                if (at_ >= end) break;
                const char c = text_[at_];
                if (c == '}' || (brackets == 0 && c == ';')) break;
                if (c == '{') {
                    bool inner = false;
                    ++at_;
                    SkipBlock(end, inner);
                    nested = true;
                    break;
                }
                if (c == ':' && colon == std::string_view::npos && brackets == 0) colon = at_;
                SkipPiece(end, brackets);
            }
            const bool semicolon = at_ < end && text_[at_] == ';' && !nested;
            const size_t pieceEnd = at_;
            if (semicolon) ++at_;
            if (nested || colon == std::string_view::npos) continue;
            Declaration d;
            d.whole = {begin, semicolon ? pieceEnd + 1 : Trimmed(begin, pieceEnd).end};
            d.hasSemicolon = semicolon;
            d.name = Trimmed(begin, colon);
            size_t valueBegin = colon + 1;
            while (valueBegin < pieceEnd && IsSpace(text_[valueBegin])) ++valueBegin;
            Span value = Trimmed(valueBegin, pieceEnd);
            d.value = FindImportant(value, d.important);
            list.push_back(d);
        }
    }

    // "!" blanks "important" at the value's end (letter case ignored).
    Span FindImportant(Span value, Span& important) const {
        std::string_view v = value.In(text_);
        constexpr std::string_view kWord = "important";
        if (v.size() < kWord.size() + 1 ||
            !EqualsIgnoringAsciiCase(v.substr(v.size() - kWord.size()), kWord))
            return value;
        size_t bang = value.end - kWord.size();
        while (bang > value.begin && IsSpace(text_[bang - 1])) --bang;
        if (bang == value.begin || text_[bang - 1] != '!') return value;
        --bang;
        important = {bang, value.end};
        return Trimmed(value.begin, bang);
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

bool HoldsRules(std::string_view lowerName) {
    return lowerName == "media" || lowerName == "supports" || lowerName == "layer" ||
           lowerName == "document" || lowerName == "-moz-document" || lowerName == "container" ||
           lowerName == "scope" || lowerName == "starting-style" || lowerName == "keyframes" ||
           lowerName == "-webkit-keyframes" || lowerName == "-moz-keyframes" ||
           lowerName == "-o-keyframes";
}

std::vector<Statement> OutlineSheet(std::string_view text) {
    Outliner outliner(text);
    return outliner.Statements(text.size(), 0);
}

}  // namespace rv12::prepare

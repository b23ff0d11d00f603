#include "prepare/media_query.h"

#include <string>
#include <vector>

#include "base/ascii.h"
#include "prepare/lower_text.h"
#include "prepare/value_tokens.h"

namespace rv12::prepare {
namespace {

class QueryReader {
public:
    QueryReader(const std::vector<Token>& tokens, Medium medium, const LengthBasis& view)
        : t_(tokens), medium_(medium), view_(view) {}

    // One query of tokens [at, end).
    bool Query(size_t at, size_t end) {
        bool negate = false, first = true;
        Skip(at, end);
        if (IsWord(at, end, "not")) {
            negate = true;
            ++at;
        } else if (IsWord(at, end, "only")) {
            ++at;
        }
        Skip(at, end);
        bool holds = true;
        if (at < end && t_[at].kind == TokenKind::Ident) {
            const std::string type = Lower(t_[at].text);
            holds = type == "all" || (type == "screen" && medium_ == Medium::Screen) ||
                    (type == "print" && medium_ == Medium::Print);
            ++at;
            first = false;
        }
        while (true) {
            Skip(at, end);
            if (at >= end) break;
            if (!first) {
                if (!IsWord(at, end, "and")) return false;
                ++at;
                Skip(at, end);
            }
            first = false;
            if (at >= end || t_[at].kind != TokenKind::Open || t_[at].text != "(") return false;
            const size_t close = t_[at].close;
            if (close >= end) return false;
            holds = Feature(at + 1, close) && holds;
            at = close + 1;
        }
        return negate ? !holds : holds;
    }

private:
    void Skip(size_t& at, size_t end) const {
        while (at < end && t_[at].kind == TokenKind::Space) ++at;
    }
    bool IsWord(size_t at, size_t end, std::string_view word) const {
        return at < end && t_[at].kind == TokenKind::Ident && EqualsIgnoringAsciiCase(t_[at].text, word);
    }

    // A length in pixels: a dimension, or 0.
    bool Pixels(const Token& t, double& px) const {
        if (t.kind == TokenKind::Number && NumberOf(t) == 0) {
            px = 0;
            return true;
        }
        LengthBasis basis = view_;
        basis.fontSize = basis.rootFontSize;  // em in a query is the initial font size
        const auto value = DimensionPixels(t, basis);
        if (!value) return false;
        px = *value;
        return true;
    }

    // "name: value", "name", or "name op value" inside parentheses.
    bool Feature(size_t at, size_t end) {
        std::vector<const Token*> parts;
        for (size_t i = at; i < end; ++i)
            if (t_[i].kind != TokenKind::Space) parts.push_back(&t_[i]);
        if (parts.empty() || parts[0]->kind != TokenKind::Ident) return false;
        const std::string name = Lower(parts[0]->text);
        if (parts.size() == 1)
            return name == "color" || name == "hover" || name == "any-hover" || name == "grid";
        // A range: "width >= 600px", "width < 40em".
        if (parts[1]->kind == TokenKind::Delim && parts[1]->text != ":") {
            std::string op(parts[1]->text);
            size_t valueAt = 2;
            if (parts.size() > 2 && parts[2]->kind == TokenKind::Delim && parts[2]->text == "=") {
                op += "=";
                valueAt = 3;
            }
            double px;
            if (parts.size() != valueAt + 1 || !Pixels(*parts[valueAt], px)) return false;
            const double size = Size(name);
            if (size < 0) return false;
            if (op == ">=") return size >= px;
            if (op == ">") return size > px;
            if (op == "<=") return size <= px;
            if (op == "<") return size < px;
            if (op == "=") return size == px;
            return false;
        }
        if (parts.size() != 3 || parts[1]->kind != TokenKind::Delim || parts[1]->text != ":") {
            // The tokenizer gives ":" as a Delim; anything else is unread.
            return false;
        }
        const Token& value = *parts[2];
        const std::string word = value.kind == TokenKind::Ident ? Lower(value.text) : "";
        if (name == "orientation")
            return word == (view_.viewportWidth >= view_.viewportHeight ? "landscape" : "portrait");
        if (name == "prefers-color-scheme") return word == "light";
        if (name == "prefers-reduced-motion") return word == "no-preference";
        if (name == "prefers-contrast") return word == "no-preference";
        if (name == "forced-colors" || name == "inverted-colors") return word == "none";
        if (name == "hover" || name == "any-hover") return word == "hover";
        if (name == "pointer" || name == "any-pointer") return word == "fine";
        std::string base = name;
        int compare = 0;  // 1 min-, -1 max-, 0 exact
        if (base.rfind("min-", 0) == 0) {
            compare = 1;
            base = base.substr(4);
        } else if (base.rfind("max-", 0) == 0) {
            compare = -1;
            base = base.substr(4);
        }
        const double size = Size(base);
        double px;
        if (size < 0 || !Pixels(value, px)) return false;
        return compare > 0 ? size >= px : compare < 0 ? size <= px : size == px;
    }

    double Size(const std::string& name) const {
        if (name == "width" || name == "device-width") return view_.viewportWidth;
        if (name == "height" || name == "device-height") return view_.viewportHeight;
        return -1;
    }

    const std::vector<Token>& t_;
    Medium medium_;
    const LengthBasis& view_;
};

}  // namespace

bool MediaApplies(std::string_view condition, Medium medium, const LengthBasis& view) {
    const std::vector<Token> tokens = Tokenize(condition);
    bool blank = true;
    for (const Token& t : tokens) blank = blank && t.kind == TokenKind::Space;
    if (blank) return true;  // "@media {": every medium
    QueryReader reader(tokens, medium, view);
    size_t begin = 0;
    int depth = 0;
    for (size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size()) {
            if (tokens[i].kind == TokenKind::Open || tokens[i].kind == TokenKind::Function) ++depth;
            if (tokens[i].kind == TokenKind::Close && depth > 0) --depth;
            if (tokens[i].kind != TokenKind::Comma || depth > 0) continue;
        }
        if (i > begin && reader.Query(begin, i)) return true;
        begin = i + 1;
    }
    return false;
}

}  // namespace rv12::prepare

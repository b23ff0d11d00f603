#include "prepare/css_lengths.h"

#include <algorithm>
#include <cmath>

#include "base/ascii.h"
#include "prepare/lower_text.h"

namespace rv12::prepare {
namespace {

// A term of a math expression: a length in pixels, or a plain number.
struct Term {
    double value;
    bool length;
};

// Deep nesting of parentheses gives up rather than exhausting the stack.
constexpr int kMaxNesting = 32;

class MathReader {
public:
    MathReader(const std::vector<Token>& tokens, const LengthBasis& basis)
        : tokens_(tokens), basis_(basis) {}

    // The function whose token is at index, its arguments up to its close.
    std::optional<Term> Function(size_t index, int depth) {
        const Token& fn = tokens_[index];
        if (depth > kMaxNesting || fn.close >= tokens_.size() + 1) return std::nullopt;
        const std::string name = Lower(fn.number);
        std::vector<Term> args;
        size_t at = index + 1;
        const size_t end = std::min(fn.close, tokens_.size());
        while (true) {
            std::optional<Term> arg = Sum(at, end, depth);
            if (!arg) return std::nullopt;
            args.push_back(*arg);
            SkipSpace(at, end);
            if (at < end && tokens_[at].kind == TokenKind::Comma) {
                ++at;
                continue;
            }
            if (at != end) return std::nullopt;
            break;
        }
        for (const Term& t : args)
            if (t.length != args[0].length) return std::nullopt;
        if (name == "calc") return args.size() == 1 ? std::optional<Term>(args[0]) : std::nullopt;
        if (name == "min" || name == "max") {
            Term result = args[0];
            for (const Term& t : args)
                result.value =
                    name == "min" ? std::min(result.value, t.value) : std::max(result.value, t.value);
            return result;
        }
        if (name == "clamp" && args.size() == 3)
            return Term{std::max(args[0].value, std::min(args[1].value, args[2].value)), args[0].length};
        return std::nullopt;
    }

private:
    void SkipSpace(size_t& at, size_t end) const {
        while (at < end && tokens_[at].kind == TokenKind::Space) ++at;
    }
    bool IsDelim(size_t at, size_t end, char c) const {
        return at < end && tokens_[at].kind == TokenKind::Delim && tokens_[at].text.size() == 1 &&
               tokens_[at].text[0] == c;
    }

    std::optional<Term> Sum(size_t& at, size_t end, int depth) {
        std::optional<Term> left = Product(at, end, depth);
        while (left) {
            SkipSpace(at, end);
            const bool plus = IsDelim(at, end, '+'), minus = IsDelim(at, end, '-');
            if (!plus && !minus) break;
            ++at;
            const std::optional<Term> right = Product(at, end, depth);
            if (!right || right->length != left->length) return std::nullopt;
            left->value += plus ? right->value : -right->value;
        }
        return left;
    }

    std::optional<Term> Product(size_t& at, size_t end, int depth) {
        std::optional<Term> left = Value(at, end, depth);
        while (left) {
            SkipSpace(at, end);
            const bool times = IsDelim(at, end, '*'),
                       divide = at < end && tokens_[at].kind == TokenKind::Slash;
            if (!times && !divide) break;
            ++at;
            const std::optional<Term> right = Value(at, end, depth);
            if (!right) return std::nullopt;
            if (times) {
                if (left->length && right->length) return std::nullopt;
                left = Term{left->value * right->value, left->length || right->length};
            } else {
                if (right->length || right->value == 0) return std::nullopt;
                left->value /= right->value;
            }
        }
        return left;
    }

    std::optional<Term> Value(size_t& at, size_t end, int depth) {
        SkipSpace(at, end);
        if (at >= end) return std::nullopt;
        const Token& t = tokens_[at];
        switch (t.kind) {
            case TokenKind::Number: ++at; return Term{NumberOf(t), false};
            case TokenKind::Dimension: {
                ++at;
                const std::optional<double> px = DimensionPixels(t, basis_);
                if (!px) return std::nullopt;
                return Term{*px, true};
            }
            case TokenKind::Open: {
                if (depth > kMaxNesting || t.text != "(") return std::nullopt;
                const size_t close = t.close;
                size_t inner = at + 1;
                std::optional<Term> value = Sum(inner, std::min(close, end), depth + 1);
                SkipSpace(inner, end);
                if (!value || inner != close || close >= end) return std::nullopt;
                at = close + 1;
                return value;
            }
            case TokenKind::Function: {
                if (!IsMathFunction(t) || t.close >= end) return std::nullopt;
                std::optional<Term> value = Function(at, depth + 1);
                at = t.close + 1;
                return value;
            }
            default: return std::nullopt;
        }
    }

    const std::vector<Token>& tokens_;
    const LengthBasis& basis_;
};

}  // namespace

std::optional<double> DimensionPixels(const Token& token, const LengthBasis& basis) {
    if (token.kind != TokenKind::Dimension) return std::nullopt;
    const std::string unit = Lower(token.unit);
    const double n = NumberOf(token);
    double px;
    if (unit == "px") {
        px = n;
    } else if (unit == "pt") {
        px = n * 96 / 72;
    } else if (unit == "pc") {
        px = n * 16;
    } else if (unit == "in") {
        px = n * 96;
    } else if (unit == "cm") {
        px = n * 96 / 2.54;
    } else if (unit == "mm") {
        px = n * 96 / 25.4;
    } else if (unit == "q") {
        px = n * 96 / 101.6;
    } else if (unit == "rem") {
        px = n * basis.rootFontSize;
    } else if (unit == "em") {
        px = n * basis.fontSize;
    } else if (unit == "ex" || unit == "ch") {
        px = n * basis.fontSize / 2;
    } else if (unit == "vw") {
        px = n * basis.viewportWidth / 100;
    } else if (unit == "vh") {
        px = n * basis.viewportHeight / 100;
    } else if (unit == "vmin") {
        px = n * std::min(basis.viewportWidth, basis.viewportHeight) / 100;
    } else if (unit == "vmax") {
        px = n * std::max(basis.viewportWidth, basis.viewportHeight) / 100;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(px)) return std::nullopt;
    return px;
}

bool IsMathFunction(const Token& token) {
    if (token.kind != TokenKind::Function) return false;
    const std::string name = Lower(token.number);
    return name == "calc" || name == "min" || name == "max" || name == "clamp" || name == "-webkit-calc";
}

std::optional<double> MathPixels(const std::vector<Token>& tokens, size_t index,
                                 const LengthBasis& basis) {
    if (index >= tokens.size() || !IsMathFunction(tokens[index])) return std::nullopt;
    MathReader reader(tokens, basis);
    const std::optional<Term> term = reader.Function(index, 0);
    if (!term || !term->length || !std::isfinite(term->value)) return std::nullopt;
    return term->value;
}

std::string PointsText(double pixels) {
    double points = pixels * 0.75;
    // Far beyond any page: kept finite and short.
    points = std::max(-1e6, std::min(1e6, points));
    // Thousandths as a whole number: no locale decides the decimal point.
    const long long thousandths = std::llround(points * 1000);
    const unsigned long long magnitude = thousandths < 0 ? 0ULL - thousandths : thousandths;
    std::string text = (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000);
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text + "pt";
}

std::optional<double> FontSizeKeywordPixels(std::string_view lowerWord) {
    struct Row {
        std::string_view word;
        double px;
    };
    static constexpr Row kRows[] = {{"xx-small", 9},  {"x-small", 10},  {"small", 13},
                                    {"medium", 16},   {"large", 18},    {"x-large", 24},
                                    {"xx-large", 32}, {"xxx-large", 48}};
    for (const Row& row : kRows)
        if (row.word == lowerWord) return row.px;
    return std::nullopt;
}

std::optional<double> BorderWidthKeywordPixels(std::string_view lowerWord) {
    if (lowerWord == "thin") return 1.0;
    if (lowerWord == "medium") return 3.0;
    if (lowerWord == "thick") return 5.0;
    return std::nullopt;
}

}  // namespace rv12::prepare

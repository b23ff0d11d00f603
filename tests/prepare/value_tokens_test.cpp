// The value tokenizer against a compact dump of its tokens, and the one
// promise every caller relies on: the tokens give the value back byte for byte.
#include "prepare/value_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace rv12::prepare {
namespace {

const char* KindText(TokenKind kind) {
    switch (kind) {
        case TokenKind::Space: return "_";
        case TokenKind::Number: return "num";
        case TokenKind::Dimension: return "dim";
        case TokenKind::Percent: return "pct";
        case TokenKind::Ident: return "id";
        case TokenKind::Function: return "fn";
        case TokenKind::Open: return "open";
        case TokenKind::Close: return "close";
        case TokenKind::String: return "str";
        case TokenKind::Hash: return "hash";
        case TokenKind::Comma: return ",";
        case TokenKind::Slash: return "/";
        case TokenKind::Delim: return "delim";
    }
    return "?";
}

// "dim(12|px) _ id(solid)": numbers with number and unit, functions and
// brackets with the index of the token that closes them.
std::string Dump(const std::vector<Token>& tokens) {
    std::string dump;
    for (const Token& t : tokens) {
        if (!dump.empty()) dump += ' ';
        dump += KindText(t.kind);
        switch (t.kind) {
            case TokenKind::Space:
            case TokenKind::Comma:
            case TokenKind::Slash: break;
            case TokenKind::Number:
            case TokenKind::Dimension:
            case TokenKind::Percent:
                dump += "(" + std::string(t.number) + (t.unit.empty() ? "" : "|" + std::string(t.unit)) +
                        ")";
                break;
            case TokenKind::Function:
                dump += "(" + std::string(t.number) + ">" + std::to_string(t.close) + ")";
                break;
            case TokenKind::Open:
                dump += "(" + std::string(t.text) + ">" + std::to_string(t.close) + ")";
                break;
            case TokenKind::Hash: dump += "(" + std::string(t.number) + ")"; break;
            default: dump += "(" + std::string(t.text) + ")"; break;
        }
    }
    return dump;
}

struct TokenCase {
    const char* value;
    const char* dump;
};

TEST(Tokenize, CutsValuesIntoTheirPieces) {
    static const TokenCase kCases[] = {
        {"", ""},
        {"12px", "dim(12|px)"},
        {"-1.5rem", "dim(-1.5|rem)"},
        {"+.5em", "dim(+.5|em)"},
        {"1e3px 1em", "dim(1e3|px) _ dim(1|em)"},  // an exponent only where digits follow
        {"50%", "pct(50|%)"},
        {"0", "num(0)"},
        {"1.", "num(1) delim(.)"},
        {"1px solid red", "dim(1|px) _ id(solid) _ id(red)"},
        {"-apple-system, \"Segoe UI\"", "id(-apple-system) , _ str(\"Segoe UI\")"},
        {"--bs-gap", "id(--bs-gap)"},
        {"var(--a, 1px)", "fn(var>5) id(--a) , _ dim(1|px) close())"},
        {"calc(1rem + (2px * 3))",
         "fn(calc>12) dim(1|rem) _ delim(+) _ open((>11) dim(2|px) _ delim(*) _ num(3) close()) "
         "close())"},
        {"rgb(0 0 0 / 50%)", "fn(rgb>10) num(0) _ num(0) _ num(0) _ / _ pct(50|%) close())"},
        {"#fff #A1b2C3d4", "hash(fff) _ hash(A1b2C3d4)"},
        {"# x", "delim(#) _ id(x)"},
        {"'a;b' 'open", "str('a;b') _ str('open)"},
        {"'a\\'b'", "str('a\\'b')"},
        {"a/**/b", "id(a) _ id(b)"},
        {"a /* open", "id(a) _"},
        {"[a]", "open([>2) id(a) close(])"},
        {"f(g(", "fn(f>2) fn(g>2)"},  // unclosed: closed by the end
        {")", "close())"},
        {"\\31 0px", "id(\\31) _ dim(0|px)"},
        {"!important", "delim(!) id(important)"},
        {"u+0025-00FF", "id(u) num(+0025) dim(-00|FF)"},
        {"\xC3\xA9t\xC3\xA9", "id(\xC3\xA9t\xC3\xA9)"},
        {"1px\\", "dim(1|px) delim(\\)"},
    };
    for (const TokenCase& c : kCases) {
        const std::vector<Token> tokens = Tokenize(c.value);
        EXPECT_EQ(Dump(tokens), c.dump) << "value: " << c.value;
        std::string back;
        for (const Token& t : tokens) back += t.text;
        EXPECT_EQ(back, c.value) << "value: " << c.value;
    }
}

TEST(Tokenize, ReadsNumbersWithoutTheLocale) {
    struct NumberCase {
        const char* value;
        double number;
    };
    static const NumberCase kCases[] = {
        {"12px", 12}, {"-1.5rem", -1.5}, {"+.5em", 0.5}, {"-.25", -0.25}, {"1e2%", 100}, {"007", 7},
    };
    for (const NumberCase& c : kCases) {
        const std::vector<Token> tokens = Tokenize(c.value);
        ASSERT_EQ(tokens.size(), 1u) << c.value;
        EXPECT_DOUBLE_EQ(NumberOf(tokens[0]), c.number) << c.value;
    }
}

}  // namespace
}  // namespace rv12::prepare

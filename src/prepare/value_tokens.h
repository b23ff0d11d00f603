// A CSS value cut into tokens: numbers with their units, percentages,
// functions and their nesting, strings, identifiers, hashes, commas and
// slashes. Every byte of the value belongs to exactly one token, so that the
// tokens laid end to end give the value back byte for byte.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rv12::prepare {

enum class TokenKind {
    Space,      // a run of whitespace and comments
    Number,     // 12, -1.5, .5e3: a number without unit
    Dimension,  // a number and its unit: 12px, 1.5rem
    Percent,    // 50%
    Ident,      // solid, -apple-system, --name
    Function,   // a name and its "(": rgb(, var(
    Open,       // "(" without a name, "["
    Close,      // ")" or "]"
    String,     // quoted, quotes included; an unclosed one runs to the end
    Hash,       // #fff, #a1
    Comma,
    Slash,
    Delim,  // any other byte: "+", "*", "!", ...
};

struct Token {
    TokenKind kind;
    std::string_view text;  // the bytes as written
    // Number, Dimension, Percent: the number's text and the unit's
    // ("px", "%"; empty for a Number). Function: its name without "(".
    // Hash: the text after "#". Others: empty.
    std::string_view number;
    std::string_view unit;
    // Function and Open: the index of the token that closes it, or the
    // count of tokens when nothing does.
    size_t close = 0;
};

// Never fails: bytes that fit nothing are Delim tokens.
std::vector<Token> Tokenize(std::string_view value);
// The same into tokens, cleared first, so that its room serves value after value.
void Tokenize(std::string_view value, std::vector<Token>& tokens);

// The number a Number, Dimension or Percent token holds.
double NumberOf(const Token& token);

}  // namespace rv12::prepare

// Shorthand properties broken into the longhands the import reads, and the
// font list and decoration values reduced to the part it uses.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/side.h"
#include "keywords/keywords.h"
#include "parser/declaration_sink.h"

namespace rv12 {

// Words of a cleaned value: one outer pair of quotes removed, cut at spaces.
// The words are views into the value.
std::vector<std::string_view> SplitWords(std::string_view value);
// The same into words, which is cleared first; returns it.
const std::vector<std::string_view>& SplitWords(std::string_view value,
                                                std::vector<std::string_view>& words);

// The box rule: one to four words given to the four longhands, which are
// listed by side. Other counts add nothing. accepted: every word is one the
// longhands take, as a test their check makes has found.
void ApplyBoxRule(DeclarationSink& sink, PropertyId shorthand, const PropertyId (&longhands)[kSideCount],
                  const std::string_view* words, size_t count, bool accepted = false);

// "margin", "padding", "border-width", "border-style", "border-color".
void ExpandBoxProperty(DeclarationSink& sink, PropertyId shorthand, std::string_view value);
void ExpandBorder(DeclarationSink& sink, std::string_view value);
void ExpandBorderSide(DeclarationSink& sink, Side side, std::string_view value);
void ExpandListStyle(DeclarationSink& sink, std::string_view value);
void ExpandBackground(DeclarationSink& sink, std::string_view value);
void ExpandTextDecoration(DeclarationSink& sink, std::string_view value);
void ExpandFontFamily(DeclarationSink& sink, std::string_view value);
void ExpandFont(DeclarationSink& sink, std::string_view value);

// What to do with a quote that no later quote closes.
enum class UnclosedQuote { TakeRest, TakeNothing };

struct FontFamilyName {
    std::string_view name;  // view into the value
    size_t end;             // index in the value just past the name's text and quotes
};

// The family name that the word value[wordBegin, wordEnd) stands for.
std::optional<FontFamilyName> ExtractFamily(std::string_view value, size_t wordBegin, size_t wordEnd,
                                            UnclosedQuote unclosed);

}  // namespace rv12

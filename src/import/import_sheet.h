// The import's one pipeline, from normalised text to a style block: the
// filter's import call runs it, and so do the tools that listen to it.
#pragma once

#include <string_view>

namespace rv12 {

class ImportObserver;
class ParseObserver;
class StyleBlockBuilder;
class StyleSheet;

// Listeners to the two steps; either may be null (the filter's call has none).
struct ImportObservers {
    ParseObserver* parse = nullptr;
    ImportObserver* conversion = nullptr;
};

// Parses text into sheet, whose selectors and values stay views of text (so
// text must outlive it), and converts the sheet's rules into a style block,
// held by builder (a builder of this sheet, not used before). Throws
// FilterError: GeneralFailure when the text is empty or holds no rule (sheet
// then holds what the parse made), and whatever the conversion fails with.
void ImportSheet(std::string_view text, StyleSheet& sheet, StyleBlockBuilder& builder,
                 const ImportObservers& observers);

}  // namespace rv12

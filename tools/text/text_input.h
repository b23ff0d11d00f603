// CSS files as users have them, turned into text the filter takes: ANSI as
// it stands, anything else as UTF-16 after a byte-order mark. The encoding
// is given, shown by a byte-order mark, or guessed from the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rv12css {

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// "ansi", "utf-8", "utf-16le", "utf-16be"; nothing for any other text.
std::optional<Encoding> EncodingNamed(const std::string& name);
const char* EncodingName(Encoding encoding);
// The names, for help texts: "ansi, utf-8, utf-16le or utf-16be".
std::string EncodingNames();

enum class EncodingSource {
    Given,          // --encoding
    ByteOrderMark,  // the text starts with one
    Ascii,          // nothing but ASCII: every encoding reads it alike
    Guessed,        // from the bytes: valid UTF-8, zero bytes of UTF-16, or neither (ANSI)
};

struct CssText {
    // What the filter is handed: ANSI bytes, or a UTF-16 byte-order mark and
    // the units, followed by enough zero bytes to end either (FilterText).
    std::vector<uint8_t> filterText;
    Encoding encoding = Encoding::Ansi;
    EncodingSource source = EncodingSource::Ascii;
    // --quiet: the guess is not said (GuessNote is empty).
    bool quiet = false;
};

// Throws ToolError for bytes that are not what was given (invalid UTF-8,
// the byte-order mark of another encoding).
CssText ReadCssText(const std::vector<uint8_t>& bytes, std::optional<Encoding> given);

// "UTF-8 (guessed from its bytes; --encoding chooses another)": how the text
// was read, for a report; empty unless it was guessed.
std::string GuessNote(const CssText& text);

// A JSON text as UTF-8: as it stands, or converted from UTF-16 after a
// byte-order mark. Throws ToolError for malformed UTF-16.
std::string JsonTextAsUtf8(const std::vector<uint8_t>& bytes);

}  // namespace rv12css

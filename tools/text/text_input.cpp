#include "text_input.h"

#include <algorithm>
#include <stdexcept>

#include "calls/input_files.h"
#include "calls/tool_error.h"
#include "document_builder.h"
#include "html_text.h"
#include "value_text.h"

namespace rv12css {
namespace {

struct Named {
    Encoding encoding;
    const char* name;
    const char* label;
};

constexpr Named kEncodings[] = {
    {Encoding::Ansi, "ansi", "ANSI"},
    {Encoding::Utf8, "utf-8", "UTF-8"},
    {Encoding::Utf16Le, "utf-16le", "UTF-16LE"},
    {Encoding::Utf16Be, "utf-16be", "UTF-16BE"},
};

const Named& Row(Encoding encoding) {
    for (const Named& row : kEncodings)
        if (row.encoding == encoding) return row;
    return kEncodings[0];
}

bool StartsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> mark) {
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

constexpr std::initializer_list<uint8_t> kUtf8Mark = {0xEF, 0xBB, 0xBF};
constexpr std::initializer_list<uint8_t> kLittleMark = {0xFF, 0xFE};
constexpr std::initializer_list<uint8_t> kBigMark = {0xFE, 0xFF};

// Where the first byte that is no part of well-formed UTF-8 stands, or the
// size when there is none: where the reader answers a malformed sequence
// (U+FFFD from a single byte; a well-formed U+FFFD takes three).
size_t FirstInvalidUtf8(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Utf8Reader reader(text);
    char32_t c;
    std::string_view taken;
    while (reader.Next(c, taken)) {
        if (c == 0xFFFD && taken.size() == 1) return size_t(taken.data() - text.data());
    }
    return bytes.size();
}

// "line 3, column 7" of a byte, columns in bytes.
std::string PlaceOf(const std::vector<uint8_t>& bytes, size_t at) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (bytes[i] == '\n') ++line, lineStart = i + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// Text without a byte-order mark whose zero bytes stand at every other
// position: UTF-16 of mostly ASCII characters. CSS text in a code page holds
// no zero bytes.
std::optional<Encoding> LooksLikeUtf16(const std::vector<uint8_t>& bytes) {
    const size_t units = std::min<size_t>(bytes.size(), 1 << 16) / 2;
    if (units < 2) return std::nullopt;
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < units; ++i) {
        evenZeros += bytes[2 * i] == 0;
        oddZeros += bytes[2 * i + 1] == 0;
    }
    if (oddZeros * 2 >= units && evenZeros * 8 <= oddZeros) return Encoding::Utf16Le;
    if (evenZeros * 2 >= units && oddZeros * 8 <= evenZeros) return Encoding::Utf16Be;
    return std::nullopt;
}

bool IsAscii(const std::vector<uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; });
}

std::vector<uint8_t> Utf16FromUtf8(const std::vector<uint8_t>& bytes, size_t skip) {
    const std::u16string units =
        rv12::support::Utf8ToUtf16(std::string(bytes.begin() + skip, bytes.end()));
    std::vector<uint8_t> text;
    text.reserve(2 * units.size() + 2);
    text.push_back(0xFF);
    text.push_back(0xFE);
    for (char16_t unit : units) {
        text.push_back(uint8_t(unit & 0xFF));
        text.push_back(uint8_t(unit >> 8));
    }
    return text;
}

// UTF-16 as the filter takes it: behind its own byte-order mark.
std::vector<uint8_t> MarkedUtf16(const std::vector<uint8_t>& bytes, Encoding encoding) {
    const auto& mark = encoding == Encoding::Utf16Le ? kLittleMark : kBigMark;
    const auto& other = encoding == Encoding::Utf16Le ? kBigMark : kLittleMark;
    if (StartsWith(bytes, mark)) return bytes;
    if (StartsWith(bytes, other))
        throw ToolError(
            std::string("the text starts with the byte-order mark of ") +
            Row(encoding == Encoding::Utf16Le ? Encoding::Utf16Be : Encoding::Utf16Le).label + ", not " +
            Row(encoding).label);
    std::vector<uint8_t> text(mark);
    text.insert(text.end(), bytes.begin(), bytes.end());
    return text;
}

}  // namespace

std::optional<Encoding> EncodingNamed(const std::string& name) {
    for (const Named& row : kEncodings)
        if (name == row.name) return row.encoding;
    return std::nullopt;
}

const char* EncodingName(Encoding encoding) { return Row(encoding).name; }

std::string EncodingNames() {
    std::string names;
    for (size_t i = 0; i < std::size(kEncodings); ++i) {
        if (i > 0) names += i + 1 == std::size(kEncodings) ? " or " : ", ";
        names += kEncodings[i].name;
    }
    return names;
}

CssText ReadCssText(const std::vector<uint8_t>& bytes, std::optional<Encoding> given) {
    CssText text;
    if (given) {
        text.encoding = *given;
        text.source = EncodingSource::Given;
    } else if (StartsWith(bytes, kLittleMark) || StartsWith(bytes, kBigMark)) {
        text.encoding = bytes[0] == 0xFF ? Encoding::Utf16Le : Encoding::Utf16Be;
        text.source = EncodingSource::ByteOrderMark;
    } else if (StartsWith(bytes, kUtf8Mark)) {
        text.encoding = Encoding::Utf8;
        text.source = EncodingSource::ByteOrderMark;
    } else if (const auto utf16 = LooksLikeUtf16(bytes)) {
        text.encoding = *utf16;
        text.source = EncodingSource::Guessed;
    } else if (IsAscii(bytes)) {
        text.encoding = Encoding::Ansi;
        text.source = EncodingSource::Ascii;
    } else {
        text.encoding = FirstInvalidUtf8(bytes) == bytes.size() ? Encoding::Utf8 : Encoding::Ansi;
        text.source = EncodingSource::Guessed;
    }

    switch (text.encoding) {
        case Encoding::Ansi:
            // The filter would take the text for UTF-16.
            if (StartsWith(bytes, kLittleMark) || StartsWith(bytes, kBigMark))
                throw ToolError(
                    "the text starts with a UTF-16 byte-order mark: the filter cannot read it as ANSI");
            text.filterText = bytes;
            break;
        case Encoding::Utf8: {
            const size_t bad = FirstInvalidUtf8(bytes);
            if (bad != bytes.size())
                throw ToolError("not valid UTF-8: byte " + HexText(bytes[bad], 2) + " at " +
                                PlaceOf(bytes, bad));
            text.filterText = Utf16FromUtf8(bytes, StartsWith(bytes, kUtf8Mark) ? kUtf8Mark.size() : 0);
            break;
        }
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: text.filterText = MarkedUtf16(bytes, text.encoding); break;
    }
    text.filterText = FilterText(std::move(text.filterText));
    return text;
}

std::string GuessNote(const CssText& text) {
    if (text.source != EncodingSource::Guessed || text.quiet) return std::string();
    std::string why = text.encoding == Encoding::Ansi   ? "not UTF-8"
                      : text.encoding == Encoding::Utf8 ? "valid UTF-8"
                                                        : "zero bytes of UTF-16, no byte-order mark";
    return std::string(Row(text.encoding).label) + " (guessed: " + why + "; --encoding chooses another)";
}

std::string JsonTextAsUtf8(const std::vector<uint8_t>& bytes) {
    const bool little = StartsWith(bytes, kLittleMark), big = StartsWith(bytes, kBigMark);
    if (!little && !big) return std::string(bytes.begin(), bytes.end());
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += char16_t(little ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1]);
    for (size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (low || (high && (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)))
            throw ToolError("UTF-16 text with an unpaired surrogate (unit " + std::to_string(i + 1) +
                            ")");
        if (high) ++i;
    }
    return rv12::support::Utf16ToUtf8(units);
}

}  // namespace rv12css

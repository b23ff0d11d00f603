// The shorthand handlers: box shorthands, borders, lists, backgrounds,
// decorations, font lists and fonts broken into the longhands the import reads.
#include "parser/shorthands.h"

#include <cstdint>
#include <string>

#include "base/quotes.h"
#include "parser/byte_classes.h"
#include "parser/value_tests.h"

namespace rv12 {

namespace {

// Longhands of each box shorthand, by side.
constexpr PropertyId kMargins[kSideCount] = {prop::MarginLeft, prop::MarginTop, prop::MarginRight,
                                             prop::MarginBottom};
// Indexed by Side, like the other tables here: left, top, right, bottom. The order must agree with
// the values of that enum, since ApplyBoxRule picks entries by step.side.
constexpr PropertyId kPaddings[kSideCount] = {prop::PaddingLeft, prop::PaddingTop, prop::PaddingRight,
                                              prop::PaddingBottom};
constexpr PropertyId kBorderWidths[kSideCount] = {prop::BorderLeftWidth, prop::BorderTopWidth,
                                                  prop::BorderRightWidth, prop::BorderBottomWidth};
constexpr PropertyId kBorderStyles[kSideCount] = {prop::BorderLeftStyle, prop::BorderTopStyle,
                                                  prop::BorderRightStyle, prop::BorderBottomStyle};
constexpr PropertyId kBorderColors[kSideCount] = {prop::BorderLeftColor, prop::BorderTopColor,
                                                  prop::BorderRightColor, prop::BorderBottomColor};

// The box rule: for n words (row n - 1), which side gets which word, in the
// order the declarations are added (CSS gives the words top, right,
// bottom, left).
struct BoxStep {
    Side side;
    // Zero-based position in the words given to ApplyBoxRule.
    size_t word;
};
// Three words "1px 2px 3px" use the third row: top gets 1px, right and left 2px, bottom 3px. Every
// row names each side once.
constexpr BoxStep kBoxRule[4][4] = {
    {{kTop, 0}, {kBottom, 0}, {kRight, 0}, {kLeft, 0}},
    {{kTop, 0}, {kBottom, 0}, {kRight, 1}, {kLeft, 1}},
    {{kTop, 0}, {kRight, 1}, {kLeft, 1}, {kBottom, 2}},
    {{kTop, 0}, {kRight, 1}, {kBottom, 2}, {kLeft, 3}},
};

// Font words end at a space; runs of spaces are passed over. Finds the word
// at or after pos; false when there is none.
bool NextFontWord(std::string_view value, size_t& pos, size_t& begin, size_t& end) {
    while (pos < value.size() && value[pos] == ' ') ++pos;
    // begin and end keep their old values here, so callers must not read them after false.
    if (pos == value.size()) return false;
    begin = pos;
    while (pos < value.size() && value[pos] != ' ') ++pos;
    // pos stays just behind the word, which is where the next call resumes.
    end = pos;
    return true;
}

// Points the sink's offsets at a lowered copy of the value while it lives.
class TwinScope {
public:
    // The sink keeps only a view, so the twin's text must neither change nor move while the scope
    // lives. Clearing it at the end matters because the lowered buffer is reused for the next
    // value.
    TwinScope(DeclarationSink& sink, std::string_view twin) : sink_(sink) { sink_.SetTwin(twin); }
    ~TwinScope() { sink_.SetTwin({}); }
    TwinScope(const TwinScope&) = delete;
    TwinScope& operator=(const TwinScope&) = delete;

private:
    DeclarationSink& sink_;
};

}  // namespace

// For callers without a buffer of their own. The words are views into value's text, which must
// outlive them.
std::vector<std::string_view> SplitWords(std::string_view value) {
    std::vector<std::string_view> words;
    SplitWords(value, words);
    return words;
}

const std::vector<std::string_view>& SplitWords(std::string_view value,
                                                std::vector<std::string_view>& words) {
    words.clear();
    value = WithoutOuterQuotes(value);

    size_t pos = 0;
    while (pos < value.size()) {
        while (pos < value.size() && value[pos] == ' ') ++pos;
        const size_t begin = pos;
        while (pos < value.size() && value[pos] != ' ') ++pos;
        // Made in place, not copied from a view made first.
        if (pos > begin) words.emplace_back(value.data() + begin, pos - begin);
    }
    return words;
}

void ApplyBoxRule(DeclarationSink& sink, PropertyId shorthand, const PropertyId (&longhands)[kSideCount],
                  const std::string_view* words, size_t count, bool accepted) {
    if (count == 0 || count > 4) {
        for (size_t i = 0; i < count; ++i) sink.ReportUnused(shorthand, words[i]);
        return;
    }
    // The four longhands of a box shorthand take the same values, so a word
    // given to several sides is checked once: what one side's check says,
    // every side's would.
    enum : uint8_t { kUnchecked, kTaken, kRefused };
    uint8_t checked[4] = {kUnchecked, kUnchecked, kUnchecked, kUnchecked};
    for (const BoxStep& step : kBoxRule[count - 1]) {
        const std::string_view word = words[step.word];
        const PropertyId longhand = longhands[step.side];
        uint8_t& check = checked[step.word];
        if (!accepted && check == kUnchecked)
            check = IsValidValue(longhand, TrimEnd(word)) ? kTaken : kRefused;
        if (accepted || check == kTaken)
            AddAcceptedDeclaration(sink, longhand, word);
        else
            AddDeclaration(sink, longhand, word);  // refused again, and said so to an observer
    }
}

void ExpandBoxProperty(DeclarationSink& sink, PropertyId shorthand, std::string_view value) {
    // A pointer to the whole array, not to its first element, because ApplyBoxRule takes an array
    // of exactly kSideCount.
    const PropertyId(*longhands)[kSideCount] = nullptr;
    switch (shorthand) {
        case prop::Margin: longhands = &kMargins; break;
        case prop::Padding: longhands = &kPaddings; break;
        case prop::BorderWidth: longhands = &kBorderWidths; break;
        case prop::BorderStyle: longhands = &kBorderStyles; break;
        case prop::BorderColor: longhands = &kBorderColors; break;
        default: return;
    }
    const std::vector<std::string_view>& words = SplitWords(value, sink.Buffers().words);
    ApplyBoxRule(sink, shorthand, *longhands, words.data(), words.size());
}

void ExpandBorder(DeclarationSink& sink, std::string_view value) {
    const std::vector<std::string_view>& words = SplitWords(value, sink.Buffers().words);
    size_t widths = 0;
    size_t styles = 0;
    // The lengths that lead and the border styles right after them: where
    // they make the groups, each word has passed its longhand's test.
    size_t leadingLengths = 0;
    size_t followingStyles = 0;
    bool inLengths = true;
    bool inStyles = true;
    for (std::string_view word : words) {
        const bool length = IsLength(word);
        const bool style = !length && IsBorderStyle(word);
        if (length) ++widths;
        if (style) ++styles;
        if (inLengths && length) {
            ++leadingLengths;
            continue;
        }
        inLengths = false;
        if (inStyles && style)
            ++followingStyles;
        else
            inStyles = false;
    }
    // Groups by position only: the counts say how many, not which words.
    const bool widthsInPlace = leadingLengths == widths;
    const std::string_view* next = words.data();
    ApplyBoxRule(sink, prop::Border, kBorderWidths, next, widths, widthsInPlace);
    next += widths;
    ApplyBoxRule(sink, prop::Border, kBorderStyles, next, styles,
                 widthsInPlace && followingStyles == styles);
    next += styles;
    ApplyBoxRule(sink, prop::Border, kBorderColors, next, words.size() - widths - styles);
}

void ExpandBorderSide(DeclarationSink& sink, Side side, std::string_view value) {
    static constexpr PropertyId kShorthands[kSideCount] = {prop::BorderLeft, prop::BorderTop,
                                                           prop::BorderRight, prop::BorderBottom};
    const std::vector<std::string_view>& words = SplitWords(value, sink.Buffers().words);
    size_t next = 0;
    // A length is a width, a border style keyword a style, as their checks have it.
    if (next < words.size() && IsLength(words[next]))
        AddAcceptedDeclaration(sink, kBorderWidths[side], words[next++]);
    if (next < words.size() && IsBorderStyle(words[next]))
        AddAcceptedDeclaration(sink, kBorderStyles[side], words[next++]);
    if (next < words.size()) AddDeclaration(sink, kBorderColors[side], words[next++]);
    for (; next < words.size(); ++next) sink.ReportUnused(kShorthands[side], words[next]);
}

void ExpandListStyle(DeclarationSink& sink, std::string_view value) {
    // Each keyword below is one its longhand takes.
    for (std::string_view word : SplitWords(value, sink.Buffers().words)) {
        switch (LookupValueId(word)) {
            case kw::Outside:
            case kw::Inside: AddAcceptedDeclaration(sink, prop::ListStylePosition, word); break;
            case kw::Disc:
            case kw::Circle:
            case kw::Square:
            case kw::Decimal:
            case kw::DecimalLeadingZero:
            case kw::LowerRoman:
            case kw::UpperRoman:
            case kw::LowerGreek:
            case kw::LowerAlpha:
            case kw::LowerLatin:
            case kw::UpperAlpha:
            case kw::UpperLatin:
            case kw::Armenian:
            case kw::Georgian: AddAcceptedDeclaration(sink, prop::ListStyleType, word); break;
            default: sink.ReportUnused(prop::ListStyle, word); break;
        }
    }
}

void ExpandBackground(DeclarationSink& sink, std::string_view value) {
    bool found = false;
    for (std::string_view word : SplitWords(value, sink.Buffers().words)) {
        if (!found && IsColor(word)) {
            AddAcceptedDeclaration(sink, prop::BackgroundColor, word);
            found = true;
        } else {
            sink.ReportUnused(prop::Background, word);
        }
    }
}

// Collects the accepted words into one declaration, in source order and one space apart:
// "underline blink line-through" becomes "underline line-through", and "blink" is reported.
void ExpandTextDecoration(DeclarationSink& sink, std::string_view value) {
    std::string& kept = sink.Buffers().kept;
    kept.clear();
    for (std::string_view word : SplitWords(value, sink.Buffers().words)) {
        if (word == "line-through" || word == "underline" || word == "none") {
            if (!kept.empty()) kept += ' ';
            kept += word;
        } else {
            sink.ReportUnused(prop::TextDecoration, word);
        }
    }
    // kept is separate text, not a piece of the value, so the sink locates this declaration at the
    // value's start.
    if (!kept.empty()) AddDeclaration(sink, prop::TextDecoration, kept);
}

std::optional<FontFamilyName> ExtractFamily(std::string_view value, size_t wordBegin, size_t wordEnd,
                                            UnclosedQuote unclosed) {
    const std::string_view word = value.substr(wordBegin, wordEnd - wordBegin);
    char quote = 0;
    if (word.find('\'') != std::string_view::npos)
        quote = '\'';
    else if (word.find('"') != std::string_view::npos)
        quote = '"';

    if (quote == 0) return FontFamilyName{word.substr(0, word.find(',')), wordEnd};

    const size_t first = word.find(quote);
    const size_t last = word.rfind(quote);
    if (first != last) return FontFamilyName{word.substr(first + 1, last - first - 1), wordEnd};

    // One quote in the word: the name runs on to the next one in the value.
    const size_t nameBegin = wordBegin + first + 1;
    const size_t closing = value.find(quote, nameBegin);
    if (closing != std::string_view::npos)
        return FontFamilyName{value.substr(nameBegin, closing - nameBegin), closing + 1};
    if (unclosed == UnclosedQuote::TakeRest)
        return FontFamilyName{value.substr(nameBegin), value.size()};
    return std::nullopt;
}

// Makes a declaration from the first family of the list only. A value of nothing but spaces has no
// word and adds nothing.
void ExpandFontFamily(DeclarationSink& sink, std::string_view value) {
    size_t pos = 0;
    size_t begin = 0;
    size_t end = 0;
    while (NextFontWord(value, pos, begin, end)) {
        const std::optional<FontFamilyName> family =
            ExtractFamily(value, begin, end, UnclosedQuote::TakeRest);
        if (!family) continue;
        AddDeclaration(sink, prop::FontFamily, family->name);

        // The fallback names that follow are not used.
        std::string_view rest = value.substr(family->end);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
        // The remainder is reported as one piece: for "Arial, Helvetica, serif" that is
        // "Helvetica, serif".
        if (!rest.empty()) sink.ReportUnused(prop::FontFamily, rest);
        return;
    }
}

void ExpandFont(DeclarationSink& sink, std::string_view value) {
    std::string& lowered = sink.Buffers().lowered;
    lowered = value;
    for (char& c : lowered) c = LowerAscii(c);
    const TwinScope twin(sink, lowered);

    bool familyTaken = false;
    size_t familyEnd = 0;
    size_t pos = 0;
    size_t begin = 0;
    size_t end = 0;
    while (NextFontWord(value, pos, begin, end)) {
        const std::string_view word = std::string_view(lowered).substr(begin, end - begin);
        // Each keyword below is one its longhand takes, and so is a length
        // or an integer for the size.
        switch (LookupValueId(word)) {
            case kw::Normal:
            case kw::Italic:
            case kw::Oblique: AddAcceptedDeclaration(sink, prop::FontStyle, word); continue;
            case kw::SmallCaps: AddAcceptedDeclaration(sink, prop::FontVariant, word); continue;
            case kw::Bold:
            case kw::Bolder:
            case kw::Lighter:
            case kw::Light:
            case kw::Weight100:
            case kw::Weight200:
            case kw::Weight300:
            case kw::Weight400:
            case kw::Weight500:
            case kw::Weight600:
            case kw::Weight700:
            case kw::Weight800:
            case kw::Weight900: AddAcceptedDeclaration(sink, prop::FontWeight, word); continue;
            default: break;
        }

        if (IsInteger(word) || IsLength(word)) {
            const size_t slash = word.find('/');
            if (slash == std::string_view::npos) {
                AddAcceptedDeclaration(sink, prop::FontSize, word);
            } else {
                AddDeclaration(sink, prop::FontSize, word.substr(0, slash));
                AddDeclaration(sink, prop::LineHeight, word.substr(slash + 1));
            }
        } else if (!familyTaken) {
            const std::optional<FontFamilyName> family =
                ExtractFamily(value, begin, end, UnclosedQuote::TakeNothing);
            if (family) {
                AddDeclaration(sink, prop::FontFamily, family->name);
                familyTaken = true;
                familyEnd = family->end;
            } else {
                sink.ReportUnused(prop::Font, value.substr(begin, end - begin));
            }
        } else if (begin >= familyEnd) {
            sink.ReportUnused(prop::Font, value.substr(begin, end - begin));
        }
    }
}

}  // namespace rv12

#include "prepare/value_rewriter.h"

#include <algorithm>
#include <cmath>

#include "base/ascii.h"
#include "parser/value_tests.h"
#include "prepare/css_colors.h"
#include "prepare/import_reading.h"
#include "prepare/lower_text.h"
#include "prepare/value_tokens.h"
#include "units/color.h"

namespace rv12::prepare {
namespace {

void Note(std::vector<std::string>& notes, std::string note) {
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
}

// How a property takes a length.
struct LengthUse {
    bool emRead;         // the import reads em for it: left as written
    bool fontKeywords;   // "small", "large", ...: font-size
    bool widthKeywords;  // "thin", "medium", "thick"
    bool lineHeight;     // bare numbers
};

constexpr LengthUse kBoxLength{false, false, false, false};
constexpr LengthUse kReadsEm{true, false, false, false};
constexpr LengthUse kBorderWidth{false, false, true, false};
constexpr LengthUse kFontSize{true, true, false, false};
constexpr LengthUse kLineHeight{true, false, false, true};

// The value's top-level words: token ranges between blanks.
struct Word {
    size_t first, end;
};
void Words(const std::vector<Token>& tokens, std::vector<Word>& words) {
    words.clear();
    size_t i = 0;
    while (i < tokens.size()) {
        while (i < tokens.size() && tokens[i].kind == TokenKind::Space) ++i;
        if (i >= tokens.size()) break;
        const size_t first = i;
        while (i < tokens.size() && tokens[i].kind != TokenKind::Space) {
            if ((tokens[i].kind == TokenKind::Function || tokens[i].kind == TokenKind::Open) &&
                tokens[i].close > i)
                i = std::min(tokens[i].close, tokens.size() - 1);
            ++i;
        }
        words.push_back({first, i});
    }
}

std::vector<Word> Words(const std::vector<Token>& tokens) {
    std::vector<Word> words;
    words.reserve(4);
    Words(tokens, words);
    return words;
}

std::string TextOf(const std::vector<Token>& tokens, Word w) {
    std::string text;
    for (size_t i = w.first; i < w.end; ++i) text += tokens[i].text;
    return text;
}

bool IsReadUnit(std::string_view unit) {
    const std::string u = Lower(unit);
    return u == "pt" || u == "px" || u == "pc" || u == "in" || u == "cm" || u == "mm";
}

// A length in a unit the import reads, spelled as it reads numbers: a digit
// first ("0.5em", not ".5em"), no "+"; nothing when it is spelled so.
std::optional<std::string> Spelled(const Token& t, std::vector<std::string>& notes) {
    std::string_view number = t.number;
    const bool plus = !number.empty() && number[0] == '+';
    if (plus) number.remove_prefix(1);
    const bool minus = !number.empty() && number[0] == '-';
    const std::string_view digits = minus ? number.substr(1) : number;
    const bool dot = !digits.empty() && digits[0] == '.';
    if (!plus && !dot) return std::nullopt;
    Note(notes, "the number spelled with a digit first");
    return std::string(minus ? "-" : "") + (dot ? "0" : "") + std::string(digits) + std::string(t.unit);
}

// A word that is a length the import does not read, in points; nothing when
// it reads the word or no rule makes it readable.
std::optional<std::string> LengthWord(const std::vector<Token>& tokens, Word w, const LengthUse& use,
                                      const RuleBasis& basis, std::vector<std::string>& notes) {
    const Token& t = tokens[w.first];
    if (w.end - w.first == 1) {
        switch (t.kind) {
            case TokenKind::Dimension: {
                const std::string unit = Lower(t.unit);
                if (IsReadUnit(t.unit) || (unit == "em" && use.emRead)) return Spelled(t, notes);
                const std::optional<double> px = DimensionPixels(t, basis.lengths);
                if (!px) return std::nullopt;
                if (unit == "rem") {
                    Note(notes, "rem at a root font size of " + PointsText(basis.lengths.rootFontSize));
                } else if (unit == "em" || unit == "ex" || unit == "ch") {
                    Note(notes, unit + " at a font size of " + PointsText(basis.lengths.fontSize));
                } else if (unit[0] == 'v') {
                    Note(notes, unit + " of a view " + PointsText(basis.lengths.viewportWidth) +
                                    " wide and " + PointsText(basis.lengths.viewportHeight) + " high");
                }
                return PointsText(*px);
            }
            case TokenKind::Percent: return Spelled(t, notes);
            case TokenKind::Number: {
                const double n = NumberOf(t);
                if (use.lineHeight) {
                    if (!(n > 0) || !std::isfinite(n)) return std::nullopt;
                    Note(notes, "a bare line height n is n / 1.2 of the host's single spacing");
                    const long percent = std::lround(std::min(n * 100 / kSingleSpacing, 1e6));
                    return std::to_string(percent) + "%";
                }
                if (n != 0 || use.fontKeywords) return std::nullopt;
                Note(notes, "a bare 0 is 0pt");
                return std::string("0pt");
            }
            case TokenKind::Ident: {
                const std::string word = Lower(t.text);
                if (use.fontKeywords) {
                    if (const auto px = FontSizeKeywordPixels(word)) {
                        Note(notes, "the font size " + word + " is " + PointsText(*px));
                        return PointsText(*px);
                    }
                    if (word == "smaller" || word == "larger") {
                        Note(notes, word + " is " + (word == "smaller" ? "83%" : "120%") +
                                        " of the inherited size");
                        return std::string(word == "smaller" ? "83%" : "120%");
                    }
                }
                if (use.widthKeywords) {
                    if (const auto px = BorderWidthKeywordPixels(word)) {
                        Note(notes, "the border width " + word + " is " + PointsText(*px));
                        return PointsText(*px);
                    }
                }
                return std::nullopt;
            }
            default: break;
        }
    }
    if (IsMathFunction(t) && t.close + 1 == w.end) {
        if (const auto px = MathPixels(tokens, w.first, basis.lengths)) {
            Note(notes, Lower(t.number) + "() of lengths worked out");
            return PointsText(*px);
        }
    }
    return std::nullopt;
}

// A word that is a color the import does not read, as "#rrggbb".
std::optional<std::string> ColorWord(const std::vector<Token>& tokens, Word w, const RuleBasis& basis,
                                     bool transparentMeansNone, std::vector<std::string>& notes) {
    const std::string text = TextOf(tokens, w);
    if (ParseColor(text) != kNoColor && IsColor(Lower(text))) return std::nullopt;
    const std::string lower = Lower(text);
    if (lower == "currentcolor") {
        if (basis.color.empty()) return std::nullopt;
        Note(notes, "currentColor is the rule's color");
        return basis.color;
    }
    if (lower == "transparent" && transparentMeansNone) return std::nullopt;
    const std::optional<CssColor> color = ReadColor(tokens, w.first, w.end);
    if (!color) return std::nullopt;
    const Token& first = tokens[w.first];
    if (first.kind == TokenKind::Function) {
        Note(notes, Lower(first.number) + "() as #rrggbb");
    } else if (first.kind == TokenKind::Ident) {
        Note(notes, "the color " + lower + " as #rrggbb");
    }
    if (color->alpha < 1) Note(notes, "a color with alpha below 1 is laid over white");
    return HexText(*color);
}

// The value with some words replaced.
struct Edited {
    std::string text;
    bool changed = false;
};

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
}

bool IsWideKeyword(std::string_view value) {
    const std::string v = Lower(value);
    return v == "inherit" || v == "initial" || v == "unset" || v == "revert" || v == "revert-layer";
}

struct Box {
    PropertyId longhands[4];  // top, right, bottom, left
};
const Box* BoxOf(PropertyId id) {
    static constexpr Box kMargin{
        {prop::MarginTop, prop::MarginRight, prop::MarginBottom, prop::MarginLeft}};
    static constexpr Box kPadding{
        {prop::PaddingTop, prop::PaddingRight, prop::PaddingBottom, prop::PaddingLeft}};
    static constexpr Box kWidth{
        {prop::BorderTopWidth, prop::BorderRightWidth, prop::BorderBottomWidth, prop::BorderLeftWidth}};
    static constexpr Box kColor{
        {prop::BorderTopColor, prop::BorderRightColor, prop::BorderBottomColor, prop::BorderLeftColor}};
    static constexpr Box kStyle{
        {prop::BorderTopStyle, prop::BorderRightStyle, prop::BorderBottomStyle, prop::BorderLeftStyle}};
    switch (id) {
        case prop::Margin: return &kMargin;
        case prop::Padding: return &kPadding;
        case prop::BorderWidth: return &kWidth;
        case prop::BorderColor: return &kColor;
        case prop::BorderStyle: return &kStyle;
        default: return nullptr;
    }
}

// One to four words to the sides top, right, bottom, left, as CSS gives them.
bool SideWords(const std::vector<std::string>& words, std::string (&sides)[4]) {
    switch (words.size()) {
        case 1: sides[0] = sides[1] = sides[2] = sides[3] = words[0]; return true;
        case 2: sides[0] = sides[2] = words[0], sides[1] = sides[3] = words[1]; return true;
        case 3: sides[0] = words[0], sides[1] = sides[3] = words[1], sides[2] = words[2]; return true;
        case 4:
            sides[0] = words[0], sides[1] = words[1], sides[2] = words[2], sides[3] = words[3];
            return true;
        default: return false;
    }
}

// What a property's value is made of, for its rewrite; None for the
// properties without one, which are passed over before their value is cut
// into tokens.
enum class Shape {
    None,
    Color,         // one color
    FontSize,      // one length, font-size keywords, em and percentages read
    LineHeight,    // one length or a bare number
    BoxLength,     // one length, em not read: margins, padding, height
    BorderWidth,   // one length or a border-width keyword
    Length,        // one length, em read or no field
    BoxLengths,    // margin, padding: one to four sides
    BorderWidths,  // border-width: one to four sides
    BorderColors,  // border-color: one to four sides
    Border,        // border and its sides: width, style, color
    Background,
    Display,
    Font,
    ListStyle,
    TextAlign,
};

Shape ShapeOf(PropertyId id) {
    switch (id) {
        case prop::Color:
        case prop::BackgroundColor:
        case prop::BorderTopColor:
        case prop::BorderRightColor:
        case prop::BorderBottomColor:
        case prop::BorderLeftColor:
        case prop::OutlineColor:
        case prop::TextDecorationColor: return Shape::Color;
        case prop::FontSize: return Shape::FontSize;
        case prop::LineHeight: return Shape::LineHeight;
        case prop::MarginTop:
        case prop::MarginRight:
        case prop::MarginBottom:
        case prop::MarginLeft:
        case prop::PaddingTop:
        case prop::PaddingRight:
        case prop::PaddingBottom:
        case prop::PaddingLeft:
        case prop::Height: return Shape::BoxLength;
        case prop::BorderTopWidth:
        case prop::BorderRightWidth:
        case prop::BorderBottomWidth:
        case prop::BorderLeftWidth:
        case prop::OutlineWidth: return Shape::BorderWidth;
        case prop::TextIndent:
        case prop::Width:
        case prop::Top:
        case prop::Right:
        case prop::Bottom:
        case prop::Left:
        case prop::MaxHeight:
        case prop::MaxWidth:
        case prop::MinHeight:
        case prop::MinWidth:
        case prop::LetterSpacing:
        case prop::WordSpacing:
        case prop::BorderSpacing: return Shape::Length;
        case prop::Margin:
        case prop::Padding: return Shape::BoxLengths;
        case prop::BorderWidth: return Shape::BorderWidths;
        case prop::BorderColor: return Shape::BorderColors;
        case prop::Border:
        case prop::BorderTop:
        case prop::BorderRight:
        case prop::BorderBottom:
        case prop::BorderLeft: return Shape::Border;
        case prop::Background: return Shape::Background;
        case prop::Display: return Shape::Display;
        case prop::Font: return Shape::Font;
        case prop::ListStyle: return Shape::ListStyle;
        case prop::TextAlign: return Shape::TextAlign;
        default: return Shape::None;
    }
}

class DeclarationRewriter {
public:
    DeclarationRewriter(PropertyId id, std::string_view name, std::string_view value,
                        const RuleBasis& basis, std::vector<Token>& tokens, std::vector<Word>& words)
        : id_(id), name_(name), value_(value), basis_(basis), tokens_(tokens), words_(words) {
        Tokenize(value, tokens_);
        Words(tokens_, words_);
    }

    std::optional<RewrittenDeclaration> Run() {
        if (words_.empty() || IsWideKeyword(value_)) return std::nullopt;
        switch (ShapeOf(id_)) {
            case Shape::Color: return Single(&DeclarationRewriter::Color);
            case Shape::FontSize: return Single(Lengths(kFontSize));
            case Shape::LineHeight: return Single(Lengths(kLineHeight));
            case Shape::BoxLength: return Single(Lengths(kBoxLength));
            case Shape::BorderWidth: return Single(Lengths(kBorderWidth));
            case Shape::Length: return Single(Lengths(kReadsEm));
            case Shape::BoxLengths: return BoxShorthand(Lengths(kBoxLength));
            case Shape::BorderWidths: return BoxShorthand(Lengths(kBorderWidth));
            case Shape::BorderColors: return BoxShorthand(&DeclarationRewriter::Color);
            case Shape::Border: return Border();
            case Shape::Background: return Background();
            case Shape::Display: return Display();
            case Shape::Font: return Font();
            case Shape::ListStyle: return ListStyle();
            case Shape::TextAlign: return TextAlign();
            case Shape::None: return std::nullopt;
        }
        return std::nullopt;
    }

private:
    using WordRule = std::optional<std::string> (DeclarationRewriter::*)(Word);

    std::optional<std::string> Color(Word w) {
        return ColorWord(tokens_, w, basis_, id_ == prop::BackgroundColor, notes_);
    }
    std::optional<std::string> BoxLength(Word w) { return LengthWord(tokens_, w, use_, basis_, notes_); }
    WordRule Lengths(const LengthUse& use) {
        use_ = use;
        return &DeclarationRewriter::BoxLength;
    }

    // Every word through the rule; the words as they are where it gives none.
    std::vector<std::string> Rewritten(WordRule rule, bool& changed) {
        std::vector<std::string> out;
        out.reserve(words_.size());
        changed = false;
        for (Word w : words_) {
            if (auto text = (this->*rule)(w)) {
                out.push_back(*text);
                changed = true;
            } else {
                out.push_back(TextOf(tokens_, w));
            }
        }
        return out;
    }

    std::optional<RewrittenDeclaration> Result(std::vector<Longhand> declarations) {
        return RewrittenDeclaration{std::move(declarations), std::move(notes_)};
    }

    std::optional<RewrittenDeclaration> Single(WordRule rule) {
        if (words_.size() != 1 && id_ != prop::BorderSpacing) return std::nullopt;
        bool changed;
        const std::string value = Joined(Rewritten(rule, changed));
        if (!changed || !ImportReads(id_, value)) return std::nullopt;
        return Result({{std::string(name_), value}});
    }

    // margin, padding, border-width, border-color: the shorthand with its
    // words rewritten when the import reads every side; otherwise the sides
    // it reads as longhands ("auto" and percentages have no place in the host).
    std::optional<RewrittenDeclaration> BoxShorthand(WordRule rule) {
        bool changed;
        const std::vector<std::string> words = Rewritten(rule, changed);
        std::string sides[4];
        if (!SideWords(words, sides)) return std::nullopt;
        const Box& box = *BoxOf(id_);
        bool all = true, any = false;
        bool read[4];
        for (int s = 0; s < 4; ++s) {
            read[s] = ImportReads(box.longhands[s], sides[s]);
            all = all && read[s];
            any = any || read[s];
        }
        if (all) {
            if (!changed) return std::nullopt;
            return Result({{std::string(name_), Joined(words)}});
        }
        if (!any) return std::nullopt;
        std::vector<Longhand> longhands;
        for (int s = 0; s < 4; ++s)
            if (read[s]) longhands.push_back({GetPropertyName(box.longhands[s]), sides[s]});
        Note(notes_, "split into the sides the host holds");
        return Result(std::move(longhands));
    }

    // border and border-top..left: width, style, color, in that order.
    std::optional<RewrittenDeclaration> Border() {
        // "border: 0" is no border: the import already has none of it.
        if (words_.size() == 1 && tokens_[words_[0].first].kind == TokenKind::Number)
            return std::nullopt;
        std::string width, style, color;
        bool changed = false;
        for (Word w : words_) {
            const std::string text = TextOf(tokens_, w);
            if (IsBorderStyle(text)) {
                if (!style.empty()) return std::nullopt;
                style = text;
                continue;
            }
            auto length = LengthWord(tokens_, w, kBorderWidth, basis_, notes_);
            if (length || IsLength(text)) {
                if (!width.empty()) return std::nullopt;
                width = length ? *length : text;
                changed = changed || length.has_value();
                continue;
            }
            if (!color.empty()) return std::nullopt;
            auto hex = ColorWord(tokens_, w, basis_, false, notes_);
            color = hex ? *hex : text;
            changed = changed || hex.has_value();
        }
        std::vector<std::string> ordered;
        for (std::string* part : {&width, &style, &color})
            if (!part->empty()) ordered.push_back(*part);
        std::vector<std::string> asWritten;
        for (Word w : words_) asWritten.push_back(TextOf(tokens_, w));
        if (ordered != asWritten) {
            if (!changed) Note(notes_, "the words in the order width, style, color");
            changed = true;
        }
        if (!changed) return std::nullopt;
        return Result({{std::string(name_), Joined(ordered)}});
    }

    std::optional<RewrittenDeclaration> Background() {
        bool changed = false;
        std::vector<std::string> out;
        for (Word w : words_) {
            const Token& t = tokens_[w.first];
            std::optional<std::string> hex;
            if (t.kind == TokenKind::Function || t.kind == TokenKind::Hash || t.kind == TokenKind::Ident)
                hex = ColorWord(tokens_, w, basis_, true, notes_);
            out.push_back(hex ? *hex : TextOf(tokens_, w));
            changed = changed || hex.has_value();
        }
        if (!changed) return std::nullopt;
        return Result({{std::string(name_), Joined(out)}});
    }

    // The layouts of CSS beyond the host's: a box laid out inside as a flex
    // or grid container is a block or inline box outside, which the host holds.
    std::optional<RewrittenDeclaration> Display() {
        if (words_.size() != 1) return std::nullopt;
        const std::string word = Lower(TextOf(tokens_, words_[0]));
        const char* outer = nullptr;
        if (word == "flex" || word == "grid" || word == "flow-root" || word == "-webkit-box" ||
            word == "-ms-flexbox")
            outer = "block";
        if (word == "inline-flex" || word == "inline-grid" || word == "inline-block" ||
            word == "-webkit-inline-box" || word == "-ms-inline-flexbox")
            outer = "inline";
        if (!outer) return std::nullopt;
        Note(notes_, "display: " + word + " is a" + (outer[0] == 'b' ? " block" : "n inline") +
                         " box to what surrounds it, as the host holds it");
        return Result({{std::string(name_), outer}});
    }

    // "list-style: none": the import's shorthand passes "none" over; the
    // longhand takes it.
    std::optional<RewrittenDeclaration> ListStyle() {
        if (words_.size() != 1 || Lower(TextOf(tokens_, words_[0])) != "none") return std::nullopt;
        Note(notes_, "list-style: none as the longhand the import reads");
        return Result({{"list-style-type", "none"}});
    }

    // The sides of a left-to-right text: "start" is left, "end" right.
    std::optional<RewrittenDeclaration> TextAlign() {
        if (words_.size() != 1) return std::nullopt;
        const std::string word = Lower(TextOf(tokens_, words_[0]));
        if (word != "start" && word != "end") return std::nullopt;
        Note(notes_, "text-align: " + word + " of a left-to-right text");
        return Result({{std::string(name_), word == "start" ? "left" : "right"}});
    }

    // font: [style] [variant] [weight] [stretch] size[/line-height] family,
    // as the longhands the import reads.
    std::optional<RewrittenDeclaration> Font() {
        std::vector<Longhand> out;
        size_t i = 0;
        for (; i < words_.size(); ++i) {
            const std::string word = Lower(TextOf(tokens_, words_[i]));
            if (word == "normal") continue;
            if (word == "italic" || word == "oblique") {
                out.push_back({"font-style", word});
            } else if (word == "small-caps") {
                out.push_back({"font-variant", word});
            } else if (word == "bold" || word == "bolder" || word == "lighter" ||
                       (word.size() == 3 && word[1] == '0' && word[2] == '0' && word[0] >= '1' &&
                        word[0] <= '9')) {
                out.push_back({"font-weight", word});
            } else if (word.find("condensed") != std::string::npos ||
                       word.find("expanded") != std::string::npos) {
                continue;  // no place in the host
            } else {
                break;
            }
        }
        if (i + 1 >= words_.size()) return std::nullopt;  // a size and a family at least
        // The size word may carry "/line-height" within it, or stand apart.
        const Word sizeWord = words_[i];
        size_t slash = sizeWord.end;
        for (size_t k = sizeWord.first; k < sizeWord.end; ++k)
            if (tokens_[k].kind == TokenKind::Slash) slash = k;
        std::string size = TextOf(tokens_, {sizeWord.first, slash});
        if (auto converted = LengthWord(tokens_, {sizeWord.first, slash}, kFontSize, basis_, notes_))
            size = *converted;
        if (!ImportReads(prop::FontSize, size)) return std::nullopt;
        out.push_back({"font-size", size});
        std::optional<Word> lineWord;
        if (slash + 1 < sizeWord.end) {
            lineWord = Word{slash + 1, sizeWord.end};
        } else if (slash < sizeWord.end ||
                   (i + 1 < words_.size() && TextOf(tokens_, words_[i + 1]) == "/")) {
            // "12px/ 1.5" or "12px / 1.5"
            const size_t next = slash < sizeWord.end ? i + 1 : i + 2;
            if (next >= words_.size()) return std::nullopt;
            lineWord = words_[next];
            i = next;
        } else if (i + 1 < words_.size() && tokens_[words_[i + 1].first].kind == TokenKind::Slash) {
            const Word w = words_[i + 1];
            lineWord = Word{w.first + 1, w.end};
            ++i;
        }
        if (lineWord) {
            std::string line = TextOf(tokens_, *lineWord);
            if (auto converted = LengthWord(tokens_, *lineWord, kLineHeight, basis_, notes_))
                line = *converted;
            if (ImportReads(prop::LineHeight, line)) out.push_back({"line-height", line});
        }
        ++i;
        if (i >= words_.size()) return std::nullopt;
        const size_t familyBegin = size_t(tokens_[words_[i].first].text.data() - value_.data());
        out.push_back({"font-family", std::string(value_.substr(familyBegin))});
        Note(notes_, "font split into its longhands");
        return Result(std::move(out));
    }

    PropertyId id_;
    std::string_view name_;
    std::string_view value_;
    const RuleBasis& basis_;
    std::vector<Token>& tokens_;
    std::vector<Word>& words_;
    LengthUse use_{};
    std::vector<std::string> notes_;
};

}  // namespace

// "12px", "-1.5pt", "50%", "#fff", "#a0b1c2": one word the import reads
// whatever the property, found without cutting the value into tokens.
bool IsPlainlyRead(std::string_view v) {
    if (v.empty()) return false;
    if (v[0] == '#') {
        if (v.size() != 4 && v.size() != 7) return false;
        for (char c : v.substr(1))
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                return false;
        return true;
    }
    size_t i = v[0] == '-' ? 1 : 0;
    const size_t digits = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    if (i == digits) return false;
    if (i < v.size() && v[i] == '.') {
        const size_t point = ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
        if (i == point) return false;
    }
    const std::string_view unit = v.substr(i);
    return unit == "%" || unit == "px" || unit == "pt" || unit == "pc" || unit == "in" || unit == "cm" ||
           unit == "mm";
}

std::optional<RewrittenDeclaration> RewriteDeclaration(PropertyId id, std::string_view name,
                                                       std::string_view value, const RuleBasis& basis) {
    const Shape shape = ShapeOf(id);
    // A length in a read unit stays for every property but the border's,
    // whose words may stand in another order.
    if (shape == Shape::None || (shape != Shape::Border && IsPlainlyRead(value))) return std::nullopt;
    // The room of the tokens and words serves every declaration of the thread.
    thread_local std::vector<Token> tokens;
    thread_local std::vector<Word> words;
    return DeclarationRewriter(id, name, value, basis, tokens, words).Run();
}

std::optional<double> FontSizePixels(std::string_view value, const LengthBasis& basis) {
    const std::vector<Token> tokens = Tokenize(value);
    const std::vector<Word> words = Words(tokens);
    if (words.size() != 1) return std::nullopt;
    const Token& t = tokens[words[0].first];
    if (words[0].end - words[0].first == 1) {
        if (t.kind == TokenKind::Dimension) {
            LengthBasis root = basis;
            root.fontSize =
                basis.rootFontSize;  // em of a font size: the inherited size, taken as the root's
            return DimensionPixels(t, root);
        }
        if (t.kind == TokenKind::Percent) return NumberOf(t) * basis.rootFontSize / 100;
        if (t.kind == TokenKind::Ident) return FontSizeKeywordPixels(Lower(t.text));
    }
    if (IsMathFunction(t)) {
        LengthBasis root = basis;
        root.fontSize = basis.rootFontSize;
        return MathPixels(tokens, words[0].first, root);
    }
    return std::nullopt;
}

std::string ColorHex(std::string_view value) {
    const std::vector<Token> tokens = Tokenize(value);
    const std::vector<Word> words = Words(tokens);
    if (words.size() != 1) return "";
    const std::string text = TextOf(tokens, words[0]);
    if (ParseColor(text) != kNoColor) return ColorText(uint32_t(ParseColor(text)));
    const std::optional<CssColor> color = ReadColor(tokens, words[0].first, words[0].end);
    return color ? HexText(*color) : "";
}

}  // namespace rv12::prepare

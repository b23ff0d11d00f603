#include "preview_author.h"

#include <algorithm>
#include <cstring>

#include "text/html_text.h"

namespace rv12css {
namespace {

// Functions that only compute a value from their arguments.
const char* const kFunctions[] = {"rgb",
                                  "rgba",
                                  "hsl",
                                  "hsla",
                                  "hwb",
                                  "lab",
                                  "lch",
                                  "oklab",
                                  "oklch",
                                  "color-mix",
                                  "calc",
                                  "min",
                                  "max",
                                  "clamp",
                                  "var",
                                  "translate",
                                  "translatex",
                                  "translatey",
                                  "translatez",
                                  "translate3d",
                                  "rotate",
                                  "rotatex",
                                  "rotatey",
                                  "rotatez",
                                  "rotate3d",
                                  "scale",
                                  "scalex",
                                  "scaley",
                                  "scalez",
                                  "scale3d",
                                  "skew",
                                  "skewx",
                                  "skewy",
                                  "matrix",
                                  "matrix3d",
                                  "perspective",
                                  "cubic-bezier",
                                  "steps",
                                  "linear-gradient",
                                  "radial-gradient",
                                  "conic-gradient",
                                  "repeating-linear-gradient",
                                  "repeating-radial-gradient",
                                  "repeating-conic-gradient",
                                  "blur",
                                  "brightness",
                                  "contrast",
                                  "drop-shadow",
                                  "grayscale",
                                  "hue-rotate",
                                  "invert",
                                  "opacity",
                                  "saturate",
                                  "sepia",
                                  "minmax",
                                  "repeat",
                                  "fit-content"};

// Functions that name a file or another resource.
const char* const kLoadingFunctions[] = {"url",        "image",   "image-set", "-webkit-image-set",
                                         "cross-fade", "element", "paint",     "src"};

template <size_t N>
bool OneOf(const char* const (&list)[N], const std::string& name) {
    return std::any_of(std::begin(list), std::end(list), [&](const char* f) { return name == f; });
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameByte(char c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return Lower(c) - 'a' + 10;
}

// One pass over the value; Run answers the rebuilt value or a refusal.
class ValueRemake {
public:
    explicit ValueRemake(std::string_view value) : v_(value) {}

    bool Run(std::string& out, std::string& refusal) {
        while (i_ < v_.size()) {
            const char c = v_[i_];
            if (IsBlank(c)) {
                ++i_;
                blank_ = true;
            } else if (c == '!') {
                if (Lowered(Trimmed(v_.substr(i_ + 1))) != "important") return Refuse(refusal);
                break;
            } else if (c == '"' || c == '\'') {
                if (!String(c)) return Refuse(refusal);
            } else if (c == '#') {
                if (!Hash()) return Refuse(refusal);
            } else if (StartsNumber(i_)) {
                Number();
            } else if (StartsName(i_)) {
                if (!Name(refusal)) return false;
            } else if (c == ',' || c == '/' || c == '*' || ((c == '+' || c == '-') && depth_ > 0)) {
                Emit(std::string(1, c));
                ++i_;
            } else if (c == ')' && depth_ > 0) {
                --depth_;
                blank_ = false;
                out_ += ')';
                ++i_;
            } else {
                return Refuse(refusal);
            }
        }
        if (depth_ != 0 || out_.empty()) return Refuse(refusal);
        out = std::move(out_);
        return true;
    }

private:
    static std::string_view Trimmed(std::string_view text) {
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
        return text;
    }

    bool Refuse(std::string& refusal) {
        if (refusal.empty()) refusal = "not drawn: the value is not CSS the preview can check";
        return false;
    }

    void Emit(const std::string& token) {
        if (blank_ && !out_.empty() && out_.back() != '(') out_ += ' ';
        blank_ = false;
        out_ += token;
    }

    bool StartsNumber(size_t at) const {
        if (at < v_.size() && (v_[at] == '+' || v_[at] == '-')) ++at;
        if (at < v_.size() && IsDigit(v_[at])) return true;
        return at + 1 < v_.size() && v_[at] == '.' && IsDigit(v_[at + 1]);
    }

    bool StartsName(size_t at) const {
        if (at < v_.size() && v_[at] == '-') ++at;
        return at < v_.size() && (IsLetter(v_[at]) || v_[at] == '_' || v_[at] == '-');
    }

    void Number() {
        const size_t start = i_;
        if (v_[i_] == '+' || v_[i_] == '-') ++i_;
        while (i_ < v_.size() && IsDigit(v_[i_])) ++i_;
        if (i_ + 1 < v_.size() && v_[i_] == '.' && IsDigit(v_[i_ + 1])) {
            ++i_;
            while (i_ < v_.size() && IsDigit(v_[i_])) ++i_;
        }
        if (i_ + 1 < v_.size() && (v_[i_] == 'e' || v_[i_] == 'E')) {
            size_t at = i_ + 1;
            if (at < v_.size() && (v_[at] == '+' || v_[at] == '-')) ++at;
            if (at < v_.size() && IsDigit(v_[at])) {
                i_ = at;
                while (i_ < v_.size() && IsDigit(v_[i_])) ++i_;
            }
        }
        if (i_ < v_.size() && v_[i_] == '%') {
            ++i_;
        } else {
            while (i_ < v_.size() && IsLetter(v_[i_])) ++i_;
        }
        Emit(std::string(v_.substr(start, i_ - start)));
    }

    bool Hash() {
        const size_t start = ++i_;
        while (i_ < v_.size() && IsNameByte(v_[i_])) ++i_;
        const std::string_view digits = v_.substr(start, i_ - start);
        const size_t n = digits.size();
        if ((n != 3 && n != 4 && n != 6 && n != 8) || !std::all_of(digits.begin(), digits.end(), IsHex))
            return false;
        Emit("#" + std::string(digits));
        return true;
    }

    bool Name(std::string& refusal) {
        const size_t start = i_;
        while (i_ < v_.size() && IsNameByte(v_[i_])) ++i_;
        const std::string name(v_.substr(start, i_ - start));
        if (i_ < v_.size() && v_[i_] == '(') {
            const std::string function = Lowered(name);
            if (OneOf(kLoadingFunctions, function)) {
                refusal = "not drawn: " + function + "() names a file";
                return false;
            }
            if (!OneOf(kFunctions, function)) {
                refusal = "not drawn: the preview does not draw " + function + "()";
                return false;
            }
            ++i_;
            ++depth_;
            Emit(name + "(");
            return true;
        }
        Emit(name);
        return true;
    }

    // A quoted string, its escapes read, written anew as a CSS string.
    bool String(char quote) {
        std::string bytes;
        std::string utf8;
        ++i_;
        for (;;) {
            if (i_ >= v_.size()) return false;
            const char c = v_[i_];
            if (c == quote) {
                ++i_;
                break;
            }
            if (c != '\\') {
                bytes += c;
                ++i_;
                continue;
            }
            ++i_;
            if (i_ >= v_.size()) return false;
            if (!IsHex(v_[i_])) {
                bytes += v_[i_++];
                continue;
            }
            char32_t code = 0;
            for (int k = 0; k < 6 && i_ < v_.size() && IsHex(v_[i_]); ++k)
                code = code * 16 + char32_t(HexValue(v_[i_++]));
            if (i_ < v_.size() && IsBlank(v_[i_])) ++i_;
            utf8 += AnsiToUtf8(bytes);
            bytes.clear();
            utf8 += CodePointUtf8(code);
        }
        utf8 += AnsiToUtf8(bytes);
        Emit(CssString(utf8));
        return true;
    }

    std::string_view v_;
    size_t i_ = 0;
    size_t depth_ = 0;
    bool blank_ = false;
    std::string out_;
};

// "--" and name bytes: a custom property, whose name keeps its letter case.
bool IsCustomPropertyName(std::string_view name) {
    return name.size() > 2 && name[0] == '-' && name[1] == '-' &&
           std::all_of(name.begin() + 2, name.end(), IsNameByte);
}

// "-"? letter, then letters, digits and "-": what a property name may be.
bool IsPropertyName(const std::string& name) {
    size_t i = name.size() > 1 && name[0] == '-' ? 1 : 0;
    if (i >= name.size() || !(name[i] >= 'a' && name[i] <= 'z')) return false;
    for (; i < name.size(); ++i)
        if (!((name[i] >= 'a' && name[i] <= 'z') || IsDigit(name[i]) || name[i] == '-')) return false;
    return true;
}

}  // namespace

AuthorCss RemakeDeclaration(std::string_view name, std::string_view value) {
    AuthorCss result;
    const std::string property = IsCustomPropertyName(name) ? std::string(name) : Lowered(name);
    if (!IsCustomPropertyName(property) && !IsPropertyName(property)) {
        result.refusal = "not drawn: not a property name";
        return result;
    }
    // The sample stays in the flow of its frame, whole and visible: what
    // would take it out, move it away or hide it is listed, not drawn.
    static const char* const kKeptInFlow[] = {
        "position",  "float",       "top",          "right",   "bottom",    "left",
        "inset",     "inset-block", "inset-inline", "clip",    "clip-path", "transform",
        "translate", "visibility",  "opacity",      "z-index", "mask",
    };
    for (const char* kept : kKeptInFlow) {
        if (property != kept) continue;
        result.refusal = "not drawn: the sample stays in its place, whole and visible";
        return result;
    }
    std::string remade;
    if (!ValueRemake(value).Run(remade, result.refusal)) return result;
    // Hidden, the sample would show nothing of what the style does.
    if (property == "display" && (remade == "none" || remade.compare(0, 5, "none ") == 0)) {
        result.refusal = "not drawn: the sample stays visible";
        return result;
    }
    // A negative margin would move the sample out of its frame, where no
    // scrolling reaches it.
    if (property.compare(0, 6, "margin") == 0) {
        for (size_t i = 0; i + 1 < remade.size(); ++i) {
            const bool wordStart = i == 0 || remade[i - 1] == ' ' || remade[i - 1] == '(';
            if (wordStart && remade[i] == '-' && (IsDigit(remade[i + 1]) || remade[i + 1] == '.')) {
                result.refusal = "not drawn: a negative margin would move the sample out of its frame";
                return result;
            }
        }
    }
    result.css = property + ": " + remade;
    return result;
}

}  // namespace rv12css

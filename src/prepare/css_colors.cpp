#include "prepare/css_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "prepare/lower_text.h"

namespace rv12::prepare {
namespace {

// The named colors of CSS, "name" and the color as 0xRRGGBB.
struct NamedRow {
    std::string_view name;
    uint32_t rgb;
};
// clang-format off
constexpr NamedRow kNamed[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1}, {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969}, {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0}, {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff}, {"gold", 0xffd700},
    {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green", 0x008000}, {"greenyellow", 0xadff2f},
    {"grey", 0x808080}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4}, {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c}, {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd}, {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff}, {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90}, {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa}, {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db}, {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a}, {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970}, {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead}, {"navy", 0x000080}, {"oldlace", 0xfdf5e6},
    {"olive", 0x808000}, {"olivedrab", 0x6b8e23}, {"orange", 0xffa500}, {"orangered", 0xff4500},
    {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa}, {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9}, {"peru", 0xcd853f},
    {"pink", 0xffc0cb}, {"plum", 0xdda0dd}, {"powderblue", 0xb0e0e6}, {"purple", 0x800080},
    {"rebeccapurple", 0x663399}, {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513}, {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee}, {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd}, {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f}, {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080},
    {"thistle", 0xd8bfd8}, {"tomato", 0xff6347}, {"turquoise", 0x40e0d0}, {"violet", 0xee82ee},
    {"wheat", 0xf5deb3}, {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};
// clang-format on

std::optional<CssColor> HashColor(std::string_view digits) {
    int value[8];
    for (size_t i = 0; i < digits.size(); ++i)
        if (i >= 8 || (value[i] = HexDigitValue(digits[i])) < 0) return std::nullopt;
    CssColor c;
    switch (digits.size()) {
        case 3:
        case 4:
            c = {value[0] * 17.0, value[1] * 17.0, value[2] * 17.0, 1};
            if (digits.size() == 4) c.alpha = value[3] * 17.0 / 255;
            return c;
        case 6:
        case 8:
            c = {value[0] * 16.0 + value[1], value[2] * 16.0 + value[3], value[4] * 16.0 + value[5], 1};
            if (digits.size() == 8) c.alpha = (value[6] * 16 + value[7]) / 255.0;
            return c;
        default: return std::nullopt;
    }
}

double Clamp(double v, double low, double high) {
    return std::isnan(v) ? low : std::min(high, std::max(low, v));
}

// The arguments of a color function: numbers, percentages and angles between
// commas, blanks and one "/" before the alpha.
struct Arguments {
    const Token* items[4];
    size_t count = 0;
    bool alphaGiven = false;
};

std::optional<Arguments> ReadArguments(const std::vector<Token>& tokens, size_t first, size_t close) {
    Arguments args;
    bool commas = false, slash = false;
    size_t sinceSeparator = 0;
    for (size_t i = first; i < close; ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
            case TokenKind::Space: continue;
            case TokenKind::Comma:
                if (slash || args.count == 0 || (args.count > 1 && !commas)) return std::nullopt;
                commas = true;
                sinceSeparator = 0;
                continue;
            case TokenKind::Slash:
                if (slash || commas || args.count != 3) return std::nullopt;
                slash = true;
                continue;
            case TokenKind::Number:
            case TokenKind::Percent:
            case TokenKind::Dimension:
                if (args.count == 4 || (commas && sinceSeparator > 0)) return std::nullopt;
                args.items[args.count++] = &t;
                ++sinceSeparator;
                continue;
            default: return std::nullopt;
        }
    }
    if (args.count < 3 || (args.count == 4 && !commas && !slash)) return std::nullopt;
    args.alphaGiven = args.count == 4;
    return args;
}

// A channel of rgb(): a number 0..255 or a percentage.
std::optional<double> Channel(const Token& t) {
    if (t.kind == TokenKind::Number) return Clamp(NumberOf(t), 0, 255);
    if (t.kind == TokenKind::Percent) return Clamp(NumberOf(t) * 2.55, 0, 255);
    return std::nullopt;
}
std::optional<double> Alpha(const Token& t) {
    if (t.kind == TokenKind::Number) return Clamp(NumberOf(t), 0, 1);
    if (t.kind == TokenKind::Percent) return Clamp(NumberOf(t) / 100, 0, 1);
    return std::nullopt;
}
// Degrees of a hue.
std::optional<double> Hue(const Token& t) {
    double v = NumberOf(t);
    if (t.kind == TokenKind::Dimension) {
        const std::string unit = Lower(t.unit);
        if (unit == "deg") {
        } else if (unit == "rad") {
            v = v * 180 / 3.14159265358979323846;
        } else if (unit == "grad") {
            v = v * 0.9;
        } else if (unit == "turn") {
            v = v * 360;
        } else {
            return std::nullopt;
        }
    } else if (t.kind != TokenKind::Number) {
        return std::nullopt;
    }
    if (!std::isfinite(v)) return std::nullopt;
    v = std::fmod(v, 360);
    return v < 0 ? v + 360 : v;
}
std::optional<double> Fraction(const Token& t) {
    if (t.kind == TokenKind::Percent || t.kind == TokenKind::Number)
        return Clamp(NumberOf(t) / 100, 0, 1);
    return std::nullopt;
}

CssColor FromHsl(double hue, double saturation, double lightness) {
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        const double a = saturation * std::min(lightness, 1 - lightness);
        return 255 * (lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
    };
    return {f(0), f(8), f(4), 1};
}

std::optional<CssColor> FunctionColor(const std::vector<Token>& tokens, size_t index) {
    const Token& fn = tokens[index];
    const std::string name = Lower(fn.number);
    const auto args = ReadArguments(tokens, index + 1, fn.close);
    if (!args) return std::nullopt;
    const Token* const* a = args->items;
    CssColor color;
    if (name == "rgb" || name == "rgba") {
        const auto r = Channel(*a[0]), g = Channel(*a[1]), b = Channel(*a[2]);
        // The three are all numbers or all percentages.
        if (!r || !g || !b || a[0]->kind != a[1]->kind || a[1]->kind != a[2]->kind) return std::nullopt;
        color = {*r, *g, *b, 1};
    } else if (name == "hsl" || name == "hsla") {
        const auto h = Hue(*a[0]), s = Fraction(*a[1]), l = Fraction(*a[2]);
        if (!h || !s || !l) return std::nullopt;
        color = FromHsl(*h, *s, *l);
    } else if (name == "hwb") {
        const auto h = Hue(*a[0]), w = Fraction(*a[1]), b = Fraction(*a[2]);
        if (!h || !w || !b) return std::nullopt;
        double white = *w, black = *b;
        if (white + black >= 1) {
            const double gray = 255 * white / (white + black);
            color = {gray, gray, gray, 1};
        } else {
            color = FromHsl(*h, 1, 0.5);
            for (double* channel : {&color.red, &color.green, &color.blue})
                *channel = *channel * (1 - white - black) + 255 * white;
        }
    } else {
        return std::nullopt;
    }
    if (args->alphaGiven) {
        const auto alpha = Alpha(*a[3]);
        if (!alpha) return std::nullopt;
        color.alpha = *alpha;
    }
    return color;
}

}  // namespace

std::optional<CssColor> NamedColor(std::string_view lowerName) {
    for (const NamedRow& row : kNamed) {
        if (row.name == lowerName)
            return CssColor{double(row.rgb >> 16), double((row.rgb >> 8) & 0xff), double(row.rgb & 0xff),
                            1};
    }
    if (lowerName == "transparent") return CssColor{0, 0, 0, 0};
    return std::nullopt;
}

std::optional<CssColor> ReadColor(const std::vector<Token>& tokens, size_t first, size_t end) {
    while (first < end && tokens[first].kind == TokenKind::Space) ++first;
    while (end > first && tokens[end - 1].kind == TokenKind::Space) --end;
    if (first >= end) return std::nullopt;
    const Token& t = tokens[first];
    if (t.kind == TokenKind::Function) {
        if (t.close + 1 != end || t.close >= tokens.size()) return std::nullopt;
        return FunctionColor(tokens, first);
    }
    if (end != first + 1) return std::nullopt;
    if (t.kind == TokenKind::Hash) return HashColor(t.number);
    if (t.kind == TokenKind::Ident) {
        return NamedColor(Lower(t.text));
    }
    return std::nullopt;
}

std::string HexText(const CssColor& color) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (double channel : {color.red, color.green, color.blue}) {
        const double over = color.alpha * Clamp(channel, 0, 255) + (1 - Clamp(color.alpha, 0, 1)) * 255;
        const int v = static_cast<int>(std::lround(Clamp(over, 0, 255)));
        text += kDigits[v >> 4];
        text += kDigits[v & 15];
    }
    return text;
}

}  // namespace rv12::prepare

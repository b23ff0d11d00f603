#include <gtest/gtest.h>

#include <string>

#include "cssom/style_sheet.h"
#include "parser/selector_builder.h"

namespace rv12 {
namespace {

// Each selector as kind letter and text; class selectors add (element|class).
std::string DumpSelectors(std::string_view text) {
    StyleSheet sheet;
    sheet.BeginRule();
    if (!AddSelectors(text, sheet)) return "null";
    sheet.AddDeclaration(prop::Color, "red");
    sheet.KeepRule();
    std::string out;
    for (const Selector& selector : sheet.AllSelectors()) {
        if (!out.empty()) out += ' ';
        switch (selector.GetKind()) {
            case SelectorKind::Simple: out += "S:"; break;
            case SelectorKind::Universal: out += "U:"; break;
            case SelectorKind::Class: out += "C:"; break;
            case SelectorKind::Base: out += "?:"; break;
        }
        out += selector.GetText();
        if (selector.GetKind() == SelectorKind::Class) {
            out += "(";
            out += selector.GetElement();
            out += "|";
            out += selector.GetClassName();
            out += ")";
        }
    }
    return out;
}

// The first dot ends the element, so p.a.b gives p and a.b. A # acts as that dot only where the
// text has none: p#intro is stored as p.intro, while a#b.c keeps its #.
TEST(SelectorParsing, BuildsOneSelectorPerPiece) {
    static const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"h1", "S:h1"},
        {"h1,h2", "S:h1 S:h2"},
        {"h1,,h2,", "S:h1 S:h2"},
        {",h1", "S:h1"},
        {"h 1\t,\x01h2", "S:h1 S:h2"},
        {"*", "U:*"},
        {"**", "S:**"},
        {"*.x", "C:*.x(*|x)"},
        {".note", "C:.note(|note)"},
        {"p.note", "C:p.note(p|note)"},
        {"p.a.b", "C:p.a.b(p|a.b)"},
        {"p.", "C:p.(p|)"},
        {"p#intro", "C:p.intro(p|intro)"},
        {"#intro", "C:.intro(|intro)"},
        {"a#b.c", "C:a#b.c(a#b|c)"},
        {"p.a#b", "C:p.a#b(p|a#b)"},
        {"divp", "S:divp"},
        {"a:hover", "S:a:hover"},
        {"ul>li", "S:ul>li"},
        {"H1,h1", "S:H1 S:h1"},
        {"M\xFCller", "S:M\xFCller"},
        {",", ""},
        {",,", ""},
        {"", "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(DumpSelectors(c.text), c.expected) << "text: " << c.text;
}

// A byte up to 0x20, or 0x7F, is dropped wherever it stands in a selector
// list of any length; the bytes around it, those of 0x80 and up too, stay.
TEST(SelectorParsing, DropsWhitespaceAndControlBytesAnywhere) {
    const std::string names = "h1,p.note\xA0,x\xFF,div.a-b_c,item-2";
    for (size_t length = 1; length <= names.size(); ++length) {
        const std::string list = names.substr(0, length);
        const std::string expected = DumpSelectors(list);
        for (size_t at = 0; at <= length; ++at) {
            for (const char dropped : {'\0', '\t', '\n', ' ', '\x1F', '\x7F'}) {
                std::string text = list;
                text.insert(at, 1, dropped);
                EXPECT_EQ(DumpSelectors(text), expected)
                    << int(dropped) << " at " << at << " of " << list;
            }
        }
    }
}

}  // namespace
}  // namespace rv12

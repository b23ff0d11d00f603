// Sheets before and after preparing: each rewrite the import needs, and the
// text around it passed through byte for byte.
#include "prepare/prepare_sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace rv12::prepare {
namespace {

struct SheetCase {
    const char* css;
    const char* prepared;
};

void ExpectPrepared(const SheetCase* cases, size_t count, const PrepareOptions& options = {}) {
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(PrepareSheet(cases[i].css, options).text, cases[i].prepared)
            << "css: " << cases[i].css;
}

TEST(PrepareSheet, CustomProperties) {
    static const SheetCase kCases[] = {
        // :root and html in source order, the last one winning.
        {":root{--c:#f00}html{--c:#00f}p{color:var(--c)}",
         ":root{--c:#f00}html{--c:#00f}p{color: #00f}"},
        // The rule's own value before the root's; nested var().
        {":root{--a:2px;--b:var(--a)}p{--a:3px;margin-top:var(--b)}",
         ":root{--a:2px;--b:var(--a)}p{--a:3px;margin-top: 3px}"},
        // The fallback, itself holding var().
        {":root{--x:4px}p{padding-left:var(--y, var(--x))}", ":root{--x:4px}p{padding-left: 4px}"},
        // A name other rules declare alike; not one they disagree on.
        {".a{--w:2px}.a .b{border-top-width:var(--w)}", ".a{--w:2px}.a .b{border-top-width: 2px}"},
        {".a{--w:2px}.c{--w:3px}.b{border-top-width:var(--w)}",
         ".a{--w:2px}.c{--w:3px}.b{border-top-width:var(--w)}"},
        // The rules for the parts of the selector, as an element inherits from its
        // own other rules and its ancestors, before what other rules disagree on.
        {".card{--p:4px}.x{--p:9px}.card .body:hover{padding-top:var(--p)}",
         ".card{--p:4px}.x{--p:9px}.card .body:hover{padding-top: 4px}"},
        {".btn{--c:#111}.y{--c:#222}.btn:hover{color:var(--c)}",
         ".btn{--c:#111}.y{--c:#222}.btn:hover{color: #111}"},
        // Unknown names and cycles stay as written.
        {"p{color:var(--none)}", "p{color:var(--none)}"},
        {":root{--a:var(--b);--b:var(--a)}p{color:var(--a)}",
         ":root{--a:var(--b);--b:var(--a)}p{color:var(--a)}"},
        // Custom properties themselves pass through.
        {"p{--gap: 1rem ;}", "p{--gap: 1rem ;}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
}

TEST(PrepareSheet, Lengths) {
    static const SheetCase kCases[] = {
        {"p{font-size:1.25rem}", "p{font-size: 15pt}"},
        {"p{margin-left:0}", "p{margin-left: 0pt}"},
        // em where the import refuses it, against the rule's font size, else the root's.
        {"p{font-size:20px;margin-top:1em}", "p{font-size:20px;margin-top: 15pt}"},
        {"p{padding-top:.5em}", "p{padding-top: 6pt}"},
        // em where the import reads it stays.
        {"p{font-size:1.2em;text-indent:2em}", "p{font-size:1.2em;text-indent:2em}"},
        // Bare line heights by the single spacing of the preview: 1.5 draws as 125%.
        {"p{line-height:1.5}", "p{line-height: 125%}"},
        {"p{line-height:24px}", "p{line-height:24px}"},
        {"p{width:calc(1rem + 2px)}", "p{width: 13.5pt}"},
        {"p{width:calc(100% - 2px)}", "p{width:calc(100% - 2px)}"},
        {"p{font-size:clamp(1rem, 2vw, 2rem)}", "p{font-size: 19.2pt}"},
        {"p{font-size:large}h1{font-size:xx-small}", "p{font-size: 13.5pt}h1{font-size: 6.75pt}"},
        {"p{font-size:smaller}", "p{font-size: 83%}"},
        {"p{border-top-width:thin}", "p{border-top-width: 0.75pt}"},
        {"p{height:auto;margin:auto}", "p{height:auto;margin:auto}"},
        {"p{margin:0 auto}", "p{margin-top: 0pt; margin-bottom: 0pt}"},
        {"p{padding:1rem 5%}", "p{padding-top: 12pt; padding-bottom: 12pt}"},
        {"p{margin:1px 2px}", "p{margin:1px 2px}"},
        {"p{margin: 1rem 2px 3pt 4em}", "p{margin: 12pt 2px 3pt 48pt}"},
        {"p{width:inherit;font-size:initial}", "p{width:inherit;font-size:initial}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
    PrepareOptions fourteen;
    fourteen.rootFontSize = 14;
    static const SheetCase kRoot[] = {{"p{font-size:1rem}", "p{font-size: 10.5pt}"}};
    ExpectPrepared(kRoot, std::size(kRoot), fourteen);
}

TEST(PrepareSheet, Colors) {
    static const SheetCase kCases[] = {
        {"p{color:rgb(255 0 0)}", "p{color: #ff0000}"},
        {"p{color:rgb(100%,0%,0%)}", "p{color:rgb(100%,0%,0%)}"},  // the import reads this one
        {"p{color:rgba(0,0,0,.5)}", "p{color: #808080}"},          // over white
        {"p{color:rgb(0 0 255 / 50%)}", "p{color: #8080ff}"},
        {"p{color:hsl(120, 100%, 25%)}", "p{color: #008000}"},
        {"p{color:hsla(0deg 100% 50% / 1)}", "p{color: #ff0000}"},
        {"p{color:hwb(240 0% 0%)}", "p{color: #0000ff}"},
        {"p{color:#f008}", "p{color: #ff7777}"},
        {"p{color:#00ff0080}", "p{color: #7fff7f}"},
        {"p{color:rebeccapurple}", "p{color: #663399}"},
        {"p{color:Red}", "p{color:Red}"},
        {"p{color:#123;background-color:currentColor}", "p{color:#123;background-color: #112233}"},
        {"p{border-top-color:currentcolor}",
         "p{border-top-color:currentcolor}"},                                    // no color in the rule
        {"p{background-color:transparent}", "p{background-color:transparent}"},  // as if absent
        {"p{background:rgba(255,0,0,.5) url(a.png)}", "p{background: #ff8080 url(a.png)}"},
        {"p{color:rgb(1,2)}", "p{color:rgb(1,2)}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
}

TEST(PrepareSheet, Shorthands) {
    static const SheetCase kCases[] = {
        {"p{border:solid 1px red}", "p{border: 1px solid red}"},
        {"p{border-top:#ccc thin dashed}", "p{border-top: 0.75pt dashed #ccc}"},
        {"p{border:1px solid rgba(0,0,0,.5)}", "p{border: 1px solid #808080}"},
        {"p{border:1px solid red}", "p{border:1px solid red}"},
        {"p{border-color:rgb(0 0 0) red}", "p{border-color: #000000 red}"},
        {"p{font:italic bold 1rem/1.5 Georgia, serif}",
         "p{font-style: italic; font-weight: bold; font-size: 12pt; line-height: 125%; font-family: "
         "Georgia, serif}"},
        {"p{font:12px Arial}", "p{font-size: 12px; font-family: Arial}"},
        {"p{font:inherit}", "p{font:inherit}"},
        {"ul{list-style:none}ol{list-style:square inside}",
         "ul{list-style-type: none}ol{list-style:square inside}"},
        {"p{text-align:start}q{text-align:End}", "p{text-align: left}q{text-align: right}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
}

TEST(PrepareSheet, LogicalMarginsAsTheirPhysicalSides) {
    static const SheetCase kCases[] = {
        {"p{margin-inline-start:1rem;margin-inline-end:4px}", "p{margin-left: 12pt;margin-right: 4px}"},
        {"p{margin-block-start:0;Margin-Block-End:2pt}", "p{margin-top: 0pt;margin-bottom: 2pt}"},
        // A later logical side beats the physical one it is, as in a browser.
        {"p{margin-left:2px;margin-inline-start:6px}", "p{margin-left:2px;margin-left: 6px}"},
        // A value the import refuses keeps the declaration as written.
        {"p{margin-inline-start:auto;margin-inline-end:-1px}",
         "p{margin-inline-start:auto;margin-inline-end:-1px}"},
        // Padding has no place in the host: not renamed.
        {"p{padding-inline-start:1px}", "p{padding-inline-start:1px}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
    const PreparedSheet sheet = PrepareSheet("p{margin-inline-start:3px}");
    ASSERT_EQ(sheet.rewrites.size(), 1u);
    EXPECT_EQ(sheet.rewrites[0].property, "margin-inline-start");
    EXPECT_EQ(sheet.rewrites[0].after, "margin-left: 3px");
    EXPECT_NE(sheet.rewrites[0].reason.find("margin-left in horizontal left-to-right text"),
              std::string::npos);
}

TEST(PrepareSheet, FallbacksAndImportance) {
    static const SheetCase kCases[] = {
        // The author's fallback stays where the last value is one the host cannot hold.
        {"p{margin-top:10px;margin-top:5%}", "p{margin-top:10px;}"},
        {"p{color:#000;color:rgb(1,2)}", "p{color:#000;}"},
        // Refused outright, the later value never overrode the earlier one.
        {"p{width:10px;width:calc(100% - 2px)}", "p{width:10px;width:calc(100% - 2px)}"},
        // The marker goes; an important declaration moves after those it beats.
        {"p{font-weight:bold !important}", "p{font-weight: bold}"},
        {"p{color:red!important;color:blue}", "p{color:blue;color: red;}"},
        {"p{margin:0!important;margin-top:5px;}", "p{margin-top:5px;margin: 0pt;}"},
        {"p{color:red !important;font-weight:bold}", "p{color: red;font-weight:bold}"},
        // What the marker beats: the same property, its longhands and shorthands.
        {"p{font-size:2px!important;font-weight:bold}", "p{font-size: 2px;font-weight:bold}"},
        {"p{border-width:1px!important;border-top:2px solid red}",
         "p{border-top:2px solid red;border-width: 1px;}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
}

TEST(PrepareSheet, AtRules) {
    static const SheetCase kCases[] = {
        {"@media screen{p{color:red}}h1{color:blue}", "p{color:red}h1{color:blue}"},
        // A block that does not apply keeps the styles no other rule makes (the host
        // has them by name, on any medium) ...
        {"@media print{p{color:red}}h1{color:blue}", "p{color:red}h1{color:blue}"},
        // ... drops its first rule for a style that others make, which the import
        // never read, and leaves the later ones as the import read them.
        {"p{color:blue}@media print{p{color:red}}", "p{color:blue}"},
        {"p{color:blue}@media print{p{color:red}h1{margin:0}p{margin:0}}",
         "p{color:blue}h1{margin: 0pt}p{margin:0}"},
        // Names as the import makes them: blanks dropped, an id read as a class;
        // rules that apply after the block count too.
        {"@media print{h2{margin:0}p.x{margin:0}a  b{margin:0}}p#x{color:blue}ab{color:red}",
         "h2{margin: 0pt}p.x{margin:0}a  b{margin:0}p#x{color:blue}ab{color:red}"},
        {"@media print{h2{margin:0}*{margin:0}}*{color:blue}",
         "h2{margin: 0pt}*{margin:0}*{color:blue}"},
        {"@media (min-width:768px){p{margin-top:0}}", "p{margin-top: 0pt}"},
        {"p{color:blue}@media (max-width:575.98px){p{color:red}}", "p{color:blue}"},
        {"p{color:#000}@media (prefers-color-scheme:dark){p{color:#fff}}", "p{color:#000}"},
        {"p{color:blue}@media screen and (prefers-reduced-motion:reduce){p{color:red}}",
         "p{color:blue}"},
        {"@media not print{p{color:red}}", "p{color:red}"},
        {"@supports (display:grid){@media all{p{color:red}}}", "p{color:red}"},
        {"p{color:blue}@supports not (display:grid){p{color:red}}", "p{color:blue}"},
        {"@import url(a.css);@charset \"x\";p{color:red}", "p{color:red}"},
        {"@font-face{font-family:X;src:url(x.woff)}p{color:red}", "p{color:red}"},
        {"@keyframes spin{from{color:red}to{color:blue}}p{color:red}", "p{color:red}"},
        {"@layer base{p{color:red}}@layer a,b;", "p{color:red}"},
    };
    ExpectPrepared(kCases, std::size(kCases));
    PrepareOptions print;
    print.medium = Medium::Print;
    static const SheetCase kPrint[] = {
        {"@media print{p{color:red}}@media screen{p{color:blue}}", "p{color:red}"},
    };
    ExpectPrepared(kPrint, std::size(kPrint), print);
}

// Nothing rewritten: every byte as it was, however odd.
TEST(PrepareSheet, PassesEverythingElseThrough) {
    static const char* const kTexts[] = {
        "",
        "p { color: red; }\r\n/* a comment */\n  h1{font-weight:bold}",
        "p{content:'}'; color: red}",
        "a[href$=\".pdf\"]::after { content: \";{\" }",
        "}} stray { p{color:red} ;",
        "p{color:red",
        "/* unclosed",
        "p{ unknown-thing: var(--x); transition: all .3s }",
        "p { a { color: red } }",
        "\xEF\xBB\xBFp{color:red}",
        "p{font-family:\"M\xFCller\"}",
        "p{margin-top:1px;;;}",
    };
    for (const char* text : kTexts) {
        const PreparedSheet sheet = PrepareSheet(text);
        EXPECT_EQ(sheet.text, text);
        EXPECT_TRUE(sheet.rewrites.empty()) << text;
    }
}

TEST(PrepareSheet, ReportsEachRewriteWhereItStands) {
    const PreparedSheet sheet = PrepareSheet(
        "@font-face{font-family:X}\n"
        "h1, p#intro {color: var(--nope); margin-top: 1rem !important}\n"
        "@media print{p{color:red}}");
    ASSERT_EQ(sheet.rewrites.size(), 4u);
    const Rewrite& face = sheet.rewrites[0];
    EXPECT_EQ(face.offset, 0u);
    EXPECT_EQ(face.before, "@font-face");
    EXPECT_EQ(face.kind, RewriteKind::Rewritten);
    const Rewrite& unknown = sheet.rewrites[1];
    EXPECT_EQ(unknown.kind, RewriteKind::LeftAsWritten);
    EXPECT_EQ(unknown.offset, 39u);
    EXPECT_EQ(unknown.before, "color: var(--nope)");
    EXPECT_EQ(unknown.reason, "the custom property --nope is not declared");
    EXPECT_EQ(unknown.styles, (std::vector<std::string>{"h1", "p.intro"}));
    const Rewrite& margin = sheet.rewrites[2];
    EXPECT_EQ(margin.property, "margin-top");
    EXPECT_EQ(margin.before, "margin-top: 1rem !important");
    EXPECT_EQ(margin.after, "margin-top: 12pt");
    EXPECT_EQ(margin.reason, "rem at a root font size of 12pt; !important removed");
    EXPECT_EQ(sheet.rewrites[3].before, "@media print");
    EXPECT_EQ(sheet.text, "\nh1, p#intro {color: var(--nope); margin-top: 12pt}\np{color:red}");
}

// A later rule for the same style beats an important declaration in the
// import, never in a browser: a copy of it follows the later rule.
TEST(PrepareSheet, KeepsImportanceAcrossRules) {
    const PreparedSheet sheet =
        PrepareSheet("p, div  #x{color:red!important}\ndiv#x{color:blue}\nh1{color:green}");
    EXPECT_EQ(sheet.text,
              "p, div  #x{color: red}\ndiv#x{color:blue}\ndiv  #x { color: red }\nh1{color:green}");
    ASSERT_EQ(sheet.rewrites.size(), 2u);
    EXPECT_EQ(sheet.rewrites[1].kind, RewriteKind::Rewritten);
    EXPECT_EQ(sheet.rewrites[1].before, "color:blue");
    EXPECT_EQ(sheet.rewrites[1].after, "div  #x { color: red }");
    EXPECT_EQ(sheet.rewrites[1].styles, std::vector<std::string>{"div.x"});
    // Inside a block that is unwrapped, the copy stays before the block's end goes.
    EXPECT_EQ(PrepareSheet("p{margin:0!important}@media screen{p{margin-top:5px}}").text,
              "p{margin: 0pt}p{margin-top:5px}\np { margin: 0pt }");
}

TEST(StyleNames, AsTheImportNamesSelectors) {
    EXPECT_EQ(StyleNames("h1 , div p"), (std::vector<std::string>{"h1", "divp"}));
    EXPECT_EQ(StyleNames("#a, p#b, a#b.c, *"), (std::vector<std::string>{".a", "p.b", "a#b.c", "*"}));
    EXPECT_EQ(StyleNames(",,/* x */ q"), std::vector<std::string>{"q"});
}

}  // namespace
}  // namespace rv12::prepare

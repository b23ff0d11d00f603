// The preview page: what reaches its CSS contexts, how a record is drawn,
// which rules and findings each style gets, and that no input changes the
// page's structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "calls/tool_error.h"
#include "diagnostics/host_bytes.h"
#include "diagnostics/source_places.h"
#include "preview/preview.h"
#include "preview/preview_author.h"
#include "preview/preview_digest.h"
#include "preview/preview_host.h"
#include "text/html_text.h"

namespace rv12css {
namespace {

using rv12::diagnostics::LineIndex;
using rv12::diagnostics::ScanBlocks;
using rv12::diagnostics::SourceBlock;
using rv12::diagnostics::SourceDeclaration;
using rv12::diagnostics::SourceSelector;
using rv12::support::AttributeEntryDef;
using rv12::support::StyleDef;

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Finds the data file beside this source file, through the path the compiler saw, so the source
// tree must still be there when the test runs. A file that cannot be opened is recorded as a
// failure but does not stop the test: the caller gets an empty vector and goes on.
std::vector<uint8_t> ReadTestFile(const char* name) {
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / name;
    // Binary mode keeps line ends and high bytes as they are on disk, which matters to tests that
    // count lines and compare bytes.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- the author's declarations, made anew ---------------------------------

TEST(PreviewAuthor, RemakesCheckedValuesAndRefusesTheRest) {
    static const struct {
        const char* name;
        const char* value;
        const char* css;      // empty: refused
        const char* refusal;  // part of the reason, for a refusal
    } cases[] = {
        {"color", "red", "color: red", ""},
        {"Font-Family", "Georgia,  'Times New Roman', serif",
         "font-family: Georgia, \"Times New Roman\", serif", ""},
        {"font", "bold 20pt/1.2 Arial", "font: bold 20pt/1.2 Arial", ""},
        {"margin", "0 auto !important", "margin: 0 auto", ""},
        {"width", "calc(100% - 2px)", "width: calc(100% - 2px)", ""},
        {"transition", "color .15s ease-in-out,background-color .15s",
         "transition: color .15s ease-in-out,background-color .15s", ""},
        {"box-shadow", "0 0 0 .2rem rgba(0,123,255,.25)", "box-shadow: 0 0 0 .2rem rgba(0,123,255,.25)",
         ""},
        {"line-height", "1.5e1px", "line-height: 1.5e1px", ""},
        {"--Main-Color", "#0d6efd", "--Main-Color: #0d6efd", ""},
        {"color", "var(--Main-Color)", "color: var(--Main-Color)", ""},
        // Strings are written anew: escapes read, every other character escaped.
        {"font-family", "\"</style><script>x</script>\"",
         "font-family: \"\\3c \\2f style\\3e \\3c script\\3e x\\3c \\2f script\\3e \"", ""},
        {"content", "'it\\'s' \"\\201C\"", "content: \"it\\27 s\" \"\\201c \"", ""},
        {"content", "\"caf\xE9\"", "content: \"caf\\e9 \"", ""},
        {"content", "\"\\0\"", "content: \"\\fffd \"", ""},
        // Anything that loads, or is not plain CSS, stays off the sample.
        {"background", "url(x.png)", "", "url() names a file"},
        {"background", "URL( \"javascript:alert(1)\" )", "", "url() names a file"},
        {"background-image", "image-set(\"a.png\" 1x)", "", "image-set() names a file"},
        {"width", "expression(alert(1))", "", "does not draw expression()"},
        {"color", "red;}</style><script>", "", "not CSS"},
        {"color", "red\\9", "", "not CSS"},
        {"color", "#12345", "", "not CSS"},
        {"color", "rgb(1, 2, 3", "", "not CSS"},
        {"color", "red)", "", "not CSS"},
        {"color", "\"unclosed", "", "not CSS"},
        {"color", "red !ie", "", "not CSS"},
        {"color", "caf\xE9", "", "not CSS"},
        {"color", "a<b", "", "not CSS"},
        {"color", "", "", "not CSS"},
        {"x<y", "1", "", "not a property name"},
        {"-", "1", "", "not a property name"},
        {"1a", "1", "", "not a property name"},
    };
    for (const auto& c : cases) {
        const AuthorCss css = RemakeDeclaration(c.name, c.value);
        const std::string where = std::string(c.name) + ": " + c.value;
        EXPECT_EQ(css.css, c.css) << where;
        if (*c.css == '\0') {
            EXPECT_NE(css.refusal.find(c.refusal), std::string::npos) << where << " -> " << css.refusal;
        }
        // Nothing the page's parser could take for the end of a declaration,
        // an attribute or a style block.
        EXPECT_EQ(css.css.find_first_of(";{}<>&'"), std::string::npos) << where;
    }
}

// ---- text for the page --------------------------------------------------

TEST(PreviewHtml, EscapesEveryTextForElementsAndAttributes) {
    static const struct {
        const char* utf8;
        const char* escaped;
    } cases[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
        {"&lt", "&amp;lt"},
        {"tab\tline\n", "tab\tline\n"},
        {"x\x01y\x7fz\r", "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD"},
        {"\xC2\x85", "\xEF\xBF\xBD"},                              // a C1 control
        {"\xC3", "\xEF\xBF\xBD"},                                  // cut short
        {"\xC3(", "\xEF\xBF\xBD("},                                // a lead byte without its tail
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate's bytes
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Escaped(c.utf8), c.escaped) << c.utf8;
}

// The space after each hex escape ends it. Without it, the backslash before "c" in the second case
// would come out as "\5cc" and be read as the one character U+05CC instead of a backslash and a
// "c".
TEST(PreviewHtml, MakesCssStringsOfEscapesAndReadsAnsiText) {
    EXPECT_EQ(CssString("Times New Roman"), "\"Times New Roman\"");
    EXPECT_EQ(CssString("a\"b\\c;</style>"), "\"a\\22 b\\5c c\\3b \\3c \\2f style\\3e \"");
    // The explicit length of 3 carries the zero byte into the string; a plain literal would stop
    // at "a". The byte comes out as \fffd, which is also what CSS makes of an escaped zero.
    EXPECT_EQ(CssString(std::string("a\0b", 3)), "\"a\\fffd b\"");
    // Escapes are made per character and not per byte: the three bytes E2 82 AC are U+20AC and
    // give one escape.
    EXPECT_EQ(CssString("\xE2\x82\xAC"), "\"\\20ac \"");
    // The code page's own reading: 0x80 is the euro sign, 0x81 has no
    // character and stands for U+0081.
    EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80\x81"), "caf\xC3\xA9 \xE2\x82\xAC\xC2\x81");
    EXPECT_EQ(AnsiToUtf8("plain"), "plain");
}

TEST(PreviewDigest, HashesAndEncodesAsThePolicyWantsThem) {
    static const struct {
        std::string text;
        const char* base64;
    } cases[] = {
        {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
        {std::string(55, 'a'),
         "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg="},  // the length still fits the last chunk
        {std::string(64, 'a'), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
    };
    for (const auto& c : cases) {
        const std::array<uint8_t, 32> digest = Sha256(c.text);
        EXPECT_EQ(Base64(digest.data(), digest.size()), c.base64) << c.text.size() << " bytes";
    }
    const uint8_t foo[] = {'f', 'o', 'o'};
    EXPECT_EQ(Base64(foo, 1), "Zg==");
    EXPECT_EQ(Base64(foo, 2), "Zm8=");
    EXPECT_EQ(Base64(foo, 3), "Zm9v");
}

// ---- where the rules stand ------------------------------------------------

// "line:text" per selector and "name=value" per declaration, per block.
std::string BlocksDump(const std::string& css) {
    const LineIndex lines(css);
    std::string dump;
    for (const SourceBlock& block : ScanBlocks(css)) {
        dump += "[";
        for (const SourceSelector& s : block.selectors)
            dump += std::to_string(lines.LineOf(s.offset)) + ":" +
                    rv12::diagnostics::WrittenText(css, s) + " ";
        dump += "|";
        for (const SourceDeclaration& d : block.declarations) dump += " " + d.name + "=" + d.value;
        dump += block.closed ? "]" : " (open)]";
    }
    return dump;
}

TEST(PreviewSource, CutsBlocksAsTheScannerDoesAndKeepsWhatTheAuthorWrote) {
    // The rows fix the cutting rules. A "}" ends the block even inside quotes, so content keeps
    // just the opening quote and "x:y" is lost. A ";" outside a block drops what came before it.
    // The text between two closing comment marks is still comment when two were opened. The first
    // colon splits name from value, so "d:e:f" is d with "e:f". Runs of white space in a selector
    // become one space.
    static const struct {
        const char* css;
        const char* dump;
    } cases[] = {
        {"h1 , h2 {color:red}", "[1:h1 1:h2 | color=red]"},
        {"div\n  p {a: b c}", "[1:div p | a=b c]"},
        {"@import x; h1 {a:b}", "[1:h1 | a=b]"},
        {"h1; h2 {a:b}", "[1:h2 | a=b]"},
        {"h1/* x, y */{ color :\tred ; ; font: 1pt/2 'A B' }", "[1:h1 | color=red font=1pt/2 'A B']"},
        {"/* a /* b */ c */ h1 {a:b}", "[1:h1 | a=b]"},
        {"h1 {content: '}'; x:y}", "[1:h1 | content=']"},
        {"h1 {a:b} h2 {c:d", "[1:h1 | a=b][1:h2 | c=d (open)]"},
        {"@media print { h1 { color: red } }", "[1:@media print | h1 { color=red]"},
        {"a {b:c}\n\n.x,\n.y {d:e:f}", "[1:a | b=c][3:.x 4:.y | d=e:f]"},
        {"{a:b} , {c:d}", "[| a=b][| c=d]"},
    };
    for (const auto& c : cases) EXPECT_EQ(BlocksDump(c.css), c.dump) << c.css;
}

// ---- a record, drawn ----------------------------------------------------

rv12::support::DecodedStyle Decoded(const StyleDef& style) {
    // The style goes through its stored byte form and back, so the sample is drawn from what a
    // record holds and not from the builder's own fields.
    const std::vector<uint8_t> bytes = rv12::support::BuildStyleRecord(style);
    // The count of 1 matches the single record built above, and front() relies on the decoder
    // returning it.
    return rv12::support::DecodeStyleRecords(bytes.data(), bytes.size(), 1).front();
}

std::array<uint8_t, 32> CellPayload() {
    std::array<uint8_t, 32> t{};
    const uint16_t sides[8] = {10, 0,  20, 40,
                               80, 40, 80, 0};  // borders, then paddings: left, top, right, bottom
    for (size_t i = 0; i < 8; ++i) rv12::diagnostics::WriteU16(&t[2 * i], sides[i]);
    rv12::diagnostics::WriteU32(&t[16], 0x00F3E2D9);
    rv12::diagnostics::WriteU32(&t[20], 1);
    rv12::diagnostics::WriteU32(&t[28], 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x200);
    return t;
}

TEST(PreviewHost, DrawsTheRecordAsTheHostStoresIt) {
    using rv12::support::CharacterStyle;
    using rv12::support::ParagraphStyle;
    const StyleDef noFlags = CharacterStyle("c").Italic(1).FontHeight(-240).TextColor(0xFF).CharFlags(0);
    static const struct {
        const char* what;
        StyleDef style;
        SampleShape shape;
        const char* css;
        std::vector<std::string> markers;
        const char* markerWidth;
    } cases[] = {
        {"size and color",
         ParagraphStyle("p").FontHeight(-400).TextColor(0x00FF0000),
         SampleShape::Paragraph,
         "font-size: 20pt; font-style: normal; color: #0000ff",
         {},
         ""},
        {"face, weight and italic",
         ParagraphStyle("p").FaceName("Courier New").FontWeight(700).Italic(1),
         SampleShape::Paragraph,
         "font-family: \"Courier New\"; font-weight: 700; font-style: italic; color: WindowText",
         {},
         ""},
        {"a face name is a CSS string",
         ParagraphStyle("p").FaceName("a\";}</style>").TextColor(0),
         SampleShape::Paragraph,
         "font-family: \"a\\22 \\3b \\7d \\3c \\2f style\\3e \"; font-style: normal; color: #000000",
         {},
         ""},
        {"flags name what a character style sets",
         CharacterStyle("c").Italic(1).Underline(1).StrikeOut(1).BackColor(0x50000000),
         SampleShape::Character,
         "font-style: italic; text-decoration-line: underline line-through; background-color: Window",
         {},
         ""},
        {"a character style's fields without their flags", noFlags, SampleShape::Character, "", {}, ""},
        {"alignment and spacing",
         ParagraphStyle("p")
             .TextColor(0)
             .ParaAlign(0xC001)
             .LeftIndent(-360)
             .RightIndent(1)
             .SpaceBefore(200)
             .SpaceAfter(10)
             .FirstLineIndent(283)
             .LineSpacing(0x8000 + 280),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; text-align: justify; break-inside: avoid; line-height: "
         "14pt; "
         "margin-left: -18pt; margin-right: 0.05pt; margin-top: 10pt; margin-bottom: 0.5pt; "
         "text-indent: 14.15pt",
         {},
         ""},
        {"percent spacing counts from single spacing",
         ParagraphStyle("p").TextColor(0).LineSpacing(150),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; line-height: 180%",
         {},
         ""},
        {"an odd percentage",
         ParagraphStyle("p").TextColor(0).LineSpacing(33),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; line-height: 39.6%",
         {},
         ""},
        {"frame sides and a double line",
         ParagraphStyle("p").TextColor(0).FrameFlags(0x45).FrameWidth(20).FramePadding(40),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; border-left: 1pt double; border-top: 1pt double; padding: "
         "2pt",
         {},
         ""},
        {"padding counts only with its flag",
         ParagraphStyle("p").TextColor(0).FrameFlags(0x2A).FrameWidth(30).FramePadding(40).ParaFlags(
             0x180),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; border-right: 1.5pt solid; border-bottom: 1.5pt solid",
         {},
         ""},
        {"a numbered list with a hanging indent",
         ParagraphStyle("p").TextColor(0).ListType(3).LeftIndent(360).FirstLineIndent(-360),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; margin-left: 18pt; text-indent: -18pt",
         {"1.", "2."},
         "18pt"},
        {"roman numerals inside",
         ParagraphStyle("p").TextColor(0).ListType(6),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000",
         {"I.", "II."},
         ""},
        {"square bullets",
         ParagraphStyle("p").TextColor(0).ListType(2).BulletChar(127),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000",
         {"\xE2\x96\xAA", "\xE2\x96\xAA"},
         ""},
        {"a list type the export reads as bullets",
         ParagraphStyle("p").TextColor(0).ListType(0).ParaFlags(0x800),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000",
         {"\xE2\x80\xA2", "\xE2\x80\xA2"},
         ""},
        {"an imported record without a list",
         ParagraphStyle("p").TextColor(0).ListType(0).ParaFlags(0),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000",
         {},
         ""},
        {"relative size and white space",
         ParagraphStyle("p")
             .TextColor(0)
             .Attribute(AttributeEntryDef::WithNumber(2, 5, 3, 120))
             .Attribute(AttributeEntryDef::Plain(8, 26)),
         SampleShape::Paragraph,
         "font-style: normal; color: #000000; font-size: 120%; white-space: pre",
         {},
         ""},
        {"a table cell",
         ParagraphStyle("td").TextColor(0).Attribute(AttributeEntryDef::WithTable(1, CellPayload())),
         SampleShape::TableCell,
         "font-style: normal; color: #000000; border-left: 0.5pt solid; border-right: 1pt solid; "
         "border-bottom: 2pt solid; padding: 2pt 4pt 0pt 4pt; background-color: #d9e2f3; "
         "vertical-align: middle",
         {},
         ""},
        {"neither kind", ParagraphStyle("x").Type(0).FontHeight(-240), SampleShape::None, "", {}, ""},
    };
    for (const auto& c : cases) {
        const HostSample sample = SampleOfRecord(Decoded(c.style));
        EXPECT_EQ(int(sample.shape), int(c.shape)) << c.what;
        EXPECT_EQ(sample.css, c.css) << c.what;
        EXPECT_EQ(sample.markers, c.markers) << c.what;
        EXPECT_EQ(sample.markerWidth, c.markerWidth) << c.what;
        EXPECT_TRUE(sample.notes.empty()) << c.what;
    }
}

TEST(PreviewHost, NamesValuesThePageCannotDraw) {
    const HostSample sample = SampleOfRecord(Decoded(rv12::support::ParagraphStyle("p")
                                                         .TextColor(0x12000000)
                                                         .BackColor(0x01020304)
                                                         .FontWeight(2000)));
    EXPECT_EQ(sample.css, "font-style: normal");
    ASSERT_EQ(sample.notes.size(), 3u);
    EXPECT_NE(sample.notes[0].find("2000"), std::string::npos);
    EXPECT_NE(sample.notes[1].find("0x12000000"), std::string::npos);
    EXPECT_NE(sample.notes[2].find("0x01020304"), std::string::npos);
}

// ---- each style with its rules, findings and exported rule ---------------

const StylePreview& Named(const PreviewModel& model, const std::string& name) {
    // Gives a reference into the model, which must therefore outlive its use.
    for (const StylePreview& s : model.styles)
        if (s.name == name) return s;
    // An unknown name fails the test without ending it, and the first style stands in so that the
    // reference stays valid. The model must hold at least one style, so check the count before
    // calling this.
    ADD_FAILURE() << "no style " << name;
    return model.styles.front();
}

// Writes a finding as "line:kind", for example "2:unknown-property", so that a whole list with its
// order can be compared at once. The pointers must not be null.
std::vector<std::string> Kinds(const std::vector<const Finding*>& findings) {
    std::vector<std::string> kinds;
    for (const Finding* f : findings) kinds.push_back(std::to_string(f->line) + ":" + KindName(f->kind));
    return kinds;
}

// Writes a declaration as "line text", which shows both its origin and its place among
// declarations gathered from several rules.
std::vector<std::string> Author(const StylePreview& s) {
    std::vector<std::string> lines;
    for (const AuthorDeclaration& d : s.author) lines.push_back(std::to_string(d.line) + " " + d.text);
    return lines;
}

TEST(PreviewModel, GivesEachStyleItsSelectorsRulesAndFindings) {
    const PreviewModel model = BuildPreview(Bytes("@import x;\n"
                                                  "h1 {colour: red; color: red}\n"
                                                  "h2, h1 {color: blue; margin: 1pt}\n"
                                                  "b {display: none}\n"
                                                  "i {display: inline; font-style: italic}\n"
                                                  "@media print { p {color: red} }\n"),
                                            "t.css");
    EXPECT_EQ(model.file, "t.css");
    EXPECT_EQ(model.rules, 5u);
    ASSERT_EQ(model.styles.size(), 4u);
    const StylePreview& h1 = Named(model, "h1");
    EXPECT_EQ(h1.kind, StyleKind::Paragraph);
    ASSERT_EQ(h1.selectors.size(), 2u);
    EXPECT_EQ(h1.selectors[0].line, 2u);
    EXPECT_EQ(h1.selectors[1].line, 3u);
    // The last color wins; declarations keep the order of the text.
    EXPECT_EQ(Author(h1), (std::vector<std::string>{"2 colour: red", "3 color: blue", "3 margin: 1pt"}));
    // The repeated name concerns h1 alone; what its rules drop concerns both.
    EXPECT_EQ(Kinds(h1.findings),
              (std::vector<std::string>{"2:unknown-property", "3:repeated-selector"}));
    const StylePreview& h2 = Named(model, "h2");
    EXPECT_EQ(Author(h2), (std::vector<std::string>{"3 color: blue", "3 margin: 1pt"}));
    EXPECT_TRUE(h2.findings.empty());
    // The at-rule's block ends at the first "}"; the last one is left over.
    EXPECT_EQ(Kinds(model.general),
              (std::vector<std::string>{"1:at-rule", "6:at-rule-block", "6:no-style",
                                        "6:unknown-property", "6:no-block"}));
    ASSERT_EQ(model.unmade.size(), 1u);
    EXPECT_EQ(model.unmade[0].selector.text, "@media print");
    EXPECT_EQ(model.unmade[0].selector.line, 6u);

    const StylePreview& b = Named(model, "b");
    EXPECT_EQ(b.kind, StyleKind::Skipped);
    EXPECT_EQ(b.host.shape, SampleShape::None);
    EXPECT_EQ(Named(model, "i").kind, StyleKind::Character);
    EXPECT_EQ(Named(model, "i").host.shape, SampleShape::Character);

    // Each rule the export writes goes to its own style; a skipped one gets none.
    EXPECT_EQ(h1.exported,
              "h1 {margin-left: 1pt;margin-right: 1pt;margin-top: 1pt;margin-bottom: 1pt;"
              "font-style: normal;color: #0000ff;background-color: #ffffff;}");
    EXPECT_EQ(b.exported, "");
    EXPECT_EQ(Named(model, "i").exported, "i {font-style: italic;background-color: #ffffff;}");
    EXPECT_TRUE(model.exportFailure.empty());
}

// A text without a single rule, whether empty or just a comment, throws instead of giving a model
// with no styles.
TEST(PreviewModel, FailsAsTheImportFails) {
    EXPECT_THROW(BuildPreview(Bytes("/* nothing */"), "n.css"), ToolError);
    EXPECT_THROW(BuildPreview(Bytes(""), "e.css"), ToolError);
}

// ---- the page's structure -----------------------------------------------

struct Tag {
    std::string name;                                             // "/p" for an end tag
    // Pairs in the order written, kept as a list so that a repeated attribute shows up instead of
    // being merged.
    std::vector<std::pair<std::string, std::string>> attributes;  // values decoded
};

// Undoes the five references in one pass from left to right and does not look again at what it has
// written: "&amp;lt;" becomes "&lt;" and not "<". The argument's type tells this overload from the
// one that takes a style.
std::string Decoded(std::string value) {
    static const std::pair<const char*, const char*> kReferences[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    std::string out;
    for (size_t i = 0; i < value.size();) {
        bool replaced = false;
        for (const auto& [reference, text] : kReferences) {
            // Near the end of the text compare() takes the characters that are left, so a
            // reference cut short is simply unequal and is copied as it stands.
            if (value.compare(i, std::char_traits<char>::length(reference), reference) == 0) {
                out += text;
                i += std::char_traits<char>::length(reference);
                replaced = true;
                break;
            }
        }
        if (!replaced) out += value[i++];
    }
    return out;
}

// The tags of a page as an HTML tokenizer meets them: quoted attribute
// values end at their quote, style and script end at their end tag.
std::vector<Tag> Tags(const std::string& html) {
    std::vector<Tag> tags;
    size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        if (html.compare(i, 2, "<!") == 0) {
            i = html.find('>', i);
            continue;
        }
        Tag tag;
        size_t j = i + 1;
        if (html[j] == '/') tag.name += html[j++];
        while (j < html.size() && std::isalnum(uint8_t(html[j])))
            tag.name += char(std::tolower(uint8_t(html[j++])));
        for (;;) {
            while (j < html.size() && (html[j] == ' ' || html[j] == '\n' || html[j] == '/')) ++j;
            if (j >= html.size() || html[j] == '>') break;
            std::string name, value;
            while (j < html.size() && !std::strchr(" =>\n", html[j])) name += html[j++];
            if (html[j] == '=') {
                const char quote = html[++j];
                if (quote == '"' || quote == '\'') {
                    const size_t end = html.find(quote, j + 1);
                    value = html.substr(j + 1, end - j - 1);
                    j = end + 1;
                } else {
                    while (j < html.size() && !std::strchr(" >\n", html[j])) value += html[j++];
                }
            }
            tag.attributes.emplace_back(name, Decoded(value));
        }
        i = j;
        if (tag.name == "style" || tag.name == "script") i = html.find("</" + tag.name, i);
        tags.push_back(std::move(tag));
    }
    return tags;
}

// Reduces a tag to its name and attribute names, so <p class="a"> becomes "p class". Values are
// left out because they are where the two pages may differ.
std::vector<std::string> Skeleton(const std::vector<Tag>& tags) {
    std::vector<std::string> skeleton;
    for (const Tag& tag : tags) {
        std::string line = tag.name;
        for (const auto& attribute : tag.attributes) line += " " + attribute.first;
        skeleton.push_back(line);
    }
    return skeleton;
}

TEST(PreviewPage, HostileNamesAndValuesLeaveTheStructureAsItIs) {
    // The twin is the same text with every byte that means something to HTML
    // replaced by a letter (quotes only outside declaration blocks, where
    // they would change the CSS; within a value that the parser keeps, "<"
    // and ">" by "!", which it drops alike, so that the value stays as long).
    const std::vector<uint8_t> hostile = ReadTestFile("hostile.css");
    const std::string page = PreviewPage(hostile, "hostile.css");
    const std::string twin = PreviewPage(ReadTestFile("hostile_twin.css"), "hostile.css");
    const std::vector<Tag> tags = Tags(page);
    EXPECT_EQ(Skeleton(tags), Skeleton(Tags(twin)));

    static const std::set<std::string> kElements = {
        "html",    "head", "meta", "title",   "style",   "body", "header", "h1",    "h2",   "h3",
        "p",       "code", "ul",   "ol",      "li",      "b",    "div",    "input", "span", "details",
        "summary", "a",    "main", "article", "section", "pre",  "table",  "tr",    "td",   "script"};
    static const std::set<std::string> kAttributes = {
        "lang", "charset",   "http-equiv", "content", "name", "class",       "id",        "style",
        "href", "data-name", "open",       "hidden",  "type", "placeholder", "aria-label"};
    size_t scripts = 0;
    std::vector<std::string> names;
    for (const Tag& tag : tags) {
        const std::string element = tag.name[0] == '/' ? tag.name.substr(1) : tag.name;
        EXPECT_TRUE(kElements.count(element)) << element;
        scripts += tag.name == "script";
        for (const auto& [name, value] : tag.attributes) {
            EXPECT_TRUE(kAttributes.count(name)) << "<" << tag.name << " " << name << ">";
            if (name == "data-name") names.push_back(value);
        }
    }
    EXPECT_EQ(scripts, 1u);
    // Each name arrives whole, as the record holds it.
    const PreviewModel model = BuildPreview(hostile, "hostile.css");
    std::vector<std::string> expected;
    for (const StylePreview& s : model.styles) expected.push_back(Decoded(Escaped(s.name)));
    EXPECT_EQ(names, expected);
    EXPECT_NE(std::find(names.begin(), names.end(), "p\"onmouseover=\"alert(2)"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "<script>alert(4)<"), names.end());
}

}  // namespace
}  // namespace rv12css

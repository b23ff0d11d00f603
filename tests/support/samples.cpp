#include "support/samples.h"

#include <array>

namespace rv12::testing {
namespace {

using support::AttributeEntryDef;
using support::CharacterStyle;
using support::DocumentDef;
using support::DocumentLayout;
using support::ParagraphStyle;
using support::StyleDef;

std::vector<StyleDef> TypicalStyles() {
    std::array<uint8_t, 32> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 7);
    return {
        ParagraphStyle("[NORMAL]").FaceName("Times New Roman").FontHeight(-240),
        ParagraphStyle("Heading 1")
            .FaceName("Arial")
            .FontHeight(-320)
            .FontWeight(700)
            .SpaceBefore(240)
            .SpaceAfter(120)
            .ParaAlign(0x8001),
        ParagraphStyle("Heading 2").Parent(2).FontHeight(-280).Italic(1).ParaAlign(0xC000),
        ParagraphStyle("Body Text")
            .LeftIndent(360)
            .RightIndent(180)
            .FirstLineIndent(-180)
            .LineSpacing(150)
            .TextColor(0x00336699),
        ParagraphStyle("Quote")
            .Parent(4)
            .FrameFlags(0x2F)
            .FrameWidth(20)
            .FramePadding(60)
            .BackColor(0x00EEEEEE)
            .LineSpacing(0x8000 + 360),
        CharacterStyle("Emphasis").Italic(1).Underline(1),
        CharacterStyle("Strong").Parent(6).FontWeight(700).TextColor(0x000000FF).StrikeOut(1),
        CharacterStyle("Code").FaceName("Courier New").BackColor(0x40000000).FontHeight(-200),
        ParagraphStyle("List Bullet").ListType(2).BulletChar(183).LeftIndent(720).FirstLineIndent(-360),
        ParagraphStyle("List Number").ListType(3).ListParam1(1).ListParam2(32).LeftIndent(720),
        ParagraphStyle("List Roman").ListType(6).BackColor(0x50000000),
        ParagraphStyle("List Letters").Parent(10).ListType(4),
        ParagraphStyle("Caf\xC3\xA9 \xE2\x82\xAC").Underline(1).ParaAlign(0x4000),
        ParagraphStyle("\xE8\xA6\x8B\xE5\x87\xBA\xE3\x81\x97").FontWeight(400),
        ParagraphStyle("Table Cell")
            .Attribute(AttributeEntryDef::Plain(4, 200))
            .Attribute(AttributeEntryDef::WithNumber(7, 1, 3, -45))
            .Attribute(AttributeEntryDef::WithTable(9, table))
            .SpaceAfter(40),
        ParagraphStyle(""),                                  // skipped: no name
        CharacterStyle("Odd Type").Type(7).FontWeight(700),  // skipped: neither type
        ParagraphStyle("[NORMAL]").FontHeight(-300),         // a second one is a style like any other
    };
}

// Enough rules for the output buffer to be flushed several times.
std::vector<StyleDef> ManyStyles() {
    std::vector<StyleDef> styles{ParagraphStyle("[NORMAL]")};
    for (int i = 0; i < 80; ++i) {
        StyleDef s = ParagraphStyle("Generated style number " + std::to_string(i))
                         .FaceName("Face " + std::to_string(i % 7))
                         .FontHeight(int16_t(-200 - 20 * (i % 10)))
                         .FontWeight(i % 2 ? 700 : 400)
                         .TextColor(uint32_t(0x010203 * i))
                         .LeftIndent(int16_t(20 * i))
                         .SpaceBefore(int16_t(10 * i))
                         .FrameFlags(0x0F | 0x20)
                         .FrameWidth(uint16_t(5 + i))
                         .ListType(uint16_t(1 + i % 7));
        if (i > 0 && i % 5 == 0) s.Parent(int16_t(i));
        styles.push_back(s);
    }
    return styles;
}

}  // namespace

std::vector<SampleDocument> SampleDocuments() {
    std::vector<SampleDocument> docs;

    DocumentDef typical;
    typical.styles = TypicalStyles();
    docs.push_back({"typical", typical});

    DocumentDef entries = typical;
    entries.layout = DocumentLayout::Entries;
    entries.entrySizes = {10, 0, 3};
    entries.formatVersion = 1201;
    docs.push_back({"entries", entries});

    DocumentDef sections;
    sections.formatVersion = 900;
    sections.sections = {{u"Text", 2, 12}, {u"", 2, 0}, {u"Fonts and more", 2, 40}};
    sections.firstTableSize = 6;
    sections.secondTableSize = 10;
    sections.headerPartSize = 44;
    sections.styles = {ParagraphStyle("Only").FontWeight(700),
                       CharacterStyle("Link").Parent(1).Underline(1)};
    docs.push_back({"sections", sections});

    DocumentDef empty;
    docs.push_back({"no-styles", empty});

    // A rule longer than the writer's whole buffer.
    DocumentDef longName;
    longName.styles = {ParagraphStyle(std::string(9000, 'n')).FontWeight(700),
                       CharacterStyle("after").Italic(1)};
    docs.push_back({"long-name", longName});

    DocumentDef many;
    many.styles = ManyStyles();
    docs.push_back({"many-styles", many});
    return docs;
}

std::vector<SampleDocument> RefusedDocuments() {
    std::vector<SampleDocument> docs;
    DocumentDef badName;
    // The slash gets the second name refused; the good style ahead of it means that looking at the
    // first name alone is not enough.
    badName.styles = {ParagraphStyle("Fine"), ParagraphStyle("Not/fine").FontWeight(700)};
    docs.push_back({"refused-name", badName});

    DocumentDef tooNew;
    tooNew.formatVersion = 1202;
    tooNew.styles = {ParagraphStyle("Fine")};
    docs.push_back({"refused-version", tooNew});

    DocumentDef badKind;
    // The second section has 3 where the sections of the accepted sample have 2, and that alone
    // must cause the refusal.
    badKind.sections = {{u"Text", 2, 4}, {u"Other", 3, 4}};
    badKind.styles = {ParagraphStyle("Fine")};
    docs.push_back({"refused-section", badKind});
    return docs;
}

std::string SampleStyleSheet() {
    return "/* headings */\n"
           "h1 { font: bold 16pt Arial, sans-serif; color: #336699; margin: 12pt 0 6pt; text-align: "
           "center }\n"
           "h2, h3.sub { font-family: 'Times New Roman'; font-size: large; font-style: italic;"
           " page-break-before: always }\n"
           "p { line-height: 150%; text-indent: -9pt; margin-left: 18pt; background: rgb(238, 238, 238) "
           "}\n"
           "blockquote { border: 1pt double navy; padding: 3pt; border-left: 2px solid red }\n"
           "ul.square { list-style: square inside; margin: 0 }\n"
           "ol { list-style-type: lower-roman }\n"
           "li { display: list-item; list-style-type: decimal }\n"
           "em, .emphasis { font-style: italic; text-decoration: underline line-through }\n"
           "strong { font-weight: 700; color: RED; background-color: window }\n"
           "span.code { font-family: \"Courier New\", monospace; font-size: 9pt; display: inline }\n"
           "td, th { display: table-cell; vertical-align: middle; padding: 1pt 2pt; border: thin solid "
           "#000;"
           " width: 2in }\n"
           "table { display: table; float: left; width: 50%; height: 3cm }\n"
           "div.frame { position: absolute; left: 1in; top: 2cm; width: 10em; float: right }\n"
           "@media print { h1 { color: black } }\n"
           "@import url(other.css);\n"
           "h1 { color: green; letter-spacing: 1px }\n"
           "* { margin: 0 }\n"
           "p.note { font-size: smaller; line-height: 14pt; white-space: nowrap; page-break-inside: "
           "avoid }\n";
}

std::string LargeStyleSheet() {
    std::string css;
    // Long names make each record large, so the buffer fills after a
    // few hundred selectors.
    for (int i = 0; i < 400; ++i) {
        css += ".style-" + std::to_string(i) + "-" + std::string(60, char('a' + i % 26)) +
               " { color: #" + std::to_string(100000 + i) + "; margin: " + std::to_string(i % 40) +
               "pt; border: 1pt solid blue; font-family: Arial; text-align: justify }\n";
    }
    // One record larger than the whole buffer.
    css += std::string(33000, 'w') + " { color: navy }\n";
    // Names whose records have already moved into the block.
    for (int i = 0; i < 400; i += 37) {
        css += ".style-" + std::to_string(i) + "-" + std::string(60, char('a' + i % 26)) +
               " { color: red }\n";
    }
    return css;
}

}  // namespace rv12::testing

// One style in, its declarations out, through the export body and the writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "export/export_harness.h"
#include "platform/platform.h"

namespace rv12 {
namespace {

using support::CharacterStyle;
using support::ParagraphStyle;
using support::StyleDef;
using testing::DeclarationsOf;
using testing::ExportText;

// The rows of a table share one assertion, so what is printed on a mismatch to tell which row it
// was. An empty expected stands for a style that leaves no rule, because DeclarationsOf then hands
// back the whole, empty output.
struct Case {
    const char* what;
    StyleDef style;
    const char* expected;
};

// Takes a half-open range, so tables of different lengths can share it. EXPECT_EQ does not stop
// the test, and the rows after a mismatch are still checked.
void ExpectDeclarations(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(DeclarationsOf(c->style), c->expected) << c->what;
}

// Paragraph attributes count by value for both kinds of style; a character
// style keeps the character attributes out of the way.
StyleDef Para() { return CharacterStyle("S"); }

TEST(ConvertRecord, HeadingExampleByteForByte) {
    const std::string text = ExportText(
        {ParagraphStyle("Heading 1").FaceName("Arial").FontHeight(-320).FontWeight(700).Italic(0)});
    EXPECT_EQ(text,
              " Heading_1 {font-family: 'Arial';font-size: 16pt;font-weight: bold;"
              "font-style: normal;}\r\n");
}

TEST(ConvertRecord, ParagraphAttributes) {
    static const Case kCases[] = {
        {"right", Para().ParaAlign(0x4000), "text-align: right;"},
        {"center", Para().ParaAlign(0x8000), "text-align: center;"},
        {"justify and keep together", Para().ParaAlign(0xC001),
         "text-align: justify;page-break-inside: avoid;"},
        {"left and keep together", Para().ParaAlign(0x0001), "page-break-inside: avoid;"},
        {"negative indent", Para().LeftIndent(-360), "margin-left: -18pt;"},
        {"one twip", Para().LeftIndent(1), "margin-left: 0.05pt;"},
        {"ten twips", Para().LeftIndent(10), "margin-left: 0.5pt;"},
        {"two decimals", Para().RightIndent(283), "margin-right: 14.15pt;"},
        {"margins in order", Para().SpaceAfter(120).SpaceBefore(240).RightIndent(40).LeftIndent(20),
         "margin-left: 1pt;margin-right: 2pt;margin-top: 12pt;margin-bottom: 6pt;"},
        {"first line indent alone", Para().FirstLineIndent(-360), ""},
        {"proportional spacing", Para().LineSpacing(150), "line-height: 150%;"},
        {"exact spacing", Para().LineSpacing(0x8000 + 240), "line-height: 12pt;"},
        {"single spacing without parent", Para().LineSpacing(100), "line-height: 100%;"},
    };
    ExpectDeclarations(std::begin(kCases), std::end(kCases));
}

TEST(ConvertRecord, BordersAndPaddingCarryTheirUnit) {
    // The low four bits of the frame flags pick the sides: 1 left, 2 right, 4 top, 8 bottom. 0x45
    // is 0x40 + 4 + 1, a double line at left and top; 0x2A is 0x20 + 8 + 2, a solid one at right
    // and bottom.
    static const Case kCases[] = {
        {"left and top, double", Para().FrameFlags(0x45).FrameWidth(20),
         "border-left-width: 1pt;border-left-style: double;"
         "border-top-width: 1pt;border-top-style: double;"},
        {"single line is solid", Para().FrameFlags(0x2A).FrameWidth(30),
         "border-right-width: 1.5pt;border-right-style: solid;"
         "border-bottom-width: 1.5pt;border-bottom-style: solid;"},
        {"all sides in order, no line kind", Para().FrameFlags(0x0F).FrameWidth(0),
         "border-left-width: 0pt;border-left-style: solid;"
         "border-right-width: 0pt;border-right-style: solid;"
         "border-top-width: 0pt;border-top-style: solid;"
         "border-bottom-width: 0pt;border-bottom-style: solid;"},
        {"line kind without sides", Para().FrameFlags(0x40).FrameWidth(20), ""},
        {"padding", Para().FramePadding(40), "padding: 2pt;"},
        {"padding without its flag", Para().FramePadding(40).ParaFlags(0), ""},
        {"zero padding with its flag", Para().FramePadding(0), "padding: 0pt;"},
        {"largest width", Para().FrameFlags(0x1).FrameWidth(65535),
         "border-left-width: 3276.75pt;border-left-style: solid;"},
    };
    // Padding, unlike the other paragraph values here, needs its flag. FramePadding raises it,
    // even for 0, and ParaFlags(0) has to come afterwards to take it away again. The largest width
    // must stay positive: 65535 / 20 = 3276.75pt.
    ExpectDeclarations(std::begin(kCases), std::end(kCases));
}

TEST(ConvertRecord, Lists) {
    static const Case kCases[] = {
        {"decimal, hanging", Para().ListType(3).FirstLineIndent(-360),
         "list-style-type: decimal;list-style-position: outside;"},
        {"lower-alpha", Para().ListType(4), "list-style-type: lower-alpha;list-style-position: inside;"},
        {"upper-alpha", Para().ListType(5), "list-style-type: upper-alpha;list-style-position: inside;"},
        {"upper-roman", Para().ListType(6), "list-style-type: upper-roman;list-style-position: inside;"},
        {"lower-roman", Para().ListType(7), "list-style-type: lower-roman;list-style-position: inside;"},
        {"type 0 is bullets", Para().ListType(0).BulletChar(111).FirstLineIndent(0),
         "list-style-type: circle;list-style-position: inside;"},
        {"square", Para().ListType(2).BulletChar(127),
         "list-style-type: square;list-style-position: inside;"},
        {"filled dot", Para().ListType(2).BulletChar(183),
         "list-style-type: disc;list-style-position: inside;"},
        {"unknown type", Para().ListType(9).BulletChar(111),
         "list-style-type: circle;list-style-position: inside;"},
        {"no list", Para().ListType(1).BulletChar(111), ""},
    };
    ExpectDeclarations(std::begin(kCases), std::end(kCases));
}

TEST(ConvertRecord, CharacterAttributesCountByTheirFlags) {
    // The setters raise the flag of their attribute and CharFlags replaces the flags as a whole,
    // so it must be the last call in a row. CharFlags(0x10) after Underline and StrikeOut leaves
    // only the underline counting, and the blank after that word is part of the expected text. Red
    // is the lowest byte of a color: 0x00123456 splits into 56, 34, 12 and comes out as #563412.
    static const Case kCases[] = {
        {"face", CharacterStyle("S").FaceName("Arial"), "font-family: 'Arial';"},
        {"face without flag", CharacterStyle("S").FaceName("Arial").CharFlags(0), ""},
        {"apostrophe inside the face", CharacterStyle("S").FaceName("O'Neil Sans"),
         "font-family: 'O'Neil Sans';"},
        {"face of 32 bytes", CharacterStyle("S").FaceName("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
         "font-family: 'ABCDEFGHIJKLMNOPQRSTUVWXYZ012345';"},
        {"size", CharacterStyle("S").FontHeight(-240), "font-size: 12pt;"},
        {"half point size", CharacterStyle("S").FontHeight(-190), "font-size: 9.5pt;"},
        {"size zero", CharacterStyle("S").FontHeight(0), ""},
        {"bold", CharacterStyle("S").FontWeight(700), "font-weight: bold;"},
        {"other weight", CharacterStyle("S").FontWeight(600), "font-weight: normal;"},
        {"italic", CharacterStyle("S").Italic(1), "font-style: italic;"},
        {"not italic, said", CharacterStyle("S").Italic(0), "font-style: normal;"},
        {"underline only by flag", CharacterStyle("S").Underline(1).StrikeOut(1).CharFlags(0x10),
         "text-decoration: underline ;"},
        {"both lines", CharacterStyle("S").Underline(1).StrikeOut(1),
         "text-decoration: underline line-through;"},
        {"strike only", CharacterStyle("S").StrikeOut(1), "text-decoration: line-through;"},
        {"lines off", CharacterStyle("S").Underline(0).StrikeOut(0), ""},
        {"text color", CharacterStyle("S").TextColor(0x000000FF), "color: #ff0000;"},
        {"byte order", CharacterStyle("S").TextColor(0x00123456), "color: #563412;"},
        {"automatic color", CharacterStyle("S").TextColor(0x40000000), ""},
        {"background", CharacterStyle("S").BackColor(0x0000FF00), "background-color: #00ff00;"},
        {"no background", CharacterStyle("S").BackColor(0x80000000), ""},
        {"background equal to text", CharacterStyle("S").TextColor(0x00FF0000).BackColor(0x00FF0000),
         "color: #0000ff;"},
        {"background equal to an unwritten text color",
         CharacterStyle("S").TextColor(0x00FF0000).BackColor(0x00FF0000).CharFlags(0x100), ""},
        {"background unlike an unwritten text color",
         CharacterStyle("S").TextColor(0x000000FF).BackColor(0x00FF0000).CharFlags(0x100),
         "background-color: #0000ff;"},
        {"nothing at all", CharacterStyle("S"), ""},
    };
    // A background equal to the stored text color is dropped, even when the flag for the text
    // color is off and no color is written. CharFlags(0x100) leaves just the background flag,
    // which separates that comparison from the writing of the color.
    ExpectDeclarations(std::begin(kCases), std::end(kCases));
}

TEST(ConvertRecord, ParagraphStyleCharacterAttributesIgnoreFlags) {
    static const Case kCases[] = {
        {"bare paragraph style", ParagraphStyle("S"), "font-style: normal;"},
        {"attributes without flags",
         ParagraphStyle("S").FaceName("Times").FontHeight(-200).Italic(1).TextColor(0xFF).CharFlags(0),
         "font-family: 'Times';font-size: 10pt;font-style: italic;color: #ff0000;"},
        {"not-set values still absent",
         ParagraphStyle("S")
             .FontHeight(0)
             .FontWeight(0)
             .Underline(0)
             .TextColor(0x40000000)
             .BackColor(0x80000000),
         "font-style: normal;"},
    };
    ExpectDeclarations(std::begin(kCases), std::end(kCases));
}

TEST(ConvertRecord, WindowBackgroundIsTheSystemWindowColor) {
    // The color depends on the settings of the machine, so the expected text has to be built at
    // run time. GetSysColor puts red in the lowest byte, the same order as the stored colors.
    const DWORD window = GetSysColor(COLOR_WINDOW);
    char expected[64];
    std::snprintf(expected, sizeof expected, "background-color: #%02x%02x%02x;", unsigned(window & 0xFF),
                  unsigned((window >> 8) & 0xFF), unsigned((window >> 16) & 0xFF));
    for (uint32_t marker : {0x40000000u, 0x50000000u}) {
        EXPECT_EQ(DeclarationsOf(CharacterStyle("S").TextColor(0).BackColor(marker).CharFlags(0x100)),
                  expected)
            << std::hex << marker;
    }
    // The automatic text color has the value of the first window marker, so
    // the two compare equal and no background is written.
    EXPECT_EQ(DeclarationsOf(ParagraphStyle("S").TextColor(0x40000000).BackColor(0x40000000)),
              "font-style: normal;");
    EXPECT_EQ(DeclarationsOf(ParagraphStyle("S").TextColor(0x40000000).BackColor(0x50000000)),
              std::string("font-style: normal;") + expected);
    // Text of the window color over the window background: the background
    // would read back as that color and then vanish, so it is left out now.
    const std::string windowText = std::string(expected).substr(std::strlen("background-"));
    // Cutting the first 11 characters, background-, from the expected text leaves a color
    // declaration with the same digits. The mask clears the top byte, so the text color is a plain
    // color value and not a marker.
    EXPECT_EQ(DeclarationsOf(ParagraphStyle("S").TextColor(window & 0xFFFFFF).BackColor(0x50000000)),
              "font-style: normal;" + windowText);
}

TEST(ConvertRecord, DeclarationsComeInTheirFixedOrder) {
    const StyleDef everything = ParagraphStyle("S")
                                    .TextColor(0x000000FF)
                                    .BackColor(0x00FFFFFF)
                                    .StrikeOut(1)
                                    .Underline(1)
                                    .Italic(1)
                                    .FontWeight(700)
                                    .FontHeight(-240)
                                    .FaceName("Arial")
                                    .ListType(3)
                                    .FirstLineIndent(-20)
                                    .FramePadding(20)
                                    .FrameFlags(0x4F)
                                    .FrameWidth(20)
                                    .LineSpacing(150)
                                    .SpaceAfter(20)
                                    .SpaceBefore(20)
                                    .RightIndent(20)
                                    .LeftIndent(20)
                                    .ParaAlign(0x8001);
    EXPECT_EQ(DeclarationsOf(everything),
              "text-align: center;page-break-inside: avoid;"
              "margin-left: 1pt;margin-right: 1pt;margin-top: 1pt;margin-bottom: 1pt;"
              "line-height: 150%;"
              "border-left-width: 1pt;border-left-style: double;"
              "border-right-width: 1pt;border-right-style: double;"
              "border-top-width: 1pt;border-top-style: double;"
              "border-bottom-width: 1pt;border-bottom-style: double;"
              "padding: 1pt;"
              "list-style-type: decimal;list-style-position: outside;"
              "font-family: 'Arial';font-size: 12pt;font-weight: bold;font-style: italic;"
              "text-decoration: underline line-through;color: #ff0000;background-color: #ffffff;");
}

}  // namespace
}  // namespace rv12

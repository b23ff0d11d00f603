// Styles reduced against the style they are based on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/export_harness.h"
#include "export/export_styles.h"

namespace rv12 {
namespace {

using support::CharacterStyle;
using support::ParagraphStyle;
using support::StyleDef;
using testing::ExportText;

// Position 1 is never compared with, so every list starts with a base style
// that is written in full.
StyleDef First() { return CharacterStyle("First").FontWeight(700); }
// What First() exports as, put in front of the expected texts below. It has to change together
// with First().
const char* const kFirstRule = " First {font-weight: bold;}\r\n";

struct Case {
    const char* what;
    std::vector<StyleDef> styles;  // after First
    const char* expected;          // after First's rule
};

// Builds a fresh list for every row, so nothing reduced in one row reaches the next. First goes in
// ahead of the row's own styles; without it the Parent(2) in the tables would point one style too
// far.
void ExpectTexts(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        std::vector<StyleDef> styles{First()};
        styles.insert(styles.end(), c->styles.begin(), c->styles.end());
        EXPECT_EQ(ExportText(styles), std::string(kFirstRule) + c->expected) << c->what;
    }
}

TEST(DropInherited, EqualAttributesLeaveNoDeclaration) {
    static const Case kCases[] = {
        {"face, size and weight",
         {CharacterStyle("Base").FaceName("Arial").FontHeight(-240).FontWeight(700),
          CharacterStyle("Child").Parent(2).FaceName("Arial").FontHeight(-240).FontWeight(700).Underline(
              1)},
         " Base {font-family: 'Arial';font-size: 12pt;font-weight: bold;}\r\n"
         " Child {text-decoration: underline ;}\r\n"},
        {"face compared with letter case",
         {CharacterStyle("Base").FaceName("Arial"), CharacterStyle("Child").Parent(2).FaceName("arial")},
         " Base {font-family: 'Arial';}\r\n Child {font-family: 'arial';}\r\n"},
        {"paragraph values",
         {CharacterStyle("Base")
              .ParaAlign(0x8001)
              .LeftIndent(20)
              .RightIndent(40)
              .SpaceBefore(60)
              .SpaceAfter(80)
              .LineSpacing(150)
              .FrameFlags(0x41)
              .FrameWidth(20)
              .ListType(3),
          CharacterStyle("Child")
              .Parent(2)
              .ParaAlign(0x8001)
              .LeftIndent(20)
              .RightIndent(40)
              .SpaceBefore(60)
              .SpaceAfter(80)
              .LineSpacing(150)
              .FrameFlags(0x41)
              .FrameWidth(20)
              .ListType(3)
              .FontWeight(400)},
         " Base {text-align: center;page-break-inside: avoid;margin-left: 1pt;margin-right: 2pt;"
         "margin-top: 3pt;margin-bottom: 4pt;line-height: 150%;border-left-width: 1pt;"
         "border-left-style: double;list-style-type: decimal;list-style-position: inside;}\r\n"
         " Child {font-weight: normal;}\r\n"},
        {"colors",
         {CharacterStyle("Base").TextColor(0xFF).BackColor(0xFF00),
          CharacterStyle("Child").Parent(2).TextColor(0xFF).BackColor(0xFF00).Italic(1)},
         " Base {color: #ff0000;background-color: #00ff00;}\r\n Child {font-style: italic;}\r\n"},
        {"background compared with the reduced text color",
         {CharacterStyle("Base").TextColor(0xFF),
          CharacterStyle("Child").Parent(2).TextColor(0xFF).BackColor(0xFF)},
         " Base {color: #ff0000;}\r\n Child {background-color: #ff0000;}\r\n"},
        {"everything equal leaves no rule",
         {CharacterStyle("Base").FontHeight(-240), CharacterStyle("Child").Parent(2).FontHeight(-240)},
         " Base {font-size: 12pt;}\r\n"},
        {"single spacing goes once compared",
         {CharacterStyle("Base").LineSpacing(120),
          CharacterStyle("Child").Parent(2).LineSpacing(100).FontWeight(400)},
         " Base {line-height: 120%;}\r\n Child {font-weight: normal;}\r\n"},
    };
    ExpectTexts(std::begin(kCases), std::end(kCases));
}

// A parent earlier in the list is taken as it was reduced, a later one (or
// the style itself) as stored. A and B are based on each other: A sees B's
// stored face and drops it; B then sees A without a face and keeps its own.
TEST(DropInherited, EarlierParentReducedLaterParentStored) {
    const std::string text =
        ExportText({First(), CharacterStyle("A").Parent(3).FaceName("Arial").FontHeight(-240),
                    CharacterStyle("B").Parent(2).FaceName("Arial").FontHeight(-200)});
    EXPECT_EQ(text, std::string(kFirstRule) +
                        " A {font-size: 12pt;}\r\n"
                        " B {font-family: 'Arial';font-size: 10pt;}\r\n");
}

TEST(DropInherited, SkippedRecordIsComparedAsStored) {
    // The record of type 3 gets no rule of its own, yet it keeps position 2 and its stored face.
    // Child finds Arial there, drops it, and is left with 240 / 20 = 12pt.
    const std::string text =
        ExportText({First(), CharacterStyle("Other").Type(3).FaceName("Arial"),
                    CharacterStyle("Child").Parent(2).FaceName("Arial").FontHeight(-240)});
    EXPECT_EQ(text, std::string(kFirstRule) + " Child {font-size: 12pt;}\r\n");
}

TEST(DropInherited, ParentOutsideTheListIsNotCompared) {
    struct Sample {
        int16_t parent;
        const char* expected;
    };
    static const Sample kSamples[] = {
        {0, " Child {line-height: 100%;font-weight: bold;}\r\n"},
        {1, " Child {line-height: 100%;font-weight: bold;}\r\n"},
        {-1, " Child {line-height: 100%;font-weight: bold;}\r\n"},
        {2, ""},  // the last one in the list: itself, stored
        {3, " Child {line-height: 100%;font-weight: bold;}\r\n"},
        {32767, " Child {line-height: 100%;font-weight: bold;}\r\n"},
    };
    for (const Sample& s : kSamples) {
        const std::string text = ExportText(
            {First(), CharacterStyle("Child").Parent(s.parent).FontWeight(700).LineSpacing(100)});
        EXPECT_EQ(text, std::string(kFirstRule) + s.expected) << "parent " << s.parent;
    }
}

// A paragraph style's italic counts without a flag; equal to the parent's it
// says nothing rather than "normal".
TEST(DropInherited, ParagraphItalicEqualToParentWritesNoFontStyle) {
    struct Sample {
        uint8_t base;
        uint8_t child;
        const char* expected;
    };
    static const Sample kSamples[] = {
        {1, 1, " Child {font-weight: bold;}\r\n"},
        {0, 0, " Child {font-weight: bold;}\r\n"},
        {1, 0, " Child {font-weight: bold;font-style: normal;}\r\n"},
        {0, 1, " Child {font-weight: bold;font-style: italic;}\r\n"},
    };
    for (const Sample& s : kSamples) {
        const std::string text =
            ExportText({First(), ParagraphStyle("Base").Italic(s.base),
                        ParagraphStyle("Child").Parent(2).Italic(s.child).FontWeight(700)});
        const std::string base =
            s.base ? " Base {font-style: italic;}\r\n" : " Base {font-style: normal;}\r\n";
        EXPECT_EQ(text, std::string(kFirstRule) + base + s.expected)
            << "base " << int(s.base) << " child " << int(s.child);
    }
}

// A border, list or padding that is written keeps its own width, bullet and
// indent even where those equal the parent's.
TEST(DropInherited, WrittenBorderAndListKeepTheirOwnParts) {
    static const Case kCases[] = {
        {"border width equal, sides not",
         {CharacterStyle("Base").FrameFlags(0x2).FrameWidth(20),
          CharacterStyle("Child").Parent(2).FrameFlags(0x41).FrameWidth(20)},
         " Base {border-right-width: 1pt;border-right-style: solid;}\r\n"
         " Child {border-left-width: 1pt;border-left-style: double;}\r\n"},
        {"bullet and hanging indent equal, list type not",
         {CharacterStyle("Base").ListType(3).BulletChar(111).FirstLineIndent(-360),
          CharacterStyle("Child").Parent(2).ListType(2).BulletChar(111).FirstLineIndent(-360)},
         " Base {list-style-type: decimal;list-style-position: outside;}\r\n"
         " Child {list-style-type: circle;list-style-position: outside;}\r\n"},
        // The other way round: a width, bullet or hanging line of its own keeps
        // a border or list whose other parts are the parent's.
        {"sides equal, width not",
         {CharacterStyle("Base").FrameFlags(0x21).FrameWidth(20),
          CharacterStyle("Child").Parent(2).FrameFlags(0x21).FrameWidth(40)},
         " Base {border-left-width: 1pt;border-left-style: solid;}\r\n"
         " Child {border-left-width: 2pt;border-left-style: solid;}\r\n"},
        {"list type equal, bullet not",
         {CharacterStyle("Base").ListType(2).BulletChar(183),
          CharacterStyle("Child").Parent(2).ListType(2).BulletChar(127)},
         " Base {list-style-type: disc;list-style-position: inside;}\r\n"
         " Child {list-style-type: square;list-style-position: inside;}\r\n"},
        {"list type equal, hanging line not",
         {CharacterStyle("Base").ListType(3).FirstLineIndent(-360),
          CharacterStyle("Child").Parent(2).ListType(3).FirstLineIndent(0)},
         " Base {list-style-type: decimal;list-style-position: outside;}\r\n"
         " Child {list-style-type: decimal;list-style-position: inside;}\r\n"},
        // What does not show in the list stays dropped.
        {"numbered list, other bullet byte, other hanging depth",
         {CharacterStyle("Base").ListType(3).BulletChar(183).FirstLineIndent(-360),
          CharacterStyle("Child").Parent(2).ListType(3).BulletChar(111).FirstLineIndent(-720)},
         " Base {list-style-type: decimal;list-style-position: outside;}\r\n"},
        {"bullet bytes that both make a disc",
         {CharacterStyle("Base").ListType(2).BulletChar(183),
          CharacterStyle("Child").Parent(2).ListType(2).BulletChar(0)},
         " Base {list-style-type: disc;list-style-position: inside;}\r\n"},
        {"padding equal",
         {CharacterStyle("Base").FramePadding(40),
          CharacterStyle("Child").Parent(2).FramePadding(40).Italic(1)},
         " Base {padding: 2pt;}\r\n Child {font-style: italic;}\r\n"},
        {"padding differs",
         {CharacterStyle("Base").FramePadding(40), CharacterStyle("Child").Parent(2).FramePadding(60)},
         " Base {padding: 2pt;}\r\n Child {padding: 3pt;}\r\n"},
    };
    ExpectTexts(std::begin(kCases), std::end(kCases));
}

TEST(DropInherited, HostBlockIsNotWritten) {
    support::DocumentDef doc;
    doc.styles = {First(), ParagraphStyle("Base").FaceName("Arial").LineSpacing(100),
                  ParagraphStyle("Child").Parent(2).FaceName("Arial").LineSpacing(100).FontHeight(-240)};
    const support::BuiltDocument built = support::BuildDocument(doc);
    const std::vector<uint8_t> before = built.bytes;
    testing::StringSink sink;
    SheetWriter(testing::RecordsOf(built)).Write(sink);
    EXPECT_EQ(sink.ruleEnds.size(), 3u);
    EXPECT_EQ(built.bytes, before);
}

// A face is the parent's when the bytes before the zero agree, however the
// rest of either room is filled, and only then: a longer or shorter name, or
// one byte apart anywhere in the room, is a face of its own.
TEST(DropInherited, FaceIsTheParentsByTheBytesBeforeItsZero) {
    struct Case {
        const char* what;
        std::string own, parent;  // without the zero; 32 bytes fill the room
        bool same;
    };
    const std::string full(record::kFaceNameBytes, 'x');
    const Case cases[] = {
        {"the same name", "Arial", "Arial", true},
        {"both empty", "", "", true},
        {"a longer name", "Arial", "Arials", false},
        {"a shorter name", "Arials", "Arial", false},
        {"apart at byte 8", "aaaaaaaaX", "aaaaaaaaY", false},
        {"whole rooms alike", full, full, true},
        {"whole rooms apart at the last byte", full, full.substr(1) + "y", false},
    };
    for (const Case& c : cases) {
        // The rooms after the zero differ: 0x01 in one, 0xEE in the other.
        auto fixedPart = [](const std::string& face, uint8_t filler) {
            std::vector<uint8_t> fixed(record::kFixedSize, 0);
            std::fill_n(fixed.begin() + record::kFaceName, record::kFaceNameBytes, filler);
            std::copy(face.begin(), face.end(), fixed.begin() + record::kFaceName);
            if (face.size() < record::kFaceNameBytes) fixed[record::kFaceName + face.size()] = 0;
            return fixed;
        };
        const std::vector<uint8_t> own = fixedPart(c.own, 0x01), parent = fixedPart(c.parent, 0xEE);
        const DroppedAttributes dropped =
            InheritedAttributes(ViewStyleRecord(own.data()), ViewStyleRecord(parent.data()));
        EXPECT_EQ((dropped & drop::kDropFaceName) != 0, c.same) << c.what;
    }
}

}  // namespace
}  // namespace rv12

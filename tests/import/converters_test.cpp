// One selector's values in, one record's fields and entries out.
#include <gtest/gtest.h>

#include <string>

#include "keywords/keywords.h"
#include "sheet_builder.h"

namespace rv12::testing {
namespace {

struct Case {
    // The body of a single rule; it may be empty, and the rule still makes a record.
    const char* declarations;
    const char* expected;  // dump of the record made for selector x
};

// Converts each row as a style sheet of its own with the one selector x, so no row depends on
// another. A mismatch does not stop the loop, and the declarations are printed to tell which row
// failed.
void ExpectRecords(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(ConvertToDump({{"x", cases[i].declarations}}), cases[i].expected)
            << "declarations: " << cases[i].declarations;
    }
}

// Takes the row count from the array type, so a table can grow without a number to keep in step.
// It needs a real array; a pointer would not match this overload.
template <size_t N>
void ExpectRecords(const Case (&cases)[N]) {
    ExpectRecords(cases, N);
}

TEST(DisplayConversion, CodesStyleTypesAndTableFlag) {
    static const Case cases[] = {
        {"display: inline", "x type=2 back=0x50000000 cf=0x100 [display:6]"},
        {"display: block", "x type=1 back=0x50000000 cf=0x100 [display:7]"},
        {"display: list-item", "x type=1 back=0x50000000 cf=0x100 [display:23]"},
        {"display: table",
         "x type=1 cf=0x100 [display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200]"},
        {"display: inline-table",
         "x type=1 cf=0x100 [display:12 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200]"},
        {"display: table-row",
         "x type=1 cf=0x100 [display:16 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200]"},
        {"display: table-cell",
         "x type=1 cf=0x100 [display:19 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200]"},
        // These stop after the display entry, whatever else is set.
        {"display: run-in; color: red", "x cf=0x100 [display:8]"},
        {"display: table-row-group; color: red", "x cf=0x100 [display:13]"},
        {"display: table-header-group", "x cf=0x100 [display:14]"},
        {"display: table-footer-group", "x cf=0x100 [display:15]"},
        {"display: table-column-group", "x cf=0x100 [display:17]"},
        {"display: table-column", "x cf=0x100 [display:18]"},
        {"display: table-caption", "x cf=0x100 [display:20]"},
        {"display: none; color: red; margin-left: 1pt; page-break-before: always",
         "x cf=0x100 [display:21]"},
        // Without a usable display, a vertical-align keyword makes a table cell.
        {"vertical-align: middle",
         "x type=1 cf=0x100 [display:19 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=1 f=0x200]"},
        {"display: Block; vertical-align: bottom",
         "x type=1 cf=0x100 [display:19 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=2 f=0x200]"},
        {"display: Block", "x type=1 back=0x50000000 cf=0x100"},
        {"vertical-align: Middle", "x type=1 back=0x50000000 cf=0x100"},
        {"padding-left: 2pt", "x type=1 back=0x50000000 cf=0x100"},
        // Declarations that say nothing still make a record with the defaults.
        {"", "x cf=0x100"},
    };
    ExpectRecords(cases);
}

TEST(ParagraphConversion, AlignmentLineSpacingIndentWhiteSpace) {
    static const Case cases[] = {
        {"text-align: center; page-break-inside: avoid",
         "x type=1 back=0x50000000 align=0x8001 cf=0x100 pf=0x1"},
        {"text-align: justify", "x type=1 back=0x50000000 align=0xc000 cf=0x100 pf=0x1"},
        {"text-align: right", "x type=1 back=0x50000000 align=0x4000 cf=0x100 pf=0x1"},
        {"page-break-inside: avoid", "x type=1 back=0x50000000 align=0x1 cf=0x100 pf=0x1"},
        {"text-align: left", "x type=1 back=0x50000000 cf=0x100"},
        {"line-height: NoRmAl", "x type=1 back=0x50000000 spacing=0x64 cf=0x100 pf=0x40"},
        {"line-height: 12pt", "x type=1 back=0x50000000 spacing=0x80f0 cf=0x100 pf=0x40"},
        {"line-height: 150%", "x type=1 back=0x50000000 spacing=0x96 cf=0x100 pf=0x40"},
        {"line-height: 1.5em", "x type=1 back=0x50000000 spacing=0x96 cf=0x100 pf=0x40"},
        {"line-height: 12", "x type=1 back=0x50000000 cf=0x100"},
        {"text-indent: -18pt", "x type=1 back=0x50000000 first=-360 cf=0x100 pf=0x8"},
        {"text-indent: 5%", "x type=1 back=0x50000000 cf=0x100 [relative text indent:5=5]"},
        {"text-indent: 1.5em", "x type=1 back=0x50000000 cf=0x100 [relative text indent:5=150]"},
        {"white-space: pre", "x type=1 back=0x50000000 cf=0x100 [white-space:26]"},
        {"white-space: nowrap", "x type=1 back=0x50000000 cf=0x100 [white-space:27]"},
        {"white-space: Pre", "x type=1 back=0x50000000 cf=0x100"},
        // A table style keeps its line spacing but has no text indent.
        {"display: table; line-height: 12pt; text-indent: 1pt",
         "x type=1 spacing=0x80f0 cf=0x100 pf=0x40 [display:11 table b=0,0,0,0 p=30,0,30,0 "
         "bg=0x50000000 va=0 f=0x200]"},
    };
    ExpectRecords(cases);
}

TEST(ListConversion, TypesParametersAndIndents) {
    static const Case cases[] = {
        {"list-style-type: disc",
         "x type=1 back=0x50000000 left=360 first=-360 list=2 lp2=32 bullet=183 lp7=0xffff cf=0x100 "
         "pf=0x7880a"},
        {"list-style-type: circle",
         "x type=1 back=0x50000000 left=360 first=-360 list=2 lp2=32 bullet=111 lp7=0xffff cf=0x100 "
         "pf=0x7880a"},
        {"list-style-type: square; list-style-position: inside",
         "x type=1 back=0x50000000 list=2 lp2=32 bullet=127 lp7=0xffff cf=0x100 pf=0x7880a"},
        {"list-style-type: decimal",
         "x type=1 back=0x50000000 left=360 first=-360 list=3 lp1=1 lp2=32 lp4=1 lp6=32 cf=0x100 "
         "pf=0xc980a"},
        {"list-style-type: lower-roman; list-style-position: inside",
         "x type=1 back=0x50000000 list=7 lp1=1 lp2=32 lp4=1 lp6=32 cf=0x100 pf=0xc980a"},
        {"list-style-type: none", "x type=1 back=0x50000000 left=360 first=-360 cf=0x100 pf=0xa"},
        {"list-style-type: Disc", "x type=1 back=0x50000000 cf=0x100"},
        // The list runs after the margins and overrides the left one.
        {"margin-left: 1in; list-style-type: disc",
         "x type=1 back=0x50000000 left=360 first=-360 list=2 lp2=32 bullet=183 lp7=0xffff cf=0x100 "
         "pf=0x7880a "
         "[margin-left:4=1440]"},
        {"text-indent: 1pt; list-style-type: none",
         "x type=1 back=0x50000000 left=360 first=-360 cf=0x100 pf=0xa"},
    };
    ExpectRecords(cases);

    struct TypeCase {
        const char* keyword;
        int listType;
    };
    static const TypeCase types[] = {{"upper-roman", 6}, {"lower-alpha", 4}, {"lower-latin", 4},
                                     {"upper-alpha", 5}, {"upper-latin", 5}, {"decimal-leading-zero", 3},
                                     {"lower-greek", 3}, {"armenian", 3},    {"georgian", 3}};
    for (const TypeCase& type : types) {
        const std::string expected =
            "x type=1 back=0x50000000 left=360 first=-360 list=" + std::to_string(type.listType) +
            " lp1=1 lp2=32 lp4=1 lp6=32 cf=0x100 pf=0xc980a";
        EXPECT_EQ(ConvertToDump({{"x", std::string("list-style-type: ") + type.keyword}}), expected)
            << type.keyword;
    }
}

TEST(CharacterConversion, FontsDecorationAndColors) {
    static const Case cases[] = {
        {"font-size: 12pt", "x type=1 height=-240 back=0x50000000 cf=0x102"},
        {"font-size: 16px", "x type=1 height=-240 back=0x50000000 cf=0x102"},
        {"font-size: 1in", "x type=1 height=-1440 back=0x50000000 cf=0x102"},
        {"font-size: 0pt", "x type=1 back=0x50000000 cf=0x100"},
        {"font-size: 12", "x type=1 back=0x50000000 cf=0x100"},
        {"font-size: 1.2em", "x type=1 back=0x50000000 cf=0x100 [relative font size:5=120]"},
        {"font-size: 80%", "x type=1 back=0x50000000 cf=0x100 [relative font size:5=80]"},
        {"font-size: 0%", "x type=1 back=0x50000000 cf=0x100"},
        {"font-weight: 600", "x type=1 weight=700 back=0x50000000 cf=0x104"},
        {"font-weight: 500", "x type=1 weight=400 back=0x50000000 cf=0x104"},
        {"font-weight: lighter", "x type=1 weight=400 back=0x50000000 cf=0x104"},
        {"font-weight: BOLD", "x type=1 back=0x50000000 cf=0x100"},
        {"font-style: italic", "x type=1 italic=1 back=0x50000000 cf=0x108"},
        {"font-style: normal", "x type=1 back=0x50000000 cf=0x108"},
        {"font-style: oblique", "x type=1 back=0x50000000 cf=0x100"},
        {"text-decoration: underline line-through",
         "x type=1 underline=1 strike=1 back=0x50000000 cf=0x130"},
        {"text-decoration: underline none", "x type=1 back=0x50000000 cf=0x130"},
        {"text-decoration: none  underline", "x type=1 underline=1 back=0x50000000 cf=0x130"},
        {"text-decoration: overline Underline", "x type=1 back=0x50000000 cf=0x100"},
        {"color: #ff0000", "x type=1 text=0xff back=0x50000000 cf=0x180"},
        {"color: #000080", "x type=1 text=0x800000 back=0x50000000 cf=0x180"},
        {"color: nocolor", "x type=1 back=0x50000000 cf=0x100"},
        {"background-color: #000080", "x type=1 back=0x800000 cf=0x100"},
        {"background-color: rgb(1,2)", "x type=1 cf=0x100"},
        // A table style's background goes to its payload, not the record.
        {"display: table; background-color: #000080",
         "x type=1 cf=0x100 [display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x800000 va=0 f=0x200]"},
        {"font-family: Arial", "x type=1 face='Arial' faceW='Arial' back=0x50000000 cf=0x101"},
        // 32 bytes and 32 units at most, without a terminator then.
        {"font-family: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij",
         "x type=1 face='ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef' faceW='ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef' "
         "back=0x50000000 cf=0x101"},
        {"font-family: Caf\xe9", "x type=1 face='Caf\xe9' faceW='Caf\\u00e9' back=0x50000000 cf=0x101"},
        // A CSS-wide keyword names no font, in any letter case; a later
        // family wins over an earlier one as any value does.
        {"font-family: inherit", "x type=1 back=0x50000000 cf=0x100"},
        {"font-family: Initial", "x type=1 back=0x50000000 cf=0x100"},
        {"font-family: Arial; font-family: UNSET", "x type=1 back=0x50000000 cf=0x100"},
        {"font-family: revert", "x type=1 back=0x50000000 cf=0x100"},
        {"font-family: revert-layer", "x type=1 back=0x50000000 cf=0x100"},
        {"font-family: inherited",
         "x type=1 face='inherited' faceW='inherited' back=0x50000000 cf=0x101"},
        {"font-family: serif", "x type=1 face='serif' faceW='serif' back=0x50000000 cf=0x101"},
        {"display: inline; font-weight: bold",
         "x type=2 weight=700 back=0x50000000 cf=0x104 [display:6]"},
    };
    ExpectRecords(cases);
}

TEST(PageBreakConversion, BeforeThenAfter) {
    static const Case cases[] = {
        {"page-break-before: always", "x type=1 back=0x50000000 cf=0x100 [page-break-before:35]"},
        {"page-break-after: Always", "x type=1 back=0x50000000 cf=0x100"},
        {"page-break-after: avoid; page-break-before: left",
         "x type=1 back=0x50000000 cf=0x100 [page-break-before:34] [page-break-after:36]"},
        {"page-break-before: right; page-break-after: auto",
         "x type=1 back=0x50000000 cf=0x100 [page-break-before:33] [page-break-after:37]"},
    };
    ExpectRecords(cases);
}

TEST(FrameConversion, SidesCombineIntoOneFrame) {
    static const Case cases[] = {
        {"border-top-width: 1pt; border-right-width: 1pt; border-bottom-width: 1pt; border-left-width: "
         "1pt; "
         "border-top-style: solid; border-right-style: solid; border-bottom-style: solid; "
         "border-left-style: solid",
         "x type=1 back=0x50000000 frame=0x2f frameW=20 cf=0x100 pf=0x180"},
        {"border-left-width: 2pt; border-left-style: solid; border-top-width: 1pt; border-top-style: "
         "double",
         "x type=1 back=0x50000000 frame=0x25 frameW=20 cf=0x100 pf=0x180"},
        {"border-bottom-width: 3pt; border-bottom-style: double",
         "x type=1 back=0x50000000 frame=0x48 frameW=60 cf=0x100 pf=0x180"},
        // A side without a style leaves the running kind at 0, so the next
        // side replaces its width instead of taking the smaller one.
        {"border-left-width: 1pt; border-top-width: 2pt; border-top-style: solid",
         "x type=1 back=0x50000000 frame=0x25 frameW=40 cf=0x100 pf=0x180"},
        // A side without a line counts as found with width 0.
        {"border-left-width: 2pt; border-left-style: none",
         "x type=1 back=0x50000000 cf=0x100 pf=0x100"},
        {"border-left-width: 2pt; border-left-style: Solid",
         "x type=1 back=0x50000000 cf=0x100 pf=0x100"},
        {"border-left-width: medium; border-left-style: solid", "x type=1 back=0x50000000 cf=0x100"},
        {"border-left-width: thin; border-left-style: solid",
         "x type=1 back=0x50000000 cf=0x100 pf=0x100"},
        // A later declaration for a side wins.
        {"border-left-width: 2pt; border-left-width: 1pt; border-left-style: dotted",
         "x type=1 back=0x50000000 frame=0x21 frameW=20 cf=0x100 pf=0x180"},
        {"border-right-style: solid", "x type=1 back=0x50000000 cf=0x100"},
    };
    ExpectRecords(cases);

    // Across rules too, in style sheet order.
    EXPECT_EQ(ConvertToDump({{"x", "border-left-style: solid; border-left-width: 3pt"},
                             {"y", "border-left-width: 5pt"},
                             {"x", "border-left-width: 1pt"}}),
              "x type=1 back=0x50000000 frame=0x21 frameW=20 cf=0x100 pf=0x180\n"
              "y type=1 back=0x50000000 frame=0x21 frameW=100 cf=0x100 pf=0x180");
}

TEST(MarginConversion, EqualAndUnequalSides) {
    static const Case cases[] = {
        {"margin-top: 1cm; margin-right: 1cm; margin-bottom: 1cm; margin-left: 1cm",
         "x type=1 back=0x50000000 left=566 right=566 before=566 after=566 cf=0x100 pf=0x36"},
        {"margin-left: 10pt; margin-right: 20pt",
         "x type=1 back=0x50000000 left=200 right=400 cf=0x100 pf=0x6 "
         "[margin-left:4=200] [margin-right:4=400]"},
        // Equal numbers in different units are not equal margins.
        {"margin-top: 10pt; margin-right: 10pt; margin-bottom: 10pt; margin-left: 10px",
         "x type=1 back=0x50000000 left=150 right=200 before=200 after=200 cf=0x100 pf=0x36 "
         "[margin-left:4=150] [margin-top:4=200] [margin-right:4=200] [margin-bottom:4=200]"},
        {"margin-left: 2em; margin-right: 1pt",
         "x type=1 back=0x50000000 right=20 cf=0x100 pf=0x4 [margin-right:4=20]"},
        {"margin-left: 1pt; margin-left: 2pt",
         "x type=1 back=0x50000000 left=40 cf=0x100 pf=0x2 [margin-left:4=40]"},
        {"margin-left: -1pt", "x type=1 back=0x50000000 cf=0x100"},
        {"display: table; margin-top: 1cm; margin-right: 1cm; margin-bottom: 1cm; margin-left: 1cm",
         "x type=1 left=566 right=566 before=566 after=566 cf=0x100 pf=0x36 "
         "[display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200] [all margins:4=566]"},
        {"display: table; margin-left: 1pt; margin-bottom: 2pt",
         "x type=1 left=20 after=40 cf=0x100 pf=0x22 "
         "[display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200] [margin-left:4=20] "
         "[margin-bottom:4=40]"},
    };
    ExpectRecords(cases);
}

TEST(SizeConversion, WidthHeightPositionOffsetsFloat) {
    static const Case cases[] = {
        {"width: 50%", "x type=1 back=0x50000000 cf=0x100 [width:5=50]"},
        {"width: 2em", "x type=1 back=0x50000000 cf=0x100 [width:5=2]"},
        {"width: 1in", "x type=1 back=0x50000000 cf=0x100 [width:4=1440]"},
        {"width: -1pt", "x type=1 back=0x50000000 cf=0x100"},
        {"width: 12", "x type=1 back=0x50000000 cf=0x100"},
        {"height: auto", "x type=1 back=0x50000000 cf=0x100"},
        {"height: AUTO", "x type=1 back=0x50000000 cf=0x100"},
        {"height: 3em", "x type=1 back=0x50000000 cf=0x100"},
        {"height: 10%", "x type=1 back=0x50000000 cf=0x100 [height:5=10]"},
        {"height: 10pt", "x type=1 back=0x50000000 cf=0x100 [height:4=200]"},
        {"position: absolute", "x type=1 back=0x50000000 cf=0x100 [position:30]"},
        {"position: static", "x type=1 back=0x50000000 cf=0x100 [position:28]"},
        {"position: Absolute", "x type=1 back=0x50000000 cf=0x100"},
        {"left: 4pt; bottom: 3pt; right: 2pt; top: 1pt",
         "x type=1 back=0x50000000 cf=0x100 [top:4=20] [right:4=40] [bottom:4=60] [left:4=80]"},
        {"left: 5%; top: 1.5em; right: auto; bottom: -1pt",
         "x type=1 back=0x50000000 cf=0x100 [top:5=1] [left:5=5]"},
        {"float: left", "x type=1 back=0x50000000 cf=0x100 [float:34]"},
        {"float: right", "x type=1 back=0x50000000 cf=0x100 [float:33]"},
        {"float: none", "x type=1 back=0x50000000 cf=0x100"},
    };
    ExpectRecords(cases);
}

TEST(TableConversion, PayloadBordersPaddingBackgroundAlignment) {
    static const Case cases[] = {
        {"display: table-cell; padding-top: 2pt",
         "x type=1 cf=0x100 [display:19 table b=0,0,0,0 p=30,40,30,0 bg=0x50000000 va=0 f=0x220]"},
        {"display: table; padding-left: 1pt; padding-left: 1em",
         "x type=1 cf=0x100 [display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200]"},
        {"display: table; padding-left: 1em; padding-left: 2pt; padding-bottom: 0pt",
         "x type=1 cf=0x100 [display:11 table b=0,0,0,0 p=40,0,30,0 bg=0x50000000 va=0 f=0x290]"},
        {"display: table; background-color: rgb(1,2)",
         "x type=1 cf=0x100 [display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x300]"},
        {"display: table; vertical-align: top",
         "x type=1 cf=0x100 [display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x200]"},
        {"display: table; border-top-width: 2pt; border-top-style: solid; "
         "border-left-width: 1pt; border-left-style: none; border-right-width: 3pt",
         "x type=1 cf=0x100 [display:11 table b=0,40,60,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x206]"},
        // Box entries follow the payload; the frame never reaches the record's fields.
        {"display: table; border-top-width: 2pt; border-top-style: solid; float: left; text-indent: 5%",
         "x type=1 cf=0x100 [display:11 table b=0,40,0,0 p=30,0,30,0 bg=0x50000000 va=0 f=0x202] "
         "[float:34]"},
    };
    ExpectRecords(cases);
}

TEST(EntryOrder, FollowsTheConverters) {
    static const Case cases[] = {
        {"page-break-after: right; page-break-before: auto; font-size: 1em; white-space: normal; float: "
         "left; "
         "top: 1pt; position: fixed; height: 1pt; width: 1pt; margin-left: 1pt; text-indent: 1em",
         "x type=1 back=0x50000000 left=20 cf=0x100 pf=0x2 "
         "[relative text indent:5=100] [margin-left:4=20] [width:4=20] [height:4=20] [position:31] "
         "[top:4=20] [float:34] [white-space:25] [relative font size:5=100] [page-break-before:37] "
         "[page-break-after:33]"},
        {"page-break-after: always; font-size: 50%; white-space: nowrap; float: right; width: 10pt; "
         "margin-left: 1pt; display: table",
         "x type=1 left=20 cf=0x100 pf=0x2 [display:11 table b=0,0,0,0 p=30,0,30,0 bg=0x50000000 va=0 "
         "f=0x200] "
         "[margin-left:4=20] [width:4=200] [float:33] [white-space:27] [relative font size:5=50] "
         "[page-break-after:35]"},
    };
    ExpectRecords(cases);
}

// Lengths are limited to the range of the field that stores them.
TEST(LengthLimits, StoredValuesSaturate) {
    static const Case cases[] = {
        {"margin-left: 2000pt",
         "x type=1 back=0x50000000 left=32767 cf=0x100 pf=0x2 [margin-left:4=40000]"},
        {"margin-left: 99999999999999999999999999pt",
         "x type=1 back=0x50000000 left=32767 cf=0x100 pf=0x2 [margin-left:4=2147483647]"},
        {"margin-left: -99999999999999999999999999pt", "x type=1 back=0x50000000 cf=0x100"},
        {"font-size: 2000pt", "x type=1 height=-32768 back=0x50000000 cf=0x102"},
        {"font-size: 99999999999999999999999999pt", "x type=1 height=-32768 back=0x50000000 cf=0x102"},
        {"font-size: 99999999999999999999999999em",
         "x type=1 back=0x50000000 cf=0x100 [relative font size:5=2147483647]"},
        {"text-indent: -2000pt", "x type=1 back=0x50000000 first=-32768 cf=0x100 pf=0x8"},
        {"width: 99999999999999999999999999pt",
         "x type=1 back=0x50000000 cf=0x100 [width:4=2147483647]"},
        {"width: 99999999999999999999999999%", "x type=1 back=0x50000000 cf=0x100 [width:5=2147483647]"},
        // Bits 0 to 14 hold the amount; bit 15 marks exact spacing.
        {"line-height: 2000pt", "x type=1 back=0x50000000 spacing=0xffff cf=0x100 pf=0x40"},
        {"line-height: 50000%", "x type=1 back=0x50000000 spacing=0x7fff cf=0x100 pf=0x40"},
        {"line-height: -12pt", "x type=1 back=0x50000000 spacing=0x8000 cf=0x100 pf=0x40"},
        {"line-height: -1em", "x type=1 back=0x50000000 cf=0x100 pf=0x40"},
        // The frame width and the payload's sides are unsigned: 40000 twips fit as they are.
        {"border-left-width: 2000pt; border-left-style: solid",
         "x type=1 back=0x50000000 frame=0x21 frameW=40000 cf=0x100 pf=0x180"},
        {"border-left-width: 4000pt; border-left-style: solid",
         "x type=1 back=0x50000000 frame=0x21 frameW=65535 cf=0x100 pf=0x180"},
        {"display: table; padding-top: 2000pt; border-top-width: 2000pt; border-top-style: solid",
         "x type=1 cf=0x100 [display:11 table b=0,40000,0,0 p=30,40000,30,0 bg=0x50000000 va=0 "
         "f=0x222]"},
        {"display: table; padding-left: 4000pt; border-right-width: 4000pt; border-right-style: solid",
         "x type=1 cf=0x100 [display:11 table b=0,0,65535,0 p=65535,0,30,0 bg=0x50000000 va=0 f=0x214]"},
    };
    ExpectRecords(cases);
}

// The converters pass over those of them whose properties a style does not
// hold, unless an observer listens: alone or beside a display that makes a
// table, every property with each kind of value must make the same record
// both ways.
TEST(RecordConversion, ListenedToOrNotEveryPropertyMakesTheSameRecord) {
    static const char* const kValues[] = {"1pt",    "-2px", "50%",    "1.5em", "solid",  "double",
                                          "left",   "none", "red",    "#00f",  "bold",   "italic",
                                          "always", "auto", "inside", "disc",  "Arial",  "underline",
                                          "pre",    "thin", "middle", "block", "inherit"};
    for (PropertyId id = 1; id <= prop::Count; ++id) {
        for (const char* value : kValues) {
            for (const char* before : {"", "display: table; "}) {
                const std::string declarations =
                    std::string(before) + GetPropertyName(id) + ": " + value;
                auto plain = MakeSheet({{"x", declarations}});
                auto heard = MakeSheet({{"x", declarations}});
                EXPECT_EQ(ConvertToDump(*plain), ConvertToDumpObserved(*heard)) << declarations;
            }
        }
    }
}

}  // namespace
}  // namespace rv12::testing

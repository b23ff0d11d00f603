// The JSON description of styles must carry every record back exactly, and
// read the forms a person writes by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/filter_calls.h"
#include "calls/tool_error.h"
#include "diagnostics/host_bytes.h"
#include "styles/documents.h"
#include "styles/json_text.h"
#include "styles/style_description.h"
#include "styles/style_reader.h"
#include "styles/text_report.h"
#include "text/value_text.h"

namespace rv12css {
namespace {

using rv12::support::AttributeEntryDef;
using rv12::support::StyleDef;

std::vector<uint8_t> StyleBlockOf(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> block(16, 0);
    for (const auto& r : records) block.insert(block.end(), r.begin(), r.end());
    rv12::diagnostics::WriteU32(block.data(), uint32_t(block.size()));
    rv12::diagnostics::WriteU32(block.data() + 4, 16);
    rv12::diagnostics::WriteU32(block.data() + 8, 100);
    rv12::diagnostics::WriteU32(block.data() + 12, uint32_t(records.size()));
    return block;
}

std::array<uint8_t, 32> Table() {
    std::array<uint8_t, 32> t{};
    const uint16_t sides[8] = {10, 20, 30, 40, 30, 0, 30, 65535};
    for (size_t i = 0; i < 8; ++i) rv12::diagnostics::WriteU16(&t[2 * i], sides[i]);
    rv12::diagnostics::WriteU32(&t[16], 0x50000000);
    rv12::diagnostics::WriteU32(&t[20], 7);  // no named vertical alignment
    rv12::diagnostics::WriteU32(&t[24], 3);
    rv12::diagnostics::WriteU32(&t[28], 0x80000BFF);
    return t;
}

// Records that reach every form of every field: named values, values that
// only a raw number carries, flags that disagree with the fields.
std::vector<StyleDef> UnusualStyles() {
    std::vector<StyleDef> styles;
    styles.push_back(rv12::support::ParagraphStyle("\xC3\x9C"
                                                   "berschrift 1")
                         .FaceName("Caf\xE9 Sans")
                         .FontHeight(-283)
                         .FontWeight(700)
                         .Italic(0)
                         .TextColor(0x000000FF)
                         .BackColor(0x50000000)
                         .ParaAlign(0x8001)
                         .LeftIndent(-360)
                         .RightIndent(1)
                         .FirstLineIndent(-32768)
                         .SpaceBefore(32767)
                         .SpaceAfter(10)
                         .LineSpacing(0x8000 + 360)
                         .FrameFlags(0x45)
                         .FrameWidth(65535)
                         .FramePadding(30)
                         .ListType(3)
                         .ListParam1(1)
                         .ListParam2(32)
                         .ListParam3(7)
                         .ListParam4(1)
                         .ListParam5(9)
                         .ListParam6(32)
                         .BulletChar(111)
                         .ListParam7(0xFFFF)
                         .Attribute(AttributeEntryDef::WithTable(1, Table()))
                         .Attribute(AttributeEntryDef::WithNumber(4, 4, 3, -200))
                         .Attribute(AttributeEntryDef::WithNumber(9, 5, 3, 50))
                         .Attribute(AttributeEntryDef::Plain(21, 35))
                         .Attribute(AttributeEntryDef::Plain(99, 1, 2)));
    StyleDef odd = rv12::support::CharacterStyle("odd")
                       .FaceName(std::string(32, 'x'))
                       .FontHeight(240)
                       .FontWeight(600)
                       .Italic(5)
                       .Underline(0)
                       .StrikeOut(1)
                       .TextColor(0x40000000)
                       .BackColor(0x40000000)
                       .ParaAlign(0x0102)
                       .LineSpacing(150)
                       .FrameFlags(0x0110)
                       .ListType(0)
                       .BulletChar(200)
                       .CharFlags(0x200 | 0x8)
                       .ParaFlags(0x400);
    odd.parent = -3;
    AttributeEntryDef bytes = AttributeEntryDef::Plain(8, 26, 0);
    bytes.reserved = 77;
    bytes.payload = {1, 2, 3, 4, 5, 6, 7, 8};
    odd.attributes.push_back(bytes);
    styles.push_back(odd);
    styles.push_back(
        rv12::support::ParagraphStyle("marked").TextColor(0x12345678).BackColor(0x80000000).ListType(9));
    StyleDef untyped = rv12::support::ParagraphStyle("display none");
    untyped.type = 0;
    untyped.BackColor(0x80000000).Attribute(AttributeEntryDef::Plain(1, 21));
    styles.push_back(untyped);
    styles.push_back(rv12::support::ParagraphStyle(std::string("zero\0unit", 9)).Type(7));
    return styles;
}

TEST(StyleDescription, CarriesEveryRecordBackExactly) {
    std::vector<std::vector<uint8_t>> records;
    for (const StyleDef& s : UnusualStyles()) records.push_back(rv12::support::BuildStyleRecord(s));
    const std::vector<uint8_t> block = StyleBlockOf(records);

    const std::vector<StyleLines> lines = DescribeStyles(DecodeBlock(block));
    const std::string text = JsonText(StylesJson(lines, block.size()));
    const StyleDescription description = ReadStyleDescription(ParseJsonText(text));
    const rv12::support::DocumentDef& read = description.document;

    EXPECT_EQ(description.source, RecordSource::StyleBlock);
    ASSERT_EQ(read.styles.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(rv12::support::BuildStyleRecord(read.styles[i]), records[i])
            << "style " << i + 1 << "\n"
            << text;
}

TEST(StyleDescription, ShowsMeaningsAndUnits) {
    std::vector<std::vector<uint8_t>> records;
    for (const StyleDef& s : UnusualStyles()) records.push_back(rv12::support::BuildStyleRecord(s));
    const std::vector<uint8_t> block = StyleBlockOf(records);
    // All styles go into one text, so a piece may come from whichever style has it. A height of
    // -283 twips shows as 283 / 20 = 14.15pt, and 0x000000FF as #ff0000, because the lowest byte
    // of a stored colour is red.
    const std::string text = StylesText(DescribeStyles(DecodeBlock(block)), block.size());
    for (const char* piece : {"14.15pt", "#ff0000", "centered, keep lines together", "exactly 18pt",
                              "left, top, double line", "decimal numbers", "-18pt", "-10pt (-200 twips)",
                              "50%", "always (code 35)", "the window color", "not italic",
                              "not counted: its charFlags bit is clear", "based on style -3",
                              "padding-left", "cell background", "neither kind"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
}

TEST(StyleDescription, ReadsHandWrittenValues) {
    static const struct {
        const char* field;
        const char* json;
        int64_t expected;
    } cases[] = {
        {"fontHeight", "\"12pt\"", -240},
        {"fontHeight", "\"-0.05pt\"", 1},
        {"fontHeight", "-240", -240},
        {"fontWeight", "\"bold\"", 700},
        {"italic", "true", 1},
        {"textColor", "\"#FF8000\"", 0x000080FF},
        {"textColor", "\"automatic\"", 0x40000000},
        {"backColor", "\"window\"", 0x50000000},
        {"backColor", "\"none\"", int64_t(0x80000000)},
        {"backColor", "\"0x40000000\"", 0x40000000},
        {"paraAlign", "[\"justified\"]", 0xC000},
        {"paraAlign", "[\"keep lines together\", \"right\"]", 0x4001},
        {"leftIndent", "\"0.75pt\"", 15},
        {"leftIndent", "\"-18pt\"", -360},
        {"lineSpacing", "\"150%\"", 150},
        {"lineSpacing", "\"exactly 12pt\"", 0x8000 + 240},
        {"frameFlags", "[\"top\", \"double line\", \"0x100\"]", 0x144},
        {"listType", "\"upper-case roman numerals\"", 6},
        {"bulletChar", "\"square\"", 127},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("{\"styles\": [{\"name\": \"s\", \"fields\": {\"") +
                                 c.field + "\": " + c.json + "}}]}";
        const rv12::support::DocumentDef doc = ReadStyleDescription(ParseJsonText(text)).document;
        const rv12::support::DecodedStyle decoded =
            DecodeBlock(StyleBlockOf({rv12::support::BuildStyleRecord(doc.styles[0])}))[0];
        EXPECT_EQ(FindField(c.field)->get(decoded.fields), c.expected) << text;
    }
}

TEST(StyleDescription, RefusesWhatItCannotLayOut) {
    static const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"fontHeight\": \"12.33pt\"}}]}", "fontHeight"},
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"fontHeight\": \"12px\"}}]}", "fontHeight"},
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"leftIndent\": 40000}}]}", "out of range"},
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"textColor\": \"#ff00\"}}]}", "textColor"},
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"paraAlign\": [\"centered\", \"left\"]}}]}",
         "paraAlign"},
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"fontHieght\": \"12pt\"}}]}",
         "unknown field \"fontHieght\""},
        {"{\"styles\": [{\"name\": \"s\", \"fields\": {\"faceName\": \"\xE2\x82\xAC\"}}]}", "U+00FF"},
        {"{\"styles\": [{\"fields\": {}}]}", "style 1: no \"name\""},
        {"{\"styles\": [{\"name\": \"a\"}, {\"name\": \"b\", \"colour\": 1}]}",
         "style 2 \"b\": unknown key"},
        {"{\"styles\": [{\"name\": \"s\", \"attributes\": [{\"value\": 1}]}]}", "attribute entry 1"},
        {"{\"styles\": [{\"name\": \"s\", \"attributes\": [{\"id\": 1, \"table\": {\"padding\": "
         "{\"middle\": 1}}}]}]}",
         "no side \"middle\""},
        {"{\"style\": []}", "unknown key \"style\""},
        {"{\"source\": \"import\", \"styles\": []}", "source: \"import\" is not"},
        {"[1, 2]", "not a JSON object"},
        {"{\"styles\": [", "not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            ReadStyleDescription(ParseJsonText(c.json));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

// A description the export will not write as it says gets one warning line
// per thing; the output of import --json, read back unchanged, gets none.
TEST(StyleDescription, WarnsAboutWhatTheExportWillNotWrite) {
    static const struct {
        const char* styles;  // the "styles" list
        const char* source;  // "" or the "source" member
        std::vector<std::string> warnings;
    } cases[] = {
        {"[{\"name\": \"a\"}, {\"name\": \"b\", \"parentIndex\": 1}]",
         "",
         {"style 2 \"b\": parentIndex 1: the export compares a style with its parent only from 2 on"}},
        {"[{\"name\": \"a\", \"parentIndex\": 7}]",
         "",
         {"style 1 \"a\": parentIndex 7 is beyond the 1 styles"}},
        {"[{\"name\": \"a\"}, {\"name\": \"b\", \"parentIndex\": 2}]",
         "",
         {"style 2 \"b\": parentIndex 2 names the style itself"}},
        {"[{\"name\": \"\"}]", "", {"style 1: no name: the export skips a style without one"}},
        {"[{\"name\": \"x\", \"styleType\": 3}]", "", {"style 1 \"x\": styleType 3: the export skips"}},
        {"[{\"name\": \"x\", \"fields\": {\"fontHeight\": 240}}]",
         "",
         {"style 1 \"x\": fontHeight: a negative font size (-12pt)"}},
        {"[{\"name\": \"x\", \"fields\": {\"faceName\": \"O'Brien\"}}]",
         "",
         {"style 1 \"x\": faceName: \"O'Brien\" holds"}},
        // A field whose flag bit the style leaves clear does not count.
        {"[{\"name\": \"p\", \"fields\": {\"textColor\": \"#ff0000\"}, \"charFlags\": [\"backColor\"]}]",
         "style block",
         {"style 1 \"p\": \"textColor\" has no effect: its charFlags bit is clear (add \"textColor\" to "
          "\"charFlags\""}},
        {"[{\"name\": \"c\", \"styleType\": \"character\", \"fields\": {\"fontHeight\": \"9pt\"}, "
         "\"charFlags\": 0}]",
         "",
         {"style 1 \"c\": \"fontHeight\" has no effect"}},
        {"[{\"name\": \"p\", \"fields\": {\"framePadding\": \"2pt\"}, \"paraFlags\": []}]",
         "",
         {"style 1 \"p\": \"framePadding\" has no effect: its paraFlags bit is clear"}},
        // What an import leaves in a field without its bit, and "not set" values, change nothing.
        {"[{\"name\": \"p\", \"fields\": {\"textColor\": \"#000000\", \"listType\": 0, \"italic\": "
         "false}, "
         "\"charFlags\": [\"backColor\"], \"paraFlags\": []}]",
         "style block",
         {}},
        // A paragraph style's character fields count without their bits.
        {"[{\"name\": \"p\", \"fields\": {\"fontHeight\": \"9pt\"}, \"charFlags\": []}]", "", {}},
        {"[{\"name\": \"p\", \"fields\": {\"textColor\": \"#ff0000\"}}]", "style block", {}},
    };
    for (const auto& c : cases) {
        const std::string json = std::string("{") +
                                 (*c.source ? "\"source\": \"" + std::string(c.source) + "\", " : "") +
                                 "\"styles\": " + c.styles + "}";
        const std::vector<std::string> warnings = ReadStyleDescription(ParseJsonText(json)).warnings;
        ASSERT_EQ(warnings.size(), c.warnings.size()) << json << "\n"
                                                      << (warnings.empty() ? "" : warnings[0]);
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << json << "\n" << warnings[i];
    }

    // What import --json prints reads back without a warning.
    const std::string css =
        "p {color: red} em {display: inline; font-style: italic} td {vertical-align: middle; padding: "
        "2pt} "
        "li {list-style: square inside} h1 {font: bold 12pt Arial; border: 1pt solid red; margin: 1pt "
        "2pt}";
    std::vector<uint8_t> text(css.begin(), css.end());
    text.resize(text.size() + 4, 0);
    ImportedBlock block;
    ASSERT_EQ(ImportCss(text, block), 0);
    const StyleBlockRecords records(block.Data(), block.Size());
    std::vector<StyleLines> styles;
    for (size_t i = 0; i < records.Count(); ++i)
        styles.push_back(DescribeStyle(records.Decode(i), i + 1));
    const std::string json = JsonText(StylesJson(styles, block.Size()));
    EXPECT_EQ(ReadStyleDescription(ParseJsonText(json)).warnings, std::vector<std::string>()) << json;
}

TEST(StyleDescription, NamesTheFormsAKeyTakes) {
    static const struct {
        const char* style;
        const char* message;
    } cases[] = {
        {"{\"name\": \"s\", \"styleType\": \"table\"}",
         "styleType: \"table\" is not \"paragraph\", \"character\" or a number"},
        {"{\"name\": 12}", "name: 12 is not a string"},
        {"{\"name\": \"s\", \"charFlags\": [\"bold\"]}",
         "charFlags: \"bold\" is not a field name (faceName, fontHeight,"},
        {"{\"name\": \"s\", \"fields\": {\"colour\": 1}}", "(the fields are faceName, fontHeight,"},
        {"{\"name\": \"s\", \"fields\": []}", "fields: [] is not an object of fields"},
        {"{\"name\": \"s\", \"size\": 1}", "(a style has name, styleType, parentIndex, fields"},
    };
    for (const auto& c : cases) {
        const std::string json = std::string("{\"styles\": [") + c.style + "]}";
        try {
            ReadStyleDescription(ParseJsonText(json));
            ADD_FAILURE() << "accepted: " << json;
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << json << " -> " << e.what();
        }
    }
}

// A twip is 0.05pt, so two decimals are enough to write each value exactly. The range joins the
// signed and the unsigned 16-bit values, from -32768 to 65535, 98304 in all, and the assertion
// stops at the first one that does not come back.
TEST(ValueText, PointsCarryEveryTwipsValue) {
    for (int64_t twips = -32768; twips <= 65535; ++twips) {
        const std::string text = PointsText(twips);
        ASSERT_EQ(ParsePoints(text), twips) << text;
    }
    EXPECT_EQ(PointsText(283), "14.15pt");
    EXPECT_EQ(PointsText(2), "0.1pt");
    EXPECT_EQ(PointsText(-360), "-18pt");
    // A number needs its unit, a digit after the point and no more than two decimals. "1.01pt" has
    // the right form but makes 20.2 twips, so it is refused as well.
    for (const char* bad : {"", "pt", "12", "1.pt", "1.234pt", "1.01pt", "12pts", "--1pt", "1e2pt"})
        EXPECT_FALSE(ParsePoints(bad)) << bad;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(InputDetection, TellsDescriptionsBlocksAndTextApart) {
    const std::vector<uint8_t> styleBlock = StyleBlockOf({});
    std::vector<uint8_t> lying = styleBlock;
    rv12::diagnostics::WriteU32(lying.data(), 400);  // more than the bytes there are
    rv12::support::DocumentDef tooNew;
    tooNew.formatVersion = 1202;
    std::vector<uint8_t> random(300);
    for (size_t i = 0; i < random.size(); ++i) random[i] = uint8_t(i * 131 + 7);
    static const struct {
        std::vector<uint8_t> bytes;
        InputKind kind;
    } cases[] = {
        {Bytes("\xEF\xBB\xBF \r\n{\"styles\": []}"), InputKind::Description},
        {rv12::support::Utf16Text(" {\"styles\": []}"), InputKind::Description},
        {rv12::support::Utf16Text("{}", true), InputKind::Description},
        {styleBlock, InputKind::StyleBlock},
        {rv12::support::BuildDocument({}).bytes, InputKind::DocumentBlock},
        // The filter judges the format version.
        {rv12::support::BuildDocument(tooNew).bytes, InputKind::DocumentBlock},
        {Bytes("h1 { color: red }\n"), InputKind::Text},
        {rv12::support::Utf16Text("h1 { color: red }"), InputKind::Text},
        {lying, InputKind::Unknown},
        {random, InputKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(int(DetectInput(c.bytes)), int(c.kind)) << &c - cases;
}

TEST(StyleBlockDocument, HoldsTheBlockRecordsAsAHostStoresThem) {
    std::vector<std::vector<uint8_t>> records;
    for (const StyleDef& s : UnusualStyles()) records.push_back(rv12::support::BuildStyleRecord(s));
    // Unused ranges of the fixed part are not part of any description.
    records[0][6] = 0xAB;
    records[1][200] = 0xCD;
    const std::vector<uint8_t> block = StyleBlockOf(records);
    const ExportInput input = DocumentFromBlock(block);
    // The records as they are, but for the fields a host gives their "not
    // set" values (the second record's flags leave most of its fields out).
    std::vector<uint8_t> joined;
    for (std::vector<uint8_t> r : records) {
        rv12::diagnostics::WriteRecordFields(StoredByHost(rv12::diagnostics::ReadRecordFields(r.data())),
                                             r.data());
        joined.insert(joined.end(), r.begin(), r.end());
    }
    ASSERT_NE(joined, std::vector<uint8_t>(block.begin() + 16, block.end()));
    const auto at =
        std::search(input.document.begin(), input.document.end(), joined.begin(), joined.end());
    EXPECT_NE(at, input.document.end());
    EXPECT_EQ(size_t(input.document.end() - at), joined.size());
}

// Fixed parts compare by their bytes.
std::vector<uint8_t> FixedPart(const rv12::StyleRecordFields& fields) {
    std::vector<uint8_t> bytes(rv12::record::kFixedSize, 0);
    rv12::diagnostics::WriteRecordFields(fields, bytes.data());
    return bytes;
}

TEST(StyleBlockDocument, HostGivesFieldsWithoutTheirFlagTheirNotSetValues) {
    static const struct {
        const char* field;
        int64_t value;
        bool flagged;
        int64_t stored;
    } cases[] = {
        {"textColor", 0, false, 0x40000000},
        {"textColor", 0, true, 0},
        {"textColor", 0x00222222, false, 0x40000000},
        {"textColor", 0x00222222, true, 0x00222222},
        {"backColor", 0, false, int64_t(0x80000000)},
        {"backColor", 0x50000000, true, 0x50000000},
        {"listType", 0, false, 1},
        {"listType", 0, true, 0},
        {"listType", 3, false, 1},
        {"listType", 3, true, 3},
        {"fontHeight", -240, false, 0},
        {"fontHeight", -240, true, -240},
        {"fontWeight", 700, false, 0},
        {"italic", 1, false, 0},
        {"italic", 1, true, 1},
        {"underline", 1, false, 0},
        {"strikeOut", 1, false, 0},
        {"paraAlign", 0xC000, false, 0},
        {"leftIndent", -360, false, 0},
        {"leftIndent", -360, true, -360},
        {"lineSpacing", 150, false, 0},
        {"framePadding", 30, false, 0},
        {"framePadding", 30, true, 30},
        {"bulletChar", 183, false, 0},
        {"listParam7", 0xFFFF, false, 0},
        {"listParam7", 0xFFFF, true, 0xFFFF},
        // Without a flag bit of its own, a field stays as it is.
        {"listParam3", 7, false, 7},
    };
    // With every flag bit set, a host keeps every field.
    rv12::StyleRecordFields all;
    all.styleType = rv12::record::kParagraphStyle;
    all.charFlags = all.paraFlags = 0xFFFFFFFF;
    ASSERT_EQ(FixedPart(StoredByHost(all)), FixedPart(all));
    for (const auto& c : cases) {
        const FieldDef& field = *FindField(c.field);
        rv12::StyleRecordFields given = all;
        field.put(given, c.value);
        uint32_t& flags = field.group == FieldGroup::Character ? given.charFlags : given.paraFlags;
        if (!c.flagged) flags &= ~field.flagBit;
        const rv12::StyleRecordFields stored = StoredByHost(given);
        EXPECT_EQ(field.get(stored), c.stored)
            << c.field << " " << c.value << (c.flagged ? " flagged" : "");
        // Nothing else changes, the flags included.
        rv12::StyleRecordFields expected = given;
        field.put(expected, c.stored);
        EXPECT_EQ(FixedPart(stored), FixedPart(expected)) << c.field << " " << c.value;
    }
    // The face name, in both forms, goes with charFlags bit 0x1.
    rv12::StyleRecordFields face = all;
    face.faceName[0] = 'A';
    face.faceNameWide[0] = u'A';
    EXPECT_EQ(FixedPart(StoredByHost(face)), FixedPart(face));
    face.charFlags &= ~rv12::record::cf::FaceName;
    rv12::StyleRecordFields expected = face;
    expected.faceName[0] = 0;
    expected.faceNameWide[0] = 0;
    EXPECT_EQ(FixedPart(StoredByHost(face)), FixedPart(expected));
}

TEST(StyleBlockDocument, OnlyADescriptionFromAStyleBlockIsReadAsAHostStoresIt) {
    static const struct {
        const char* source;  // the "source" member, or nothing
        uint16_t listType;
        uint32_t textColor;
    } cases[] = {
        {"", 0, 0},
        {"\"source\": \"document\", ", 0, 0},
        {"\"source\": \"style block\", ", 1, 0x40000000},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string("{") + c.source +
            "\"styles\": [{\"name\": \"p\", \"fields\": {\"textColor\": \"#000000\", "
            "\"listType\": 0}, \"charFlags\": [], \"paraFlags\": []}]}";
        const ExportInput input = DocumentFromDescription(ReadStyleDescription(ParseJsonText(text)));
        const std::vector<rv12::support::DecodedStyle> styles =
            rv12::support::DecodeDocumentStyles(input.document);
        ASSERT_EQ(styles.size(), 1u) << text;
        EXPECT_EQ(styles[0].fields.listType, c.listType) << text;
        EXPECT_EQ(styles[0].fields.textColor, c.textColor) << text;
    }
}

// The second name has a slash, but its type 0 means that the export skips the style, so the name
// does not count and the answer is the third, with its backslash. Styles after that one do not
// change the answer.
TEST(StyleBlockDocument, NamesTheFirstStyleTheExportRefuses) {
    const std::vector<StyleDef> styles = {
        rv12::support::ParagraphStyle("fine"), rv12::support::ParagraphStyle("skipped/").Type(0),
        rv12::support::CharacterStyle("a\\b"), rv12::support::ParagraphStyle("@media")};
    EXPECT_EQ(FirstUnwritableName(styles), "a\\b");
    // An empty answer means that no name stands in the way; the skipped style on its own must not
    // cause one.
    EXPECT_EQ(FirstUnwritableName({styles[0], styles[1]}), "");
}

}  // namespace
}  // namespace rv12css

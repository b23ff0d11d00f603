// Exports through the built library, the way a host calls it: the text must
// come out byte for byte, into a memory block and into a file alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi/filter_library.h"
#include "document_builder.h"
#include "hostformat/byte_io.h"
#include "support/host_file.h"

namespace rv12::testing {
namespace {

using support::CharacterStyle;
using support::DocumentDef;
using support::ParagraphStyle;
using support::StyleDef;

// A recognisable value that no call is expected to store, so a slot still equal to it after a
// failed export shows the slot was not written. It is compared, not dereferenced, on that path.
void* const kUntouched = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
// Ten bytes that stand before the export in the file. ToFile seeks to offset 10 and checks these
// bytes after the call.
const std::string kHostPrefix = "/* host */";

struct Outcome {
    // Starts at -1, which the entry's uint16_t result cannot produce, so an outcome that was never
    // filled in cannot pass for success (0).
    int code = -1;
    std::string text;
};

// The parameter picks the table of entry points: true takes the ones found by ordinal, false the
// ones found by name.
class Export : public ::testing::TestWithParam<bool> {
protected:
    // A fatal failure here keeps the test body from running. Without it the tests would call
    // through null function pointers when the library or one of its entries is absent.
    void SetUp() override { ASSERT_TRUE(lib.Loaded()) << lib.Error(); }
    const FilterEntries& Entries() const { return GetParam() ? lib.ByOrdinal() : lib.ByName(); }

    // Memory output; on success the block must be the text and one zero byte
    // and the length the text's. On failure nothing may reach the slots.
    Outcome ToMemory(const std::vector<uint8_t>& document) {
        Outcome out;
        void* block = lib.CopyToBlock(document);
        EXPECT_NE(block, nullptr);
        void* slot = kUntouched;
        // Preset to a marker for the same reason as the slot: a failing call must leave the length
        // alone too.
        uint32_t length = 0xA5A5A5A5;
        out.code = Entries().exExport(block, RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
        if (out.code == 0) {
            const std::vector<uint8_t> bytes = lib.ReadBlock(slot);
            // The block's own size is compared with the reported length, so a block with spare
            // bytes fails as well. An empty text must give length 0 and a block of one byte.
            EXPECT_EQ(bytes.size(), size_t(length) + 1);
            EXPECT_FALSE(bytes.empty() || bytes.back() != 0) << "no zero byte after the text";
            // Dropping the last byte of an empty vector would be undefined, and the expectations
            // above do not stop the function, hence the guard.
            if (!bytes.empty()) out.text.assign(bytes.begin(), bytes.end() - 1);
            EXPECT_TRUE(lib.FreeBlock(slot));
        } else {
            EXPECT_EQ(slot, kUntouched) << "code " << out.code;
            EXPECT_EQ(length, 0xA5A5A5A5u) << "code " << out.code;
        }
        // The document stays the host's on both paths. It is freed only after the call, and the
        // result shows the export has not freed it already.
        EXPECT_TRUE(lib.FreeBlock(block));
        return out;
    }

    // File output after what the host wrote; the text is what follows it,
    // and the host's part must stay as it was, on failure too.
    Outcome ToFile(const std::vector<uint8_t>& document) {
        Outcome out;
        void* block = lib.CopyToBlock(document);
        // The file starts out longer than the prefix. After the export the old tail must be gone,
        // so any of it that survives appears in the returned text and breaks the comparison.
        HostFile file(kHostPrefix + " and text the export cuts off");
        EXPECT_TRUE(file.Valid());
        file.Seek(long(kHostPrefix.size()));
        uint32_t length = 0xA5A5A5A5;
        out.code = Entries().exExport(block, file.Handle(), nullptr, nullptr, &length);
        const std::string contents = file.Contents();
        EXPECT_EQ(contents.compare(0, kHostPrefix.size(), kHostPrefix), 0);
        // substr throws when its start lies past the end, so a file cut shorter than the prefix is
        // reported by the check above and leaves the text empty.
        if (contents.size() >= kHostPrefix.size()) out.text = contents.substr(kHostPrefix.size());
        // The length is tied to the text only on success. For a failed file export nothing is
        // asserted about it.
        if (out.code == 0) {
            EXPECT_EQ(size_t(length), out.text.size());
        }
        EXPECT_TRUE(lib.FreeBlock(block));
        return out;
    }

    // Both outputs must agree; returns the memory text.
    std::string Text(const std::vector<uint8_t>& document) {
        // Each output gets its own block made from the same bytes, so neither call can influence
        // the other through the document.
        const Outcome memory = ToMemory(document);
        const Outcome file = ToFile(document);
        EXPECT_EQ(memory.code, 0);
        EXPECT_EQ(file.code, 0);
        EXPECT_EQ(file.text, memory.text);
        return memory.text;
    }

    const FilterLibrary& lib = FilterLibrary::Get();
};

// Wraps the given styles in a fixed set of sections and tables. Only the styles and the layout
// vary, so tests can compare texts across layouts.
std::vector<uint8_t> Document(std::vector<StyleDef> styles,
                              support::DocumentLayout layout = support::DocumentLayout::Sections) {
    DocumentDef doc;
    doc.layout = layout;
    doc.entrySizes = {10, 0};
    doc.sections = {support::SectionDef{u"Body", 2, 12}, support::SectionDef{u"", 2, 3}};
    doc.firstTableSize = 6;
    doc.secondTableSize = 4;
    doc.styles = std::move(styles);
    return support::BuildDocument(doc).bytes;
}

TEST_P(Export, HeadingExampleByteForByte) {
    const std::string expected =
        " Heading_1 {font-family: 'Arial';font-size: 16pt;font-weight: bold;font-style: normal;}\r\n";
    // Heights and lengths are in twentieths of a point, and the negative height is written as its
    // magnitude: 320 / 20 = 16pt. The space in the name becomes an underscore, since a selector
    // would otherwise split there.
    const auto heading = ParagraphStyle("Heading 1").FaceName("Arial").FontHeight(-320).FontWeight(700);
    EXPECT_EQ(Text(Document({heading})), expected);
    EXPECT_EQ(Text(Document({heading}, support::DocumentLayout::Entries)), expected);
}

TEST_P(Export, StyleSheetOfADocument) {
    const std::string longName(120, 'L');
    const std::vector<StyleDef> styles = {
        ParagraphStyle("[Normal]").FaceName("Times New Roman").FontHeight(-240),
        ParagraphStyle("Body Text").FaceName("Times New Roman").FontHeight(-240).SpaceAfter(120),
        ParagraphStyle("Quote")
            .Parent(2)
            .FaceName("Times New Roman")
            .FontHeight(-240)
            .Italic(1)
            .LeftIndent(720),
        ParagraphStyle("Boxed").Parent(2).FrameFlags(0x2F).FrameWidth(15).FramePadding(60).TextColor(
            0x00800000),
        ParagraphStyle("List Bullet").ListType(2).BulletChar(127).FirstLineIndent(-360).LeftIndent(360),
        CharacterStyle("Emphasis").Italic(1).Underline(1).BackColor(0x0000FFFF),
        CharacterStyle("Skipped").Type(3).FontWeight(700),
        CharacterStyle(longName).FontWeight(700),
        CharacterStyle("Nothing"),
    };
    EXPECT_EQ(Text(Document(styles)),
              " Body_Text {margin-bottom: 6pt;font-family: 'Times New Roman';font-size: 12pt;"
              "font-style: normal;}\r\n"
              " Quote {margin-left: 36pt;font-style: italic;}\r\n"
              " Boxed {border-left-width: 0.75pt;border-left-style: solid;"
              "border-right-width: 0.75pt;border-right-style: solid;"
              "border-top-width: 0.75pt;border-top-style: solid;"
              "border-bottom-width: 0.75pt;border-bottom-style: solid;padding: 3pt;color: #000080;}\r\n"
              " List_Bullet {margin-left: 18pt;list-style-type: square;list-style-position: outside;"
              "font-style: normal;}\r\n"
              " Emphasis {font-style: italic;text-decoration: underline ;background-color: #ffff00;}\r\n"
              " " +
                  longName + " {font-weight: bold;}\r\n");
}

TEST_P(Export, LongTextArrivesWhole) {
    std::vector<StyleDef> styles;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        styles.push_back(
            CharacterStyle("Style " + std::to_string(i)).FaceName("Courier New").FontWeight(700));
        expected +=
            " Style_" + std::to_string(i) + " {font-family: 'Courier New';font-weight: bold;}\r\n";
    }
    // One rule far longer than the output buffer.
    const std::string huge(9000, 'H');
    styles.push_back(CharacterStyle(huge).FontWeight(700));
    expected += " " + huge + " {font-weight: bold;}\r\n";
    ASSERT_GT(expected.size(), 6000u * 3);
    EXPECT_EQ(Text(Document(styles)), expected);
}

TEST_P(Export, NoStylesNoText) {
    const Outcome memory = ToMemory(Document({}));
    EXPECT_EQ(memory.code, 0);
    EXPECT_EQ(memory.text, "");
    const Outcome skippedOnly =
        ToFile(Document({ParagraphStyle("[NORMAL]").FontWeight(700), CharacterStyle("x")}));
    EXPECT_EQ(skippedOnly.code, 0);
    EXPECT_EQ(skippedOnly.text, "");
}

TEST_P(Export, ForbiddenNameLeavesNoTextAndNoBlock) {
    const auto document =
        Document({ParagraphStyle("Fine").FontWeight(700), ParagraphStyle("either/or")});
    EXPECT_EQ(ToMemory(document).code, 11);
    const Outcome file = ToFile(document);
    EXPECT_EQ(file.code, 11);
    EXPECT_EQ(file.text, "");  // cut off at the host's position, nothing written
}

// A name's characters without a 1252 form become "?", so a full-width "／"
// is no forbidden "/"; characters 1252 has keep their byte.
TEST_P(Export, NamesWithoutAnAnsiFormGetQuestionMarks) {
    const struct {
        const char* name;  // UTF-8
        const char* selector;
    } cases[] = {
        {u8"a\uFF0Fb", "a?b"},      {u8"a\u2215b", "a?b"},
        {u8"a\u2044b", "a?b"},      {u8"a\uFF03b", "a?b"},
        {u8"a\uFF5Bb", "a?b"},      {u8"a\uFF3Cb", "a?b"},
        {u8"a\uFF1Bb", "a?b"},      {u8"a\u02BCb", "a?b"},
        {u8"a\u3000b", "a?b"},      {u8"a\u2212b", "a?b"},
        {u8"a\uFF11b", "a?b"},      {u8"a\u0100b", "a?b"},
        {u8"a\U0001F600b", "a??b"}, {u8"caf\u00e9 \u20ac", "caf\xe9_\x80"},
    };
    for (const auto& c : cases) {
        const std::string expected = std::string(" ") + c.selector + " {font-weight: bold;}\r\n";
        EXPECT_EQ(Text(Document({CharacterStyle(c.name).FontWeight(700)})), expected) << c.selector;
    }
}

TEST_P(Export, MalformedRecordIsRefused) {
    DocumentDef doc;
    doc.styles = {ParagraphStyle("One"), ParagraphStyle("Two")};
    support::BuiltDocument built = support::BuildDocument(doc);
    // The second record claims more than the block holds.
    WriteU32(&built.bytes[built.recordOffsets[1]], 100000);
    EXPECT_EQ(ToMemory(built.bytes).code, 1);
    // The first record claims less than its own name.
    built = support::BuildDocument(doc);
    WriteU32(&built.bytes[built.recordOffsets[0]], 275);
    const Outcome file = ToFile(built.bytes);
    EXPECT_EQ(file.code, 1);
    EXPECT_EQ(file.text, "");
}

#ifdef _WIN32
#define RV12_ENTRY_LOOKUPS ::testing::Bool()
#else
#define RV12_ENTRY_LOOKUPS ::testing::Values(false)  // no ordinals here
#endif
INSTANTIATE_TEST_SUITE_P(Lookup, Export, RV12_ENTRY_LOOKUPS,
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByOrdinal" : "ByName");
                         });

}  // namespace
}  // namespace rv12::testing

// Imports through the built library, the way a host calls it: the records
// and blocks must be the same as the subsystem's own tests expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi/filter_library.h"
#include "document_builder.h"
#include "support/record_dump.h"

namespace rv12::testing {
namespace {

// As in the export tests, true selects the entries found by ordinal and false those found by name.
class Import : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ASSERT_TRUE(lib.Loaded()) << lib.Error(); }
    const FilterEntries& Entries() const { return GetParam() ? lib.ByOrdinal() : lib.ByName(); }

    // The call's code; on success the block's bytes are decoded and freed.
    int Run(const void* text, DecodedBlock* decoded = nullptr) {
        // Starts out non-null so that the check below means something: a failing import must set
        // the slot to null, whereas a failing export leaves it alone.
        void* slot = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
        const int code = Entries().exImport(0, 0, text, &slot, 0, 0);
        if (code != 0) {
            EXPECT_EQ(slot, nullptr) << "code " << code;
            return code;
        }
        // The bytes are copied out before the block is freed, and decoding works on the copy. The
        // block is freed whether or not the caller wants the decoded form.
        const std::vector<uint8_t> bytes = lib.ReadBlock(slot);
        if (decoded) *decoded = DecodeBlockBytes(bytes.data(), bytes.size());
        lib.FreeBlock(slot);
        return code;
    }

    std::string Dump(const void* text) {
        DecodedBlock decoded;
        // Every failure gives the same string whatever its code, so two failing texts compare
        // equal. Tests that compare dumps need a further check that the result is the intended
        // one.
        return Run(text, &decoded) == 0 ? decoded.Dump() : "<failed>";
    }

    const FilterLibrary& lib = FilterLibrary::Get();
};

std::vector<uint8_t> Utf16(const std::string& text, bool swapped) {
    return rv12::support::Utf16Text(text, swapped);
}

TEST_P(Import, TypicalImport) {
    DecodedBlock decoded;
    ASSERT_EQ(Run("h1 { color: red; margin: 1pt }", &decoded), 0);
    EXPECT_EQ(decoded.header.used, 16u + 280u);
    EXPECT_EQ(decoded.header.count, 1u);
    EXPECT_EQ(
        decoded.Dump(),
        "h1 type=1 text=0xff back=0x50000000 left=20 right=20 before=20 after=20 cf=0x180 pf=0x36");
}

TEST_P(Import, ConvertersThroughTheLibrary) {
    const char* css =
        "td { display: table-cell; padding: 2pt 1em; border-top: 1pt solid; background: #000080;"
        " margin: 1cm; float: left }"
        "li, P { list-style: square inside; font: italic bold 12pt/150% 'Times New Roman', serif;"
        " text-decoration: underline line-through; page-break-after: always }"
        "p { margin: 10pt 10pt 10pt 10px; text-indent: -18pt; width: 50%; font-size: 1.2em }"
        "big { margin-left: 2000pt; font-size: 2000pt; line-height: 1mm }"
        "s { display: inline; color: #00ff00 } none { display: none; color: red }";
    EXPECT_EQ(
        Dump(css),
        "td type=1 left=566 right=566 before=566 after=566 cf=0x100 pf=0x36 "
        "[display:19 table b=0,20,0,0 p=30,40,30,40 bg=0x800000 va=0 f=0x2a2] [all margins:4=566] "
        "[float:34]\n"
        "li type=1 height=-240 weight=700 italic=1 underline=1 strike=1 face='Times New Roman' "
        "faceW='Times New Roman' back=0x50000000 spacing=0x96 list=2 lp2=32 bullet=127 lp7=0xffff "
        "cf=0x13f pf=0x7884a [page-break-after:35]\n"
        "P type=1 height=-240 weight=700 italic=1 underline=1 strike=1 face='Times New Roman' "
        "faceW='Times New Roman' back=0x50000000 spacing=0x96 list=2 lp2=32 bullet=127 lp7=0xffff "
        "cf=0x13f pf=0x7884a [page-break-after:35]\n"
        "p type=1 back=0x50000000 left=150 right=200 first=-360 before=200 after=200 cf=0x100 pf=0x3e "
        "[margin-left:4=150] [margin-top:4=200] [margin-right:4=200] [margin-bottom:4=200] [width:5=50] "
        "[relative font size:5=120]\n"
        "big type=1 height=-32768 back=0x50000000 left=32767 spacing=0x8038 cf=0x102 pf=0x42 "
        "[margin-left:4=40000]\n"
        "s type=2 text=0xff00 back=0x50000000 cf=0x180 [display:6]\n"
        "none cf=0x100 [display:21]");
}

TEST_P(Import, Utf16EitherByteOrderAndAnsiGiveIdenticalBlocks) {
    const std::string css = "h1 { color: red; margin: 1pt 2pt } caf\xe9 { font-weight: bold }";
    const std::string expected = Dump(css.c_str());
    // Rules out agreement by failure, since the wide texts would also match if every import
    // returned "<failed>". It also pins byte E9 to U+00E9.
    EXPECT_NE(expected.find("caf\\u00e9 type=1 weight=700"), std::string::npos) << expected;
    for (bool swapped : {false, true}) {
        const std::vector<uint8_t> text = Utf16(css, swapped);
        // No length is passed, so the import has to find the byte order and the end from the text
        // itself.
        EXPECT_EQ(Dump(text.data()), expected) << "swapped " << swapped;
    }
}

// A UTF-8 byte-order mark: the text is UTF-8, read as UTF-16 text is, and
// the mark is no part of the first name. Ill-formed bytes are one "?" each
// and leave the syntax after them alone.
TEST_P(Import, Utf8AfterAMarkReadsAsTheAnsiText) {
    const struct {
        const char* utf8;  // after the mark
        const char* ansi;  // what the filter must read
    } cases[] = {
        {"h1 { color: red } caf\xc3\xa9 { font-family: M\xc3\xbcller }",
         "h1 { color: red } caf\xe9 { font-family: M\xfcller }"},
        {"p\xe2\x82\xac { font-weight: bold }", "p\x80 { font-weight: bold }"},
        {"p\xe4\xb8\x80 { color: red }", "p? { color: red }"},
        {"p\xe9 { color: red } q { color: blue }", "p? { color: red } q { color: blue }"},
        {"p\xe2\x82{ color: red }", "p?{ color: red }"},
        {"\xef\xbb\xbfp { color: red }",
         "?p { color: red }"},  // a second mark is a character, no 1252 one
    };
    for (const auto& c : cases) {
        const std::string marked = std::string("\xef\xbb\xbf") + c.utf8;
        const std::string expected = Dump(c.ansi);
        ASSERT_NE(expected, "<failed>") << c.ansi;
        EXPECT_EQ(Dump(marked.c_str()), expected) << c.utf8;
    }
    // Without the mark the bytes are the code page's, as they always were.
    EXPECT_NE(Dump("caf\xc3\xa9 { color: red }"), Dump("caf\xe9 { color: red }"));
    EXPECT_EQ(Run("\xef\xbb\xbf"), 9) << "only the mark";
    EXPECT_EQ(Run("\xef\xbb\xbf /* nothing */"), 9);
}

// A CSS-wide keyword as the family leaves the face name unset, whichever
// way the family is given; a generic family is a name like any other.
TEST_P(Import, CssWideKeywordsGiveNoFaceName) {
    EXPECT_EQ(
        Dump("p { font-family: inherit } q { font: bold 12pt Initial } r { font-family: unset, Arial }"),
        "p type=1 back=0x50000000 cf=0x100\n"
        "q type=1 height=-240 weight=700 back=0x50000000 cf=0x106\n"
        "r type=1 back=0x50000000 cf=0x100");
    EXPECT_EQ(Dump("p { font-family: monospace }"),
              "p type=1 face='monospace' faceW='monospace' back=0x50000000 cf=0x101");
}

// Characters without a 1252 form become "?" in both builds: never the
// look-alike that Windows' best fit would give, which would be CSS syntax
// ("；" a ";", "｛" a "{") or another value ("−" a "-", "１" a "1").
TEST_P(Import, CharactersWithoutAnAnsiFormBecomeQuestionMarks) {
    const struct {
        std::u16string wide;
        const char* ansi;       // the text with "?" in their place
        const char* lookAlike;  // the text as best fit would make it
    } cases[] = {
        {u"p{color:red\uFF1Bfont-weight:bold}", "p{color:red?font-weight:bold}",
         "p{color:red;font-weight:bold}"},
        {u"\uFF1B{e}", "?{e}", ";{e}"},
        {u"p\uFF5Bcolor:red}", "p?color:red}", "p{color:red}"},
        {u"p{color:red}\uFF0F*x*\uFF0Fq{color:red}", "p{color:red}?*x*?q{color:red}",
         "p{color:red}/*x*/q{color:red}"},
        {u"p{color:red}\u2215*x*\u2044q{color:red}", "p{color:red}?*x*?q{color:red}",
         "p{color:red}/*x*/q{color:red}"},
        {u"p{color:\uFF03ff0000}", "p{color:?ff0000}", "p{color:#ff0000}"},
        {u"a\uFF3Cb{color:red}p{color:red}", "a?b{color:red}p{color:red}",
         "a\\b{color:red}p{color:red}"},
        {u"p{font-family:a\u02BCb}", "p{font-family:a?b}", "p{font-family:a'b}"},
        {u"p{font-family:a\u3000b}", "p{font-family:a?b}", "p{font-family:a b}"},
        {u"p{margin-left:\u22121pt}", "p{margin-left:?1pt}", "p{margin-left:-1pt}"},
        {u"p{font-size:\uFF112pt}", "p{font-size:?2pt}", "p{font-size:12pt}"},
        {u"\u0100{color:red}", "?{color:red}", "A{color:red}"},
    };
    for (const auto& c : cases) {
        const std::string expected = Dump(c.ansi);
        ASSERT_NE(expected, Dump(c.lookAlike)) << c.ansi << " does not tell the two apart";
        for (bool swapped : {false, true}) {
            const std::vector<uint8_t> text = support::Utf16Text(c.wide, swapped);
            EXPECT_EQ(Dump(text.data()), expected) << c.ansi << (swapped ? " swapped" : "");
        }
    }
}

TEST_P(Import, LargeSheetsArriveWhole) {
    std::string css;
    for (int i = 0; i < 2000; ++i) css += "s" + std::to_string(i) + " { color: red }";
    // Repeats the first name at the end and adds a name of 32,766 characters.
    css += "s0 { font-style: italic } " + std::string(32766, 'n') + " { color: red }";
    DecodedBlock decoded;
    ASSERT_EQ(Run(css.c_str(), &decoded), 0);
    // 2,002 rules give 2,001 records, because the second s0 is merged into the first. Stopping
    // here on a mismatch also protects the fixed indexes below.
    ASSERT_EQ(decoded.records.size(), 2001u);
    // The merged record keeps its place at the front and carries both the colour and the italic.
    EXPECT_EQ(decoded.records[0], "s0 type=1 italic=1 text=0xff back=0x50000000 cf=0x188");
    EXPECT_EQ(decoded.records[1999], "s1999 type=1 text=0xff back=0x50000000 cf=0x180");
    // The name and its zero are 32,767 units, or 65,534 bytes, on top of the 274 that precede a
    // name.
    EXPECT_EQ(decoded.raw[2000].size(), 274u + 65534u);
}

TEST_P(Import, FailureCodes) {
    const std::vector<uint8_t> onlyMark = Utf16("", true);
    EXPECT_EQ(Run(nullptr), 1);
    EXPECT_EQ(Run(""), 1);
    EXPECT_EQ(Run(onlyMark.data()), 9);
    EXPECT_EQ(Run("/* only a comment */"), 9);
    EXPECT_EQ(Entries().exImport(0, 0, "p { color: red }", nullptr, 0, 0), 9);
}

#ifdef _WIN32
#define RV12_IMPORT_LOOKUPS ::testing::Bool()
#else
#define RV12_IMPORT_LOOKUPS ::testing::Values(false)  // no ordinals here
#endif
INSTANTIATE_TEST_SUITE_P(Lookup, Import, RV12_IMPORT_LOOKUPS,
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByOrdinal" : "ByName");
                         });

}  // namespace
}  // namespace rv12::testing

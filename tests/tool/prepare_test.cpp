// The prepare command's own part: the sheet in the file's encoding, the
// report placed by line and column, and, on the real sheets of tests/data,
// that nothing the host held before preparing is lost or changed unless a
// rewrite says so.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "prepared/prepare_check.h"
#include "prepared/prepare_command.h"
#include "text/text_input.h"

#ifndef RV12_TEST_DATA_DIR
#define RV12_TEST_DATA_DIR "tests/data"
#endif

namespace rv12css {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

PreparedCss Prepared(const std::vector<uint8_t>& bytes) {
    return PrepareCss(bytes, ReadCssText(bytes, std::nullopt), {});
}

TEST(PrepareCss, WritesTheFileInItsOwnEncoding) {
    struct EncodingCase {
        std::vector<uint8_t> input;
        std::vector<uint8_t> prepared;
    };
    const EncodingCase kCases[] = {
        // ANSI: every byte as it was, 0xFC included.
        {Bytes("p{font-family:M\xFCller;margin-top:0}"),
         Bytes("p{font-family:M\xFCller;margin-top: 0pt}")},
        // UTF-8 with its byte-order mark.
        {Bytes("\xEF\xBB\xBFp{font-family:\xC3\xBC;margin-top:0}"),
         Bytes("\xEF\xBB\xBFp{font-family:\xC3\xBC;margin-top: 0pt}")},
        // UTF-16 either way round, behind its mark.
        {{0xFF, 0xFE, 'p', 0, '{', 0, 'm', 0, ':', 0, '0', 0, '}', 0},
         {0xFF, 0xFE, 'p', 0, '{', 0, 'm', 0, ':', 0, '0', 0, '}', 0}},
        {{0xFE, 0xFF, 0, 'p', 0, '{', 0, 'c', 0, 'o', 0, 'l', 0, 'o', 0, 'r', 0, ':', 0, 'h', 0, 's',
          0,    'l',  0, '(', 0, '0', 0, ' ', 0, '1', 0, '%', 0, ' ', 0, '1', 0, '%', 0, ')', 0, '}'},
         {0xFE, 0xFF, 0, 'p', 0, '{', 0, 'c', 0, 'o', 0, 'l', 0, 'o', 0, 'r', 0, ':',
          0,    ' ',  0, '#', 0, '0', 0, '3', 0, '0', 0, '3', 0, '0', 0, '3', 0, '}'}},
    };
    for (const EncodingCase& c : kCases) {
        const PreparedCss prepared = Prepared(c.input);
        EXPECT_EQ(prepared.bytes, c.prepared) << std::string(c.input.begin(), c.input.end());
        // What the filter is handed is the prepared file, read as the input was.
        EXPECT_EQ(prepared.text.encoding, ReadCssText(c.input, std::nullopt).encoding);
    }
}

TEST(PrepareCss, PlacesRewritesByLineAndCharacter) {
    const PreparedCss prepared =
        Prepared(Bytes("h1 {\r\n  font-size: 1rem;\n  /* \xC3\xA9 */ margin: 0 }"));
    ASSERT_EQ(prepared.rewrites.size(), 2u);
    EXPECT_EQ(prepared.rewrites[0].line, 2u);
    EXPECT_EQ(prepared.rewrites[0].column, 3u);
    EXPECT_EQ(prepared.rewrites[1].line, 3u);
    EXPECT_EQ(prepared.rewrites[1].column, 11u);  // "é" is one character
}

// Every field a style held before preparing holds the same value after,
// unless a rewrite names the style, and those stay under 2 % of the fields.
TEST(PrepareCss, NothingReadableGetsWorseOnRealSheets) {
    static const char* const kSheets[] = {"animate.css",   "bootstrap.css", "github-markdown-css.css",
                                          "normalize.css", "purecss.css",   "tachyons.css",
                                          "water.css"};
    size_t fields = 0, changed = 0, flagsBefore = 0, flagsAfter = 0;
    for (const char* sheet : kSheets) {
        std::ifstream in(std::string(RV12_TEST_DATA_DIR) + "/" + sheet, std::ios::binary);
        ASSERT_TRUE(in) << sheet;
        std::ostringstream text;
        text << in.rdbuf();
        const std::vector<uint8_t> bytes = Bytes(text.str());
        const CssText original = ReadCssText(bytes, std::nullopt);
        const PreparedCss prepared = PrepareCss(bytes, original, {});
        const PrepareComparison c = ComparePrepared(original, prepared);
        for (const std::string& lost : c.unexplained) ADD_FAILURE() << sheet << ": " << lost;
        EXPECT_GE(c.after.flagBits, c.before.flagBits) << sheet;
        fields += c.fieldsBefore;
        changed += c.changedByRewrite;
        flagsBefore += c.before.flagBits;
        flagsAfter += c.after.flagBits;
    }
    EXPECT_LT(changed * 50, fields) << changed << " of " << fields << " fields changed";
    EXPECT_GT(flagsAfter, flagsBefore);
}

}  // namespace
}  // namespace rv12css

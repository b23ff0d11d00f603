#include <gtest/gtest.h>

#include <string>

#include "parser/byte_search.h"
#include "parser/css_parser.h"
#include "parser/parse_observer.h"
#include "support/sheet_dump.h"

namespace rv12 {
namespace {

// Every byte value at the edges of the 16-byte blocks, in texts that end on
// and off them: the block search must find what the byte loop finds.
template <typename Set>
void ExpectSearchesAgree(const char* setName) {
    static const size_t kPositions[] = {0, 1, 14, 15, 16, 17, 30, 31, 32, 33, 47};
    static const size_t kLengths[] = {1, 15, 16, 17, 31, 32, 33, 48, 49};
    for (int byte = 0; byte < 256; ++byte) {
        for (const size_t length : kLengths) {
            for (const size_t at : kPositions) {
                if (at >= length) continue;
                std::string text(length, 'a');  // in none of the sets
                text[at] = char(byte);
                const char* const begin = text.data();
                const char* const end = begin + text.size();
                ASSERT_EQ(FindFirst<Set>(begin, end) - begin, FindFirstPlain<Set>(begin, end) - begin)
                    << setName << ": byte " << byte << " at " << at << " of " << length;
                // From an offset too, so that loads start off any alignment.
                ASSERT_EQ(FindFirst<Set>(begin + 1, end) - begin,
                          FindFirstPlain<Set>(begin + 1, end) - begin)
                    << setName << ": byte " << byte << " at " << at << " of " << length << ", from 1";
            }
        }
    }
}

TEST(ByteSearch, BlockSearchFindsWhatTheByteLoopFinds) {
    ExpectSearchesAgree<BlockMarkBytes>("block marks");
    ExpectSearchesAgree<BlockStopBytes>("block stops");
    ExpectSearchesAgree<SelectorStopBytes>("selector stops");
    ExpectSearchesAgree<CommentMarkBytes>("comment marks");
    ExpectSearchesAgree<NonNameBytes>("non-name bytes");
}

// A filler of k bytes: a pair of no known property, ended by its ";", so that
// the next byte stands at offset k of its block.
std::string Filler(size_t k) { return "q:" + std::string(k - 3, 'a') + ";"; }

std::string Replace(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// "@F" is the filler, "@S" a selector name of k bytes; both in the expected dump too.
struct EdgeCase {
    const char* css;
    const char* expected;
};

// With and without an observer, and with the block read in place or
// gathered (a comment at its start makes the scanner gather it), each mark
// standing at block offsets on and around the 16-byte edges.
TEST(RuleScanner, MarksAtBlockEdgesReadAlike) {
    static const EdgeCase cases[] = {
        {"h1{@Fcolor:red}", "h1{color:red}"},
        {"h1{@F}h2{color:red}", "h1{} h2{color:red}"},
        {"h1{@F/*}*/color:red}", "h1{color:red}"},
        {"h1{@F/color:red}", "h1{color:red}"},
        {"h1{@F*/color:red}", "h1{color:red}"},
        {"h1{@F\x01"
         "color:red}",
         "h1{color:red}"},
        {"h1{@F\x7f"
         "color:red}",
         "h1{color:red}"},
        {"h1{@Fcolor:\tred}", "h1{color:red}"},
        {"h1{@Fcolor:red", ""},
        {"h1{@Fcolor:red/* open", ""},
        {"h1{color:red;@F}", "h1{color:red}"},
        {"h1{color:red;@F", ""},
        // An unknown property's value, passed over, holds what would end a value.
        {"h1{@Fcolour:x:y(z) !a;color:red}", "h1{color:red}"},
        {"h1{colr:@F;color:red;zz:1}", "h1{color:red}"},
        // Selector texts.
        {"@S{color:red}", "@S{color:red}"},
        {"@S h2{color:red}", "@Sh2{color:red}"},
        {"@S\th2{color:red}", "@Sh2{color:red}"},
        {"@S;h2{color:red}", "h2{color:red}"},
        {"@S/**/h2{color:red}", "@Sh2{color:red}"},
        {"@S/h2{color:red}", "@S/h2{color:red}"},
        {"@S@x{color:red}", "@S@x{color:red}"},
        {"@S", ""},
    };
    static const size_t kOffsets[] = {3, 4, 14, 15, 16, 17, 30, 31, 32, 33};
    ParseObserver listener;
    for (const EdgeCase& c : cases) {
        for (const size_t k : kOffsets) {
            const std::string selector = "h" + std::string(k - 1, 'x');
            const auto fill = [&](const std::string& text) {
                return Replace(Replace(text, "@F", Filler(k)), "@S", selector);
            };
            const std::string expected = fill(c.expected);
            for (const bool gathered : {false, true}) {
                std::string css = fill(c.css);
                if (gathered && css.find('{') != std::string::npos)
                    css.insert(css.find('{') + 1, "/**/");
                EXPECT_EQ(testing::ParseAndDump(css), expected) << "css: " << css;
                StyleSheet sheet;
                CssParser parser;
                parser.SetObserver(&listener);
                parser.Parse(css.data(), css.size(), sheet);
                EXPECT_EQ(testing::DumpSheet(sheet), expected) << "css: " << css << " (observed)";
            }
        }
    }
}

}  // namespace
}  // namespace rv12

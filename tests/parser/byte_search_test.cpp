#include <gtest/gtest.h>

#include <string>

#include "parser/byte_search.h"
#include "parser/comments.h"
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
    ExpectSearchesAgree<NonNameBytes>("non-name bytes");
}

// The first "/*" or "*/" from p, byte by byte.
const char* FirstCommentMarkPlain(const char* p, const char* end) {
    for (; p + 1 < end; ++p)
        if ((p[0] == '/' && p[1] == '*') || (p[0] == '*' && p[1] == '/')) return p;
    return end;
}

// Two mark bytes at the edges of the 16-byte blocks, in texts of bytes that
// are no mark and of "*" (as a comment's lines begin), so that pairs form
// within a block, across two blocks and at the text's end, and lone marks
// form none.
TEST(ByteSearch, CommentMarksFoundAsTheByteLoopFindsThem) {
    static const size_t kPositions[] = {0, 1, 14, 15, 16, 17, 30, 31, 32, 33, 47};
    static const size_t kLengths[] = {1, 2, 15, 16, 17, 18, 31, 32, 33, 34, 48, 49};
    for (const char filler : {'a', '*'}) {
        for (const size_t length : kLengths) {
            for (const size_t first : kPositions) {
                for (const size_t second : kPositions) {
                    if (first >= length || second >= length) continue;
                    for (const char a : {'/', '*'}) {
                        for (const char b : {'/', '*'}) {
                            std::string text(length, filler);
                            text[first] = a;
                            text[second] = b;
                            const char* const begin = text.data();
                            const char* const end = begin + text.size();
                            for (const size_t from : {size_t(0), size_t(1)}) {
                                if (from > length) continue;
                                ASSERT_EQ(FindCommentMark(begin + from, end) - begin,
                                          FirstCommentMarkPlain(begin + from, end) - begin)
                                    << "text \"" << text << "\" from " << from;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Comments' ends: nested pairs, marks that share a byte, and texts that end
// inside a comment, with the marks on and around the 16-byte edges.
TEST(ByteSearch, CommentEndsCountNestedPairs) {
    struct Case {
        const char* text;
        size_t end;  // npos: never closed
    };
    static const Case cases[] = {
        {"/**/", 4},          {"/*/", std::string_view::npos},       {"/*/*/", std::string_view::npos},
        {"/* /* */ */x", 11}, {"/* /* */x", std::string_view::npos}, {"/*** a ***/x", 11},
        {"/* * / */", 9},     {"/*", std::string_view::npos},        {"/**", std::string_view::npos},
    };
    for (const Case& c : cases) {
        for (const size_t lead : {0, 13, 14, 15, 16, 29, 30, 31}) {
            // The filler sits inside the comment, so that its marks move
            // over the edges: stars, as a comment's lines begin, and a byte
            // that makes no mark with what follows.
            std::string text = c.text;
            if (lead > 0) text.insert(2, std::string(lead - 1, '*') + "a");
            const size_t expected = c.end == std::string_view::npos ? c.end : c.end + lead;
            EXPECT_EQ(CommentEnd(text, 0), expected) << "text \"" << text << "\"";
        }
    }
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
        {"h1{@F--color:red;color:red}", "h1{color:red}"},
        {"h1{--x:@F;color:red}", "h1{color:red}"},
        {"h1{@F--color:red}", "h1{}"},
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

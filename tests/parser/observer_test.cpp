#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/css_parser.h"
#include "parser/parse_observer.h"
#include "parser/value_tests.h"
#include "support/sheet_dump.h"

namespace rv12 {
namespace {

// The property's name, as the event shows it.
std::string NameOf(PropertyId id) {
    // An id without a name is shown as its number, because a std::string must not be built from a
    // null pointer.
    const char* name = GetPropertyName(id);
    return name != nullptr ? name : std::to_string(id);
}

// Records each event as "line:column kind detail".
class EventRecorder : public ParseObserver {
public:
    // Keeps a view, not a copy: the text has to outlive the recorder.
    explicit EventRecorder(std::string_view text) : text_(text) {}

    std::vector<std::string> events;
    std::vector<std::string> accepted;  // of each refusal, in order

    void OnAtRuleDropped(size_t at, std::string_view text) override { Add(at, "at-rule", text); }
    void OnAtRuleReadAsRule(size_t at, std::string_view text) override {
        Add(at, "at-rule-block", text);
    }
    void OnSelectorTextDropped(size_t at, std::string_view text) override {
        Add(at, "selector-dropped", text);
    }
    void OnSelectorWithoutBlock(size_t at, std::string_view text) override { Add(at, "no-block", text); }
    void OnUnclosedBlock(size_t at) override { Add(at, "unclosed-block", ""); }
    void OnUnclosedComment(size_t at) override { Add(at, "unclosed-comment", ""); }
    void OnEmptyBlock(size_t at) override { Add(at, "empty-block", ""); }
    void OnBlockWithoutSelector(size_t at) override { Add(at, "no-selector", ""); }
    void OnPairWithoutName(size_t at, std::string_view value) override { Add(at, "no-name", value); }
    void OnPairWithoutValue(size_t at, std::string_view name) override { Add(at, "no-value", name); }
    void OnUnknownProperty(size_t at, std::string_view name) override { Add(at, "unknown", name); }
    void OnValueRefused(size_t at, PropertyId id, std::string_view value,
                        std::string_view accepts) override {
        Add(at, "refused " + NameOf(id), value);
        accepted.emplace_back(accepts);
    }
    void OnShorthandWithoutHandler(size_t at, PropertyId id, std::string_view value) override {
        Add(at, "no-handler " + NameOf(id), value);
    }
    void OnWordUnused(size_t at, PropertyId id, std::string_view word) override {
        Add(at, "unused " + NameOf(id), word);
    }
    void OnShorthandEmpty(size_t at, PropertyId id, std::string_view value) override {
        Add(at, "empty " + NameOf(id), value);
    }

private:
    void Add(size_t offset, const std::string& kind, std::string_view detail) {
        size_t line = 1;
        size_t column = 1;
        // The second condition keeps an offset beyond the text from reading past its end.
        for (size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string event = std::to_string(line) + ":" + std::to_string(column) + " " + kind;
        // Events without a detail end at their kind, with no trailing space.
        if (!detail.empty()) event += " " + std::string(detail);
        events.push_back(event);
    }

    std::string_view text_;
};

// The sheet is thrown away, as just the events matter here. They add up in the recorder from parse
// to parse, so a caller wanting one text's events passes a fresh one; its accepted list can be
// read afterwards.
std::vector<std::string> Observe(std::string_view css, EventRecorder& recorder) {
    StyleSheet sheet;
    CssParser parser;
    parser.SetObserver(&recorder);
    parser.Parse(css.data(), css.size(), sheet);
    return recorder.events;
}

constexpr const char kMultiLine[] =
    "@import url(x.css);\n"
    "h1 {\n"
    "\tmargin: 0;\n"
    "  font-weight: bold !important; /* note */ colour: red;\n"
    "  border: thin solid red;\n"
    "}\n"
    "h2 { }\n"
    "h3 { outline: thin; list-style: square foo }\n"
    "h4 { color red; :blue }\n"
    "@media print { h5 {color:red} }\n"
    "/* open";

TEST(ParseObserver, LocatesEveryDropInAMultiLineText) {
    EventRecorder recorder(kMultiLine);
    // The order is that of reporting, not of position. "3:2 empty margin" follows the refusals at
    // 3:10, since it takes four refused sides to know that nothing was set. The stray "}" at 10:31
    // comes last because it could still have gained a block until the text ended. For the border,
    // "thin" is tried as a style and "solid" as a top and bottom color; "red" then fits the right
    // and left colors and causes no event.
    const std::vector<std::string> expected = {
        "1:1 at-rule @importurl(x.css)",
        "3:10 refused margin-top 0",
        "3:10 refused margin-bottom 0",
        "3:10 refused margin-right 0",
        "3:10 refused margin-left 0",
        "3:2 empty margin 0",
        "4:16 refused font-weight bold important",
        "4:44 unknown colour",
        "5:11 refused border-top-style thin",
        "5:11 refused border-bottom-style thin",
        "5:11 refused border-right-style thin",
        "5:11 refused border-left-style thin",
        "5:16 refused border-top-color solid",
        "5:16 refused border-bottom-color solid",
        "7:4 empty-block",
        "8:6 no-handler outline thin",
        "8:40 unused list-style foo",
        "9:6 no-value colorred",
        "9:18 no-name blue",
        "10:1 at-rule-block @mediaprint",
        "10:16 unknown h5color",
        "11:1 unclosed-comment",
        "10:31 no-block }",
    };
    EXPECT_EQ(Observe(kMultiLine, recorder), expected);
    // Stops the test before the indexing below could run past a list that is too short.
    ASSERT_GE(recorder.accepted.size(), 6u);
    EXPECT_EQ(recorder.accepted[0], DescribeAcceptedValues(prop::MarginTop));
    // Only refusals fill this list: the four margin sides take 0 to 3, so font-weight is at 4.
    EXPECT_EQ(recorder.accepted[4], DescribeAcceptedValues(prop::FontWeight));
}

// A word that a shorthand cannot place is "unused"; "empty" follows when the shorthand sets
// nothing at all. So "background: url(a.png) red" reports just the url, while five margin values
// are all unused and the margin is empty. An unclosed block is located at its opening brace. The
// last row expects silence for a valid rule.
TEST(ParseObserver, ReportsScannerDropsAndUnusedWords) {
    static const struct {
        const char* css;
        std::vector<std::string> expected;
    } cases[] = {
        {"h1; h2 {color:red}", {"1:1 selector-dropped h1"}},
        {"{color:red}", {"1:1 no-selector"}},
        {"h1 {color:red", {"1:4 unclosed-block"}},
        {"h1 {", {"1:4 unclosed-block"}},
        {"h1 {}\nh2", {"1:4 empty-block", "2:1 no-block h2"}},
        {"@import x", {"1:1 at-rule @importx"}},
        {"p {font-family: Arial, sans-serif}", {"1:24 unused font-family sans-serif"}},
        {"p {list-style: none}", {"1:16 unused list-style none", "1:4 empty list-style none"}},
        {"p {background: url(a.png) red}", {"1:16 unused background url(a.png)"}},
        {"p {font: bold 12pt Arial Black}", {"1:26 unused font Black"}},
        {"p {font: 12pt/1.2 Arial}", {"1:15 refused line-height 1.2"}},
        {"p {margin: 1pt 2pt 3pt 4pt 5pt}",
         {"1:12 unused margin 1pt", "1:16 unused margin 2pt", "1:20 unused margin 3pt",
          "1:24 unused margin 4pt", "1:28 unused margin 5pt", "1:4 empty margin 1pt 2pt 3pt 4pt 5pt"}},
        {"p {color: red; width: 12pt}", {}},
    };
    for (const auto& c : cases) {
        // A new recorder per row, as both its events and its text belong to one parse.
        EventRecorder recorder(c.css);
        EXPECT_EQ(Observe(c.css, recorder), c.expected) << "css: " << c.css;
    }
}

TEST(ParseObserver, ListeningChangesNoResult) {
    StyleSheet observed;
    CssParser parser;
    EventRecorder recorder(kMultiLine);
    parser.SetObserver(&recorder);
    parser.Parse(kMultiLine, observed);
    EXPECT_EQ(testing::DumpSheet(observed), testing::ParseAndDump(kMultiLine));
    EXPECT_EQ(testing::DumpSheet(observed),
              "h1{border-right-color:red;border-left-color:red} h3{list-style-type:square} h4{} "
              "@mediaprint{}");
}

// Each block's place as "selector bytes|{ at|} at|closed|bytes as placed,
// byte by byte at their offsets, control bytes the scanner dropped as ^".
class PlaceRecorder : public ParseObserver {
public:
    explicit PlaceRecorder(std::string_view text) : text_(text) {}
    std::vector<std::string> places;

    void OnBlockPlaced(const PlacedBlock& block) override {
        std::string kept;
        for (size_t at : block.selectorBytes) kept += text_[at];
        std::string bytes;
        for (size_t i = 0; i < block.bytes.size(); ++i) {
            const size_t at = block.byteOffsets ? (*block.byteOffsets)[i] : block.offset + i;
            // Every byte stands where it is said to stand.
            if (text_[at] != block.bytes[i]) bytes += "<misplaced>";
            bytes += block.bytes[i];
        }
        if (block.droppedControls)
            for (size_t at : *block.droppedControls)
                if (at > block.brace && at < block.end) bytes += '^';
        places.push_back(kept + "|" + std::to_string(block.brace) + "|" + std::to_string(block.end) +
                         "|" + (block.closed ? "closed" : "open") + "|" + bytes);
    }

private:
    std::string_view text_;
};

TEST(ParseObserver, PlacesEveryBlockByItsBytes) {
    const struct {
        const char* css;
        std::vector<std::string> places;
    } kCases[] = {
        {"h1, p { color: red }", {"h1,p|6|19|closed|color: red "}},
        // Comments, blanks and controls leave the selector's kept bytes.
        {"h1 /* x */ p\x01{a:b}", {"h1p|13|17|closed|a:b"}},
        // A block with a comment is gathered: control bytes dropped, and said.
        {"p{a:/*c*/b\x01;}", {"p|1|12|closed|a:b;^"}},
        // A "/" that opens no comment is a byte of the block, no control.
        {"p{a:1/2/*c*/}", {"p|1|12|closed|a:1/2"}},
        // Dropped selector text, an at-rule, a block without selector.
        {"x;@import y; {a:b} q{}", {"|13|17|closed|a:b", "q|20|21|closed|"}},
        {"@media print { p { } }", {"@mediaprint|13|19|closed|p { "}},
        // Stray braces stay in the selector text.
        {"} a { b: c }", {"}a|4|11|closed|b: c "}},
        // Never closed: at the end of the text, or right after its "{".
        {"a{b:c", {"a|1|5|open|b:c"}},
        {"a{", {"a|1|2|open|"}},
        {"a{  ", {"a|1|4|open|"}},
        {"a{b/*", {"a|1|5|open|b"}},
        {"", {}},
        {"p", {}},
    };
    for (const auto& c : kCases) {
        PlaceRecorder recorder(c.css);
        StyleSheet sheet;
        CssParser parser;
        parser.SetObserver(&recorder);
        parser.Parse(c.css, sheet);
        EXPECT_EQ(recorder.places, c.places) << "css: " << c.css;
    }
}

}  // namespace
}  // namespace rv12

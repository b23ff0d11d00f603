#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/css_parser.h"
#include "parser/parse_observer.h"
#include "parser/sheet_dump.h"
#include "parser/value_tests.h"

namespace rv12 {
namespace {

// Records each event as "line:column kind detail".
class EventRecorder : public ParseObserver {
public:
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
    void OnSelectorWithoutBlock(size_t at, std::string_view text) override {
        Add(at, "no-block", text);
    }
    void OnUnclosedBlock(size_t at) override { Add(at, "unclosed-block", ""); }
    void OnUnclosedComment(size_t at) override { Add(at, "unclosed-comment", ""); }
    void OnEmptyBlock(size_t at) override { Add(at, "empty-block", ""); }
    void OnBlockWithoutSelector(size_t at) override { Add(at, "no-selector", ""); }
    void OnPairWithoutName(size_t at, std::string_view value) override {
        Add(at, "no-name", value);
    }
    void OnPairWithoutValue(size_t at, std::string_view name) override {
        Add(at, "no-value", name);
    }
    void OnUnknownProperty(size_t at, std::string_view name) override { Add(at, "unknown", name); }
    void OnValueRefused(size_t at, PropertyId id, std::string_view value,
                        std::string_view accepts) override {
        Add(at, "refused " + std::to_string(id), value);
        accepted.emplace_back(accepts);
    }
    void OnShorthandWithoutHandler(size_t at, PropertyId id, std::string_view value) override {
        Add(at, "no-handler " + std::to_string(id), value);
    }
    void OnWordUnused(size_t at, PropertyId id, std::string_view word) override {
        Add(at, "unused " + std::to_string(id), word);
    }
    void OnShorthandEmpty(size_t at, PropertyId id, std::string_view value) override {
        Add(at, "empty " + std::to_string(id), value);
    }

private:
    void Add(size_t offset, const std::string& kind, std::string_view detail) {
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string event = std::to_string(line) + ":" + std::to_string(column) + " " + kind;
        if (!detail.empty()) event += " " + std::string(detail);
        events.push_back(event);
    }

    std::string_view text_;
};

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
    const std::vector<std::string> expected = {
        "1:1 at-rule @importurl(x.css)",
        "3:10 refused 47 0",
        "3:10 refused 49 0",
        "3:10 refused 48 0",
        "3:10 refused 50 0",
        "3:2 empty 100 0",
        "4:16 refused 39 bold important",
        "4:44 unknown colour",
        "5:11 refused 12 thin",
        "5:11 refused 14 thin",
        "5:11 refused 13 thin",
        "5:11 refused 15 thin",
        "5:16 refused 8 solid",
        "5:16 refused 10 solid",
        "7:4 empty-block",
        "8:6 no-handler 101 thin",
        "8:40 unused 99 foo",
        "9:6 no-value colorred",
        "9:18 no-name blue",
        "10:1 at-rule-block @mediaprint",
        "10:16 unknown h5color",
        "11:1 unclosed-comment",
        "10:31 no-block }",
    };
    EXPECT_EQ(Observe(kMultiLine, recorder), expected);
    ASSERT_GE(recorder.accepted.size(), 6u);
    EXPECT_EQ(recorder.accepted[0], DescribeAcceptedValues(prop::MarginTop));
    EXPECT_EQ(recorder.accepted[4], DescribeAcceptedValues(prop::FontWeight));
}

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
        {"p {font-family: Arial, sans-serif}", {"1:24 unused 33 sans-serif"}},
        {"p {list-style: none}", {"1:16 unused 99 none", "1:4 empty 99 none"}},
        {"p {background: url(a.png) red}", {"1:16 unused 89 url(a.png)"}},
        {"p {font: bold 12pt Arial Black}", {"1:26 unused 98 Black"}},
        {"p {font: 12pt/1.2 Arial}", {"1:15 refused 43 1.2"}},
        {"p {margin: 1pt 2pt 3pt 4pt 5pt}",
         {"1:12 unused 100 1pt", "1:16 unused 100 2pt", "1:20 unused 100 3pt",
          "1:24 unused 100 4pt", "1:28 unused 100 5pt", "1:4 empty 100 1pt 2pt 3pt 4pt 5pt"}},
        {"p {color: red; width: 12pt}", {}},
    };
    for (const auto& c : cases) {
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
    EXPECT_EQ(test::DumpSheet(observed), test::ParseAndDump(kMultiLine));
    EXPECT_EQ(test::DumpSheet(observed), "h1{9:red;11:red} h3{46:square} h4{} @mediaprint{}");
}

}  // namespace
}  // namespace rv12

#include "explain.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "cssom/style_sheet.h"
#include "parser/byte_classes.h"
#include "parser/css_parser.h"
#include "keywords/keywords.h"
#include "parser/parse_observer.h"
#include "platform/platform.h"
#include "tool_error.h"

namespace rv12css {
namespace {

using rv12::PropertyId;

// Counted in bytes of the ANSI text, before the conversion to UTF-8, so the excerpt shown may take
// more bytes than this.
constexpr size_t kExcerptLength = 60;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A property without a name in the table still gets a readable label made from its number, so
// callers can build messages without testing for null.
std::string PropertyName(PropertyId id) {
    const char* name = rv12::GetPropertyName(id);
    return name ? name : "property " + std::to_string(id);
}

// A test of the characters and not of the syntax: "12" and "-1.5" pass, "12px" does not, and a
// lone "-" passes too. It merely picks the wording of a hint, and DescribeNote asks HasDigit first
// for that reason.
bool IsBareNumber(std::string_view value) {
    if (value.empty()) return false;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    return true;
}

// The length is compared first because the subtraction is unsigned and would wrap for a text
// shorter than the ending.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Collects the parser's reports as findings.
class Collector : public rv12::ParseObserver {
public:
    explicit Collector(const std::string& text) : text_(text) {}

    std::vector<Finding> findings;
    std::set<size_t> blocksWithoutRule;  // "{" offsets of blocks that made no rule

    void OnAtRuleDropped(size_t at, std::string_view) override {
        Add(at, "at-rule", "at-rule dropped: " + Quoted(Excerpt(at)) + " (at-rules are not read)");
    }
    void OnAtRuleReadAsRule(size_t at, std::string_view selector) override {
        Add(at, "at-rule-block",
            "at-rule " + Quoted(Excerpt(at)) + " read as a rule for the selector " + Quoted(selector) +
                ": the rules inside its block are lost");
    }
    void OnSelectorTextDropped(size_t at, std::string_view text) override {
        Add(at, "selector-dropped",
            "selector text " + Quoted(text) + " dropped: a \";\" ends it before any \"{\"");
    }
    void OnSelectorWithoutBlock(size_t at, std::string_view text) override {
        Add(at, "no-block", "selector " + Quoted(text) + " dropped: the text ends before its block");
    }
    void OnUnclosedBlock(size_t at) override {
        blocksWithoutRule.insert(at);
        Add(at, "unclosed-block", "block dropped: the text ends before its closing \"}\"");
    }
    void OnUnclosedComment(size_t at) override {
        Add(at, "unclosed-comment", "comment never closed: the rest of the text is ignored");
    }
    void OnEmptyBlock(size_t at) override {
        blocksWithoutRule.insert(at);
        Add(at, "empty-block", "empty block: no style is made for its selectors");
    }
    void OnBlockWithoutSelector(size_t at) override {
        blocksWithoutRule.insert(at);
        Add(at, "no-selector", "block without a selector: its declarations are dropped");
    }
    void OnPairWithoutName(size_t at, std::string_view value) override {
        Add(at, "no-name", "declaration without a property name dropped (value " + Quoted(value) + ")");
    }
    void OnPairWithoutValue(size_t at, std::string_view name) override {
        Add(at, "no-value", "declaration " + Quoted(name) + " dropped: it has no \":\" and value");
    }
    void OnUnknownProperty(size_t at, std::string_view name) override {
        Add(at, "unknown-property", "unknown property " + Quoted(name) + " dropped");
    }
    void OnValueRefused(size_t at, PropertyId id, std::string_view value,
                        std::string_view accepted) override {
        std::string message = PropertyName(id) + ": value " + Quoted(value) + " refused; it takes " +
                              std::string(accepted);
        if (EndsWith(value, " important"))
            message += " (\"!important\" is not understood: it stays part of the value)";
        else if (IsBareNumber(value) && accepted.find("a length") != std::string_view::npos)
            message += " (a number without a unit is no length)";
        Add(at, "refused-value", message);
    }
    void OnShorthandWithoutHandler(size_t at, PropertyId id, std::string_view) override {
        Add(at, "unexpanded-shorthand",
            "shorthand " + Quoted(PropertyName(id)) + " dropped: the import does not expand it");
    }
    void OnWordUnused(size_t at, PropertyId id, std::string_view word) override {
        Add(at, "unused-word", "word " + Quoted(word) + " of " + PropertyName(id) + " feeds no property");
    }
    void OnShorthandEmpty(size_t at, PropertyId id, std::string_view value) override {
        Add(at, "empty-shorthand",
            PropertyName(id) + ": " + Quoted(value) + " gives no property at all; dropped");
    }

    void Add(size_t at, std::string kind, std::string message) {
        Finding f;
        f.offset = at;
        f.kind = std::move(kind);
        f.message = std::move(message);
        findings.push_back(std::move(f));
    }

private:
    // The original text from an offset to the end of its statement or line.
    std::string Excerpt(size_t at) const {
        size_t end = at;
        while (end < text_.size() && text_[end] != ';' && text_[end] != '{' && text_[end] != '\n' &&
               text_[end] != '\r')
            ++end;
        while (end > at && rv12::IsWhitespaceByte(text_[end - 1])) --end;
        std::string excerpt = text_.substr(at, std::min(end - at, kExcerptLength));
        if (end - at > kExcerptLength) excerpt += "...";
        return excerpt;
    }

    const std::string& text_;
};

// Where the selector pieces of each block stand. The walk takes the text the
// way the rule scanner does (comments nest; whitespace and control bytes are
// not part of selector text; ";" drops what came before it, or ends an
// at-rule), since the scanner keeps only the first byte of a selector text.
struct BlockSpot {
    size_t brace = 0;
    bool closed = false;
    std::vector<size_t> pieces;  // first byte of each non-empty comma-separated piece
};

class SelectorWalk {
public:
    explicit SelectorWalk(const std::string& text) : t_(text) {}

    std::vector<BlockSpot> Run() {
        std::vector<BlockSpot> spots;
        const size_t n = t_.size();
        while (i_ < n) {
            SkipWhitespace();
            if (i_ == n) break;
            std::vector<size_t> selectorBytes;
            bool atRule = false;
            bool atBrace = false;
            for (;;) {
                SkipComments();
                if (i_ == n) break;
                const char c = t_[i_];
                if (c == '{') {
                    atBrace = true;
                    break;
                }
                if (c == ';') {
                    ++i_;
                    if (atRule) break;
                    selectorBytes.clear();
                    continue;
                }
                if (c == '@') atRule = true;
                if (!rv12::IsWhitespaceByte(c) && !rv12::IsControlByte(c)) selectorBytes.push_back(i_);
                ++i_;
            }
            if (!atBrace) {
                if (i_ == n) break;
                continue;  // an at-rule ended by ";"
            }
            BlockSpot spot;
            spot.brace = i_++;
            bool pieceStart = true;
            for (size_t at : selectorBytes) {
                if (t_[at] == ',') {
                    pieceStart = true;
                } else if (pieceStart) {
                    spot.pieces.push_back(at);
                    pieceStart = false;
                }
            }
            spot.closed = SkipBlock();
            spots.push_back(std::move(spot));
            if (!spots.back().closed) break;
        }
        return spots;
    }

private:
    void SkipWhitespace() {
        while (i_ < t_.size() && rv12::IsWhitespaceByte(t_[i_])) ++i_;
    }
    bool At(size_t i, char first, char second) const {
        return i + 1 < t_.size() && t_[i] == first && t_[i + 1] == second;
    }
    void SkipComments() {
        while (At(i_, '/', '*')) {
            i_ += 2;
            size_t depth = 0;
            for (;;) {
                if (i_ >= t_.size()) return;
                if (At(i_, '/', '*')) {
                    ++depth;
                    i_ += 2;
                } else if (At(i_, '*', '/')) {
                    i_ += 2;
                    if (depth == 0) break;
                    --depth;
                } else {
                    ++i_;
                }
            }
        }
    }
    // True when the block's "}" came before the end of the text.
    bool SkipBlock() {
        SkipWhitespace();
        for (;;) {
            SkipComments();
            if (i_ >= t_.size()) return false;
            if (t_[i_] == '}') {
                ++i_;
                return true;
            }
            ++i_;
        }
    }

    const std::string& t_;
    size_t i_ = 0;
};

// Offsets to 1-based lines and columns.
class Locator {
public:
    explicit Locator(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
    void Place(Finding& f) const {
        const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), f.offset);
        f.line = size_t(next - lineStarts_.begin());
        f.column = f.offset - lineStarts_[f.line - 1] + 1;
    }
    std::string Position(size_t offset) const {
        Finding f;
        f.offset = offset;
        Place(f);
        return std::to_string(f.line) + ":" + std::to_string(f.column);
    }

private:
    std::vector<size_t> lineStarts_{0};
};

void AddRepeatedNames(const std::string& text, const rv12::StyleSheet& sheet, const Locator& locator,
                      Collector& collector) {
    std::vector<BlockSpot> spots;
    for (BlockSpot& spot : SelectorWalk(text).Run())
        if (spot.closed && collector.blocksWithoutRule.count(spot.brace) == 0) spots.push_back(std::move(spot));
    const std::vector<rv12::StyleRule*>& rules = sheet.GetRules();
    // The walk and the parser see the same rules; anything else would place
    // findings wrongly, so none are given.
    if (spots.size() != rules.size()) return;

    std::map<std::string, size_t> firstSeen;  // name: offset of its first selector
    for (size_t r = 0; r < rules.size(); ++r) {
        const std::vector<rv12::Selector*>& selectors = rules[r]->GetSelectors();
        for (size_t s = 0; s < selectors.size(); ++s) {
            const size_t at = s < spots[r].pieces.size() ? spots[r].pieces[s] : spots[r].brace;
            const std::string& name = selectors[s]->GetText();
            const auto [seen, isNew] = firstSeen.emplace(name, at);
            if (!isNew)
                collector.Add(at, "repeated-selector",
                              "selector " + Quoted(name) + " repeats the name first used at " +
                                  locator.Position(seen->second) + ": no second style is made (the rules "
                                  "for the name merge into the first)");
        }
    }
}

}  // namespace

std::string ParserText(const std::vector<uint8_t>& bytes) {
    const bool little = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!little && !big) {
        const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        return std::string(bytes.begin(), zero);
    }
    rv12::WideString wide;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const uint16_t unit = little ? uint16_t(bytes[i] | (bytes[i + 1] << 8)) : uint16_t((bytes[i] << 8) | bytes[i + 1]);
        if (unit == 0) break;
        wide += WCHAR(unit);
    }
    if (wide.empty()) return std::string();
    const int units = int(wide.size());
    std::string text(wide.size() * 2 + 1, '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, &text[0], int(text.size()),
                                            nullptr, nullptr);
    if (written <= 0) throw ToolError("UTF-16 text that the ANSI code page cannot carry");
    text.resize(size_t(written));
    return text;
}

std::vector<Finding> Explain(const std::string& text) {
    Collector collector(text);
    rv12::StyleSheet sheet;
    rv12::CssParser parser;
    parser.SetObserver(&collector);
    parser.Parse(text.data(), text.size(), sheet);
    const Locator locator(text);
    AddRepeatedNames(text, sheet, locator, collector);
    // The filter reads ANSI text: a UTF-8 mark becomes part of the first name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        collector.Add(0, "utf8-mark",
                      "UTF-8 byte-order mark: the filter reads ANSI text, so the mark's three bytes "
                      "become part of the first selector's name");

    std::vector<Finding> findings = std::move(collector.findings);
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    for (Finding& f : findings) locator.Place(f);
    return findings;
}

std::string FindingsText(const std::vector<Finding>& findings, const std::string& file) {
    std::string out;
    for (const Finding& f : findings)
        out += file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message + "\n";
    if (findings.empty())
        out += file + ": nothing is dropped\n";
    else
        out += file + ": " + std::to_string(findings.size()) + (findings.size() == 1 ? " finding\n" : " findings\n");
    return out;
}

Json FindingsJson(const std::vector<Finding>& findings, const std::string& file) {
    Json list = Json::array();
    for (const Finding& f : findings)
        list.push_back({{"line", f.line}, {"column", f.column}, {"offset", f.offset}, {"kind", f.kind},
                        {"message", f.message}});
    return {{"file", file}, {"findings", std::move(list)}};
}

}  // namespace rv12css

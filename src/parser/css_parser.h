// CSS text to the rules of a style sheet. A CssParser keeps the buffers of
// the declaration reader from one parse to the next; parsers share nothing,
// so each import owns one.
#pragma once

#include <cstddef>

#include "cssom/style_sheet.h"
#include "parser/declaration_reader.h"
#include "parser/parse_observer.h"
#include "parser/rule_scanner.h"

namespace rv12 {

class CssParser {
public:
    CssParser() = default;
    CssParser(const CssParser&) = delete;
    CssParser& operator=(const CssParser&) = delete;

    // Null for none. Only diagnostic tools listen; the filter never does.
    void SetObserver(ParseObserver* observer) { observer_ = observer; }

    // 0 when the text was scanned to its end, usable rules or not; -1 for an
    // empty text, which leaves the sheet untouched. The text is read in place,
    // during the call only.
    int Parse(const char* text, StyleSheet& sheet);
    int Parse(const char* text, size_t length, StyleSheet& sheet);

private:
    // The rule loop: pairs selector texts with blocks into rules of the sheet.
    void RunRules(RuleScanner& scanner, StyleSheet& sheet);
    void ReportUnfinished(const RuleScanner& scanner, bool finished) const;
    // Where the block just read stands; gatheredBlock: the scanner's token is
    // its bytes.
    void ReportPlace(const RuleScanner& scanner, bool closed, bool gatheredBlock) const;

    ParseObserver* observer_ = nullptr;
    // Reused from block to block.
    DeclarationReader declarations_;
};

}  // namespace rv12

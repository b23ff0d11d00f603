// The rule loop: the scanner's selector texts and blocks made into rules.
#include "parser/css_parser.h"

#include <cstring>

#include "parser/selector_builder.h"

namespace rv12 {

int CssParser::Parse(const char* text, StyleSheet& sheet) {
    // A null text gets length 0, so strlen never sees it and the overload below answers -1.
    return Parse(text, text != nullptr ? std::strlen(text) : 0, sheet);
}

int CssParser::Parse(const char* text, size_t length, StyleSheet& sheet) {
    if (text == nullptr || length == 0) return -1;
    RuleScanner scanner(std::string_view(text, length), observer_);
    RunRules(scanner, sheet);
    return 0;
}

void CssParser::RunRules(RuleScanner& scanner, StyleSheet& sheet) {
    // The rule being built has a selector list (its text was not empty);
    // only a block closed after one makes a rule.
    bool selectors = false;
    bool finished = true;

    while (!scanner.AtEnd()) {
        if (!scanner.Step()) {
            finished = false;
            break;
        }
        const ScannedText& gathered = scanner.Gathered();
        switch (scanner.State()) {
            case ScannerState::AtRule:
                if (observer_ != nullptr) observer_->OnAtRuleDropped(gathered.offset, gathered.text);
                break;
            case ScannerState::ReadBlock:
                if (observer_ != nullptr && gathered.text.find('@') != std::string_view::npos)
                    observer_->OnAtRuleReadAsRule(gathered.offset, gathered.text);
                sheet.BeginRule();
                selectors = AddGatheredSelectors(gathered.text, sheet);
                break;
            case ScannerState::RuleComplete: {
                if (observer_ != nullptr) ReportPlace(scanner, true, true);
                const bool declarations =
                    gathered.inPlace
                        ? declarations_.ReadInPlace(gathered.text, gathered.offset, sheet, observer_)
                        : declarations_.ReadTerminated(
                              gathered.text, sheet, observer_,
                              observer_ != nullptr ? &scanner.BlockOffsets() : nullptr);
                if (selectors && declarations) {
                    sheet.KeepRule();
                } else {
                    sheet.DropRule();
                    if (observer_ != nullptr) {
                        if (!selectors)
                            observer_->OnBlockWithoutSelector(scanner.BlockStart());
                        else
                            observer_->OnEmptyBlock(scanner.BlockStart());
                    }
                }
                selectors = false;
                break;
            }
            case ScannerState::ReadSelector: break;
        }
    }
    // The selectors of a block that never closed make no rule.
    sheet.DropRule();
    if (observer_ != nullptr) ReportUnfinished(scanner, finished);
}

void CssParser::ReportPlace(const RuleScanner& scanner, bool closed, bool gatheredBlock) const {
    const ScannedText gathered = gatheredBlock ? scanner.Gathered() : ScannedText{};
    const bool copied = gatheredBlock && !gathered.inPlace;
    const PlacedBlock place{scanner.SelectorOffsets(),
                            scanner.BlockStart(),
                            scanner.BlockEnd(),
                            closed,
                            gathered.text,
                            gathered.offset,
                            copied ? &scanner.BlockOffsets() : nullptr,
                            copied ? &scanner.DroppedControls() : nullptr};
    observer_->OnBlockPlaced(place);
}

void CssParser::ReportUnfinished(const RuleScanner& scanner, bool finished) const {
    const ScannedText& gathered = scanner.Gathered();
    switch (scanner.State()) {
        case ScannerState::ReadBlock:
            // After a failed step the token is what the block gathered; the
            // text may also end right after its "{".
            ReportPlace(scanner, false, !finished);
            observer_->OnUnclosedBlock(scanner.BlockStart());
            break;
        case ScannerState::AtRule:
            if (!finished) observer_->OnAtRuleDropped(gathered.offset, gathered.text);
            break;
        case ScannerState::ReadSelector:
            if (!finished && !gathered.text.empty())
                observer_->OnSelectorWithoutBlock(gathered.offset, gathered.text);
            break;
        case ScannerState::RuleComplete: break;
    }
}

}  // namespace rv12

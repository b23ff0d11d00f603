// The rule loop: the scanner's selector texts and blocks made into rules.
#include "parser/css_parser.h"

#include <cstring>

#include "cssom/list_guard.h"
#include "cssom/object_factory.h"
#include "parser/selector_builder.h"

namespace rv12 {

int CssParser::Parse(const char* text, StyleSheet& sheet) {
    return Parse(text, text != nullptr ? std::strlen(text) : 0, sheet);
}

int CssParser::Parse(const char* text, size_t length, StyleSheet& sheet) {
    if (text == nullptr || length == 0) return -1;
    RuleScanner scanner(std::string_view(text, length), observer_);
    RunRules(scanner, sheet);
    return 0;
}

void CssParser::RunRules(RuleScanner& scanner, StyleSheet& sheet) {
    ListGuard<SelectorList> selectors;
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
                selectors.Reset(BuildSelectors(gathered.text));
                break;
            case ScannerState::RuleComplete: {
                ListGuard<DeclarationList> declarations(
                    gathered.inPlace ? declarations_.ReadInPlace(gathered.text, gathered.offset, observer_)
                                     : declarations_.Read(gathered.text, observer_,
                                                          observer_ != nullptr ? &scanner.BlockOffsets() : nullptr));
                if (selectors.Get() != nullptr && declarations.Get() != nullptr) {
                    // The factory owns both lists from the call on, the sheet the rule.
                    sheet.AddRule(
                        ObjectFactory::Instance().CreateRule(selectors.Release(), declarations.Release()));
                } else if (observer_ != nullptr) {
                    if (selectors.Get() == nullptr)
                        observer_->OnBlockWithoutSelector(scanner.BlockStart());
                    else
                        observer_->OnEmptyBlock(scanner.BlockStart());
                }
                selectors.Reset(nullptr);
                break;
            }
            case ScannerState::ReadSelector: break;
        }
    }
    // A selector list whose block never closed is deleted by its guard.
    if (observer_ != nullptr) ReportUnfinished(scanner, finished);
}

void CssParser::ReportUnfinished(const RuleScanner& scanner, bool finished) const {
    const ScannedText& gathered = scanner.Gathered();
    switch (scanner.State()) {
        case ScannerState::ReadBlock: observer_->OnUnclosedBlock(scanner.BlockStart()); break;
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

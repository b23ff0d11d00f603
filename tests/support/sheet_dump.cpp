#include "support/sheet_dump.h"

#include "keywords/keywords.h"
#include "parser/css_parser.h"
#include "parser/declaration_reader.h"

namespace rv12::testing {

std::string DumpDeclarations(const DeclarationRun& declarations) {
    std::string out;
    for (const Declaration declaration : declarations) {
        if (!out.empty()) out += ';';
        const char* name = GetPropertyName(declaration.GetPropertyId());
        out += (name != nullptr ? std::string(name) : std::to_string(declaration.GetPropertyId())) + ':';
        out += declaration.GetValue();
    }
    return out;
}

std::string DumpSheet(const StyleSheet& sheet) {
    std::string out;
    for (const StyleRule& rule : sheet.GetRules()) {
        if (!out.empty()) out += ' ';
        std::string selectors;
        for (const Selector& selector : sheet.SelectorsOf(rule)) {
            if (!selectors.empty()) selectors += ',';
            selectors += selector.GetText();
        }
        out += selectors + '{' + DumpDeclarations(sheet.DeclarationsOf(rule)) + '}';
    }
    return out;
}

std::string ParseAndDump(std::string_view css) {
    StyleSheet sheet;
    CssParser parser;
    parser.Parse(css.data(), css.size(), sheet);
    return DumpSheet(sheet);
}

std::string DumpBlock(std::string_view block) {
    StyleSheet sheet;
    // The rule is opened but not ended, so the declarations are still pending and are read from
    // there, not through GetRules.
    sheet.BeginRule();
    if (!AddDeclarations(block, sheet)) return "null";
    return DumpDeclarations(sheet.PendingDeclarations());
}

}  // namespace rv12::testing

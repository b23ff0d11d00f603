#include "import/import_sheet.h"

#include "base/filter_result.h"
#include "cssom/style_sheet.h"
#include "import/style_block_builder.h"
#include "parser/css_parser.h"

namespace rv12 {

std::unique_ptr<StyleBlockBuilder> ImportSheet(std::string_view text, StyleSheet& sheet,
                                               const ImportObservers& observers) {
    sheet.ViewTextsOf(text);
    CssParser parser;
    parser.SetObserver(observers.parse);
    if (parser.Parse(text.data(), text.size(), sheet) != 0) Fail(FilterResult::GeneralFailure);
    if (sheet.GetRules().empty()) Fail(FilterResult::GeneralFailure);
    sheet.FinishBuilding();

    std::unique_ptr<StyleBlockBuilder> builder(new StyleBlockBuilder(sheet));
    builder->SetObserver(observers.conversion);
    builder->ConvertRules();
    return builder;
}

}  // namespace rv12

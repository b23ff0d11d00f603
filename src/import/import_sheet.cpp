#include "import/import_sheet.h"

#include "base/filter_result.h"
#include "cssom/style_sheet.h"
#include "import/style_block_builder.h"
#include "parser/css_parser.h"

namespace rv12 {

void ImportSheet(std::string_view text, StyleSheet& sheet, StyleBlockBuilder& builder,
                 const ImportObservers& observers) {
    sheet.ViewTextsOf(text);
    CssParser parser;
    parser.SetObserver(observers.parse);
    if (parser.Parse(text.data(), text.size(), sheet) != 0) Fail(FilterResult::GeneralFailure);
    if (sheet.GetRules().empty()) Fail(FilterResult::GeneralFailure);
    sheet.FinishBuilding();

    builder.SizeFor(text.size());
    builder.SetObserver(observers.conversion);
    builder.ConvertRules();
}

}  // namespace rv12

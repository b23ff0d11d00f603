#include "export/export_harness.h"

#include <gtest/gtest.h>

#include "export/export_styles.h"

namespace rv12::testing {

std::string ExportText(const std::vector<support::StyleDef>& styles, StringSink* sink) {
    support::DocumentDef doc;
    doc.styles = styles;
    const support::BuiltDocument built = support::BuildDocument(doc);
    SheetWriter exported(RecordsOf(built), SheetWriter::Measure::Yes);
    StringSink local;
    StringSink& out = sink ? *sink : local;
    exported.Write(out);
    EXPECT_EQ(exported.TextSize(), out.text.size()) << "the size the memory output is made for";
    // A file's export reduces the styles as it writes them; the text and the
    // rule ends must be the same.
    StringSink unmeasured;
    SheetWriter(RecordsOf(built)).Write(unmeasured);
    EXPECT_EQ(unmeasured.text, out.text) << "reduced while written";
    EXPECT_EQ(unmeasured.ruleEnds, out.ruleEnds) << "reduced while written";
    return out.text;
}

std::string DeclarationsOf(const support::StyleDef& style) {
    const std::string text = ExportText({style});
    const size_t open = text.find('{');
    const size_t close = text.rfind('}');
    // Without braces the text goes back as it is, so a style that leaves no rule yields an empty
    // string.
    if (open == std::string::npos || close == std::string::npos) return text;
    return text.substr(open + 1, close - open - 1);
}

FilterResult ExportResult(const std::vector<support::StyleDef>& styles) {
    // Only a FilterError becomes a result; other exceptions pass on to the calling test.
    try {
        ExportText(styles);
    } catch (const FilterError& e) {
        return e.result;
    }
    return FilterResult::Success;
}

}  // namespace rv12::testing

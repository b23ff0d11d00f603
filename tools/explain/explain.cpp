#include "explain.h"

#include "calls/tool_error.h"
#include "diagnostics/explain_text.h"
#include "round_trip.h"
#include "text/result_text.h"

namespace rv12css {

namespace {

class Collected : public FindingSink {
public:
    std::vector<Finding> findings;
    void Put(Finding&& finding) override { findings.push_back(std::move(finding)); }
};

}  // namespace

void Explain(const CssText& input, FindingSink& sink) {
    // The round trip imports the text on its own: it runs before there are
    // findings, so that its peak and theirs do not add up.
    StyleLosses losses;
    RoundTripLosses(input, losses);
    const uint16_t result =
        rv12::diagnostics::ExplainText(input.filterText, input.encoding != Encoding::Ansi, losses, sink);
    if (result != 0) throw ToolError(FailureText(result, Call::Import));
}

std::vector<Finding> Explain(const CssText& input) {
    Collected collected;
    Explain(input, collected);
    return std::move(collected.findings);
}

std::string ImportedText(const CssText& input) {
    std::string ansi;
    const uint16_t result = rv12::diagnostics::ImportedText(input.filterText, ansi);
    if (result != 0) throw ToolError(FailureText(result, Call::Import));
    return ansi;
}

std::vector<Finding> Explain(const std::string& ansi) {
    CssText text;
    text.filterText.assign(ansi.begin(), ansi.end());
    text.filterText.insert(text.filterText.end(), 4, 0);
    return Explain(text);
}

}  // namespace rv12css

#include "explain.h"

#include "calls/tool_error.h"
#include "diagnostics/explain_text.h"
#include "round_trip.h"
#include "text/result_text.h"

namespace rv12css {

std::vector<Finding> Explain(const CssText& input) {
    // The round trip imports the text on its own: it runs before there are
    // findings, so that its peak and theirs do not add up.
    std::vector<rv12::diagnostics::StyleLoss> losses;
    for (const RoundTripLoss& loss : RoundTripLosses(input))
        losses.push_back({loss.style, LossText(loss)});
    std::vector<Finding> findings;
    const uint16_t result = rv12::diagnostics::ExplainText(
        input.filterText, input.encoding != Encoding::Ansi, losses, findings);
    if (result != 0) throw ToolError(FailureText(result, Call::Import));
    return findings;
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

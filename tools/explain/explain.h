// Everything of a CSS text that does not reach the host's styles as written,
// where it stands and why: the import run as the filter runs it, with the
// parser's and the conversion's observers listening.
#pragma once

#include <string>
#include <vector>

#include "diagnostics/explain_text.h"
#include "diagnostics/findings.h"
#include "text/text_input.h"

namespace rv12css {

// The findings are the diagnostics room's.
using rv12::diagnostics::Count;
using rv12::diagnostics::Finding;
using rv12::diagnostics::FindingCounts;
using rv12::diagnostics::FindingKind;
using rv12::diagnostics::FindingSink;
using rv12::diagnostics::IsAboutOneStyle;
using rv12::diagnostics::IsPerStyle;
using rv12::diagnostics::KindName;
using rv12::diagnostics::SummaryText;

// Every finding, in text order, placed by line and column, handed to sink
// as it is made: a large text's findings are never held all at once.
void Explain(const CssText& text, FindingSink& sink);
// All of them at once.
std::vector<Finding> Explain(const CssText& text);

// The text as the import reads it: ANSI, a UTF-16 text converted. Throws
// ToolError with the import's result when it refuses the text.
std::string ImportedText(const CssText& text);
// The same for text as the filter takes ANSI.
std::vector<Finding> Explain(const std::string& ansi);

}  // namespace rv12css

#include "diagnostics/result_texts.h"

#include "base/filter_result.h"

namespace rv12::diagnostics {

// Every code of the filter needs a case: the switch has no default, and a
// missing case does not compile. Codes outside the enumeration fall out of it.
const char* ResultMeaning(uint16_t code, bool import) {
    switch (FilterResult(code)) {
        case FilterResult::Success: return "success";
        case FilterResult::InvalidInput:
            return import ? "invalid input (an empty text, or UTF-16 the ANSI code page cannot carry)"
                          : "invalid input (not a document block the filter accepts)";
        case FilterResult::OutOfMemory: return "out of memory";
        case FilterResult::OutputError: return "output error";
        case FilterResult::NotSupported: return "not supported";
        // The tool always passes a usable slot, so an import fails with 9
        // only for want of rules (or of heap).
        case FilterResult::GeneralFailure:
            return import ? "the CSS text holds no rules" : "general failure";
        case FilterResult::VersionTooNew: return "the document's format version is too new";
        case FilterResult::InvalidStyleName:
            return "style name contains a character that CSS selectors cannot carry";
    }
    return nullptr;
}

}  // namespace rv12::diagnostics

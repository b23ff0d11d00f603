#include "result_text.h"

#include "base/filter_result.h"

namespace rv12css {
namespace {

using rv12::FilterResult;

// Every code of the filter needs a case: the switch has no default, and a
// missing case does not compile. Codes outside the enumeration fall out of it.
const char* Meaning(FilterResult result, Call call) {
    const bool import = call == Call::Import;
    switch (result) {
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

}  // namespace

std::string ResultMeaning(uint16_t code, Call call) {
    const char* meaning = Meaning(FilterResult(code), call);
    return meaning ? meaning : "a result code the filter does not define";
}

std::string FailureText(uint16_t code, Call call) {
    return std::string(call == Call::Import ? "import" : "export") + " failed with result " +
           std::to_string(code) + ": " + ResultMeaning(code, call);
}

}  // namespace rv12css

#include "result_text.h"

#include "diagnostics/result_texts.h"

namespace rv12css {

std::string ResultMeaning(uint16_t code, Call call) {
    const char* meaning = rv12::diagnostics::ResultMeaning(code, call == Call::Import);
    return meaning ? meaning : "a result code the filter does not define";
}

std::string FailureText(uint16_t code, Call call) {
    return std::string(call == Call::Import ? "import" : "export") + " failed with result " +
           std::to_string(code) + ": " + ResultMeaning(code, call);
}

}  // namespace rv12css

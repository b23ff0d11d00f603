// Preparing arbitrary text: never a crash or a runtime error, text with no
// rewrite passes through byte for byte, every rewrite stands inside the
// text in order, the value tokenizer gives its input back, and the prepared
// text can be prepared again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "prepare/import_reading.h"
#include "prepare/prepare_sheet.h"
#include "prepare/value_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string back;
    for (const rv12::prepare::Token& t : rv12::prepare::Tokenize(text)) back += t.text;
    rv12::fuzz::Expect(back == text, "the tokens do not give the value back");

    rv12::prepare::PrepareOptions options;
    options.medium = size % 2 ? rv12::prepare::Medium::Print : rv12::prepare::Medium::Screen;
    const rv12::prepare::PreparedSheet sheet = rv12::prepare::PrepareSheet(text, options);
    if (sheet.rewrites.empty()) rv12::fuzz::Expect(sheet.text == text, "changed without a rewrite");
    size_t last = 0;
    for (const rv12::prepare::Rewrite& r : sheet.rewrites) {
        rv12::fuzz::Expect(r.offset <= size && r.offset >= last,
                           "a rewrite outside the text or out of order");
        last = r.offset;
    }
    (void)rv12::prepare::PrepareSheet(sheet.text, options);

    // The value tests on the text as a value of a few properties.
    for (rv12::PropertyId id :
         {rv12::prop::Color, rv12::prop::FontSize, rv12::prop::MarginTop, rv12::prop::Display})
        (void)rv12::prepare::ImportReads(id, text.substr(0, 256));
    return 0;
}

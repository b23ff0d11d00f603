// rv12css prepare: a CSS file rewritten into what the import reads, in the
// file's own encoding, and the report of every rewrite; and the same in
// memory for the commands that take --prepare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calls/output_file.h"
#include "prepare/prepare_sheet.h"
#include "text/text_input.h"

namespace rv12css {

// One rewrite of the report, placed in the text as written.
struct PlacedRewrite {
    size_t line = 0, column = 0;     // 1-based; characters of the text as read
    rv12::prepare::Rewrite rewrite;  // its texts UTF-8
};

struct PreparedCss {
    std::vector<uint8_t> bytes;  // the prepared file, in the encoding the input was read in
    CssText text;                // what the filter is handed of it
    std::vector<PlacedRewrite> rewrites;
};

// bytes: the file as it stands; text: ReadCssText of them.
PreparedCss PrepareCss(const std::vector<uint8_t>& bytes, const CssText& text,
                       const rv12::prepare::PrepareOptions& options);

// "rewritten" or "left-as-written".
const char* RewriteKindName(rv12::prepare::RewriteKind kind);

// The report's text of one rewrite: "rewritten \"a\" to \"b\" (why)".
std::string RewriteMessage(const rv12::prepare::Rewrite& rewrite);

// "file:line:column: rewritten \"a\" to \"b\" (why) [rewritten]" per rewrite,
// then "file: N rewritten, M left as written".
void WriteRewritesText(const std::vector<PlacedRewrite>& rewrites, const std::string& file,
                       OutputFile& out);
// {"file", "encoding", "rewrites": [...], "summary": {...}} and a line end.
void WriteRewritesJson(const std::vector<PlacedRewrite>& rewrites, const std::string& file,
                       const CssText& text, OutputFile& out);

}  // namespace rv12css

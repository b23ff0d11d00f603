// A style block's records described for a person and as JSON: the same
// content in two forms (see tools/README.md for the JSON schema).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document_builder.h"
#include "style_fields.h"
#include "style_lines.h"

namespace rv12css {

// A record with every field that is set or counts, its flags and entries;
// position is 1-based.
StyleLines DescribeStyle(const rv12::support::DecodedStyle& style, size_t position);
std::vector<StyleLines> DescribeStyles(const std::vector<rv12::support::DecodedStyle>& styles);

// One style as a description holds it.
Json StyleJson(const StyleLines& style);
// {"source": "style block", "block": {...}, "styles": [...]}: what
// `import --json` prints.
Json StylesJson(const std::vector<StyleLines>& styles, size_t blockSize);

// The records of a style block, decoded one at a time, so that a report of a
// large block takes little more memory than the block.
class StyleBlockRecords {
public:
    // Throws ToolError when the header or a record does not fit the block.
    StyleBlockRecords(const uint8_t* block, size_t size);
    size_t Count() const { return spans_.size(); }
    size_t BlockSize() const { return size_; }
    // 0-based.
    rv12::support::DecodedStyle Decode(size_t index) const;

private:
    std::vector<rv12::RecordSpan> spans_;
    size_t size_;
};

// The report of `import`, written style by style: readable, or as JSON.
// input says how the text was read (see ReadCssText).
class OutputFile;
struct CssText;
void WriteStylesReport(const StyleBlockRecords& records, const CssText& input, bool json,
                       OutputFile& out);

}  // namespace rv12css

// Runs the export body over styles described as tables and collects its text.
#pragma once

#include <string>
#include <vector>

#include "document_builder.h"
#include "export/text_sink.h"
#include "hostformat/document_block.h"

namespace rv12::testing {

// Keeps the text and where each RuleEnded call fell in it.
class StringSink : public TextSink {
public:
    void Append(const char* data, size_t size) override { text.append(data, size); }
    void RuleEnded() override { ruleEnds.push_back(text.size()); }

    std::string text;
    std::vector<size_t> ruleEnds;
};

// The records of a built document, as the document walk would hand them over.
inline StyleList RecordsOf(const support::BuiltDocument& built) {
    StyleList list;
    list.records = built.bytes.data() + built.firstRecordOffset;
    list.bytes = built.bytes.size() - built.firstRecordOffset;
    list.count = uint16_t(built.recordOffsets.size());
    return list;
}

// The export body over the styles, its text checked against the size it
// announces; a failure code escapes as FilterError.
std::string ExportText(const std::vector<support::StyleDef>& styles, StringSink* sink = nullptr);

// Just the declarations of a single style's rule ("" when it makes none).
std::string DeclarationsOf(const support::StyleDef& style);

// The result code of exporting the styles (Success when nothing is thrown).
FilterResult ExportResult(const std::vector<support::StyleDef>& styles);

}  // namespace rv12::testing

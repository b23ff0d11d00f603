// The findings of `explain` written as they go out, line by line: for a
// person, and as JSON.
#pragma once

#include <string>
#include <vector>

#include "calls/output_file.h"
#include "explain.h"
#include "styles/style_fields.h"
#include "text/text_input.h"

namespace rv12css {

// One finding with its fields: line, column, offset, kind, and property,
// value and selector where it has them, then the message.
Json FindingJson(const Finding& finding);

// The report of one file, written as the findings come. For a person:
// "file:line:column: message [kind]" per finding (what one declaration gives
// several styles alike is one line naming them), a line saying how the text
// was read when that was guessed, and the summary line "file: ...". As JSON:
// {"file", "encoding", "encodingGuessed", "findings": [...], "summary": {...}},
// laid out from the column indent, without a line end. Nothing is written
// before the first finding or Finish, so that a text the import refuses
// leaves no part of a report; lead is written first (between the reports of
// several files).
class FindingsWriter : public FindingSink {
public:
    FindingsWriter(const std::string& file, const CssText& text, bool json, size_t indent,
                   OutputFile& out, std::string lead = std::string());
    void Put(Finding&& finding) override;
    // The rest and the summary.
    void Finish();
    // Findings per kind, so far.
    const FindingCounts& Counts() const { return counts_; }

private:
    void Start();
    void WriteGroup();

    const std::string file_;
    const CssText& text_;
    const bool json_;
    const size_t indent_;
    OutputFile& out_;
    std::string lead_;
    bool started_ = false;
    size_t written_ = 0;
    std::vector<Finding> group_;  // for a person: the findings that make one line
    FindingCounts counts_;
};

}  // namespace rv12css

// Representative inputs for the reliability checks: host documents that
// reach every part of the export (both layouts, parents, character and
// paragraph styles, lists, frames, attribute entries, several flushes) and
// style sheets that reach every part of the import.
#pragma once

#include <string>
#include <vector>

#include "document_builder.h"

namespace rv12::testing {

struct SampleDocument {
    std::string name;  // a file name stem
    support::DocumentDef definition;
};

// Documents that export successfully, one with a rule longer than the
// output buffer, the last with enough styles for several flushes of it.
std::vector<SampleDocument> SampleDocuments();

// Documents that the export refuses, each for another reason.
std::vector<SampleDocument> RefusedDocuments();

// A style sheet touching every converter, with repeated names.
std::string SampleStyleSheet();

// A style sheet whose records outgrow the import's 64000-byte buffer, one
// record larger than the buffer, and names repeated after the first
// records have moved into the block.
std::string LargeStyleSheet();

}  // namespace rv12::testing

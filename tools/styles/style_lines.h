// A style record as the tool's reports show it: a line per field and per
// attribute entry, with what it means; made by DescribeStyle, written by the
// readable report and as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "style_fields.h"

namespace rv12css {

struct FieldLine {
    std::string key;    // the record's field name
    std::string label;  // what it means
    ShownValue value;
    std::string note;  // why it does not count, when it does not
};

struct EntryLine {
    std::string label;               // "margin-left", "display"
    std::string text;                // "10pt (200 twips)", "table-cell (code 19)"
    std::string raw;                 // "id 4, value 4, unit 3, 24 bytes"
    Json json;                       // the whole entry as a description holds it
    std::vector<FieldLine> details;  // the table payload, one line per part
};

struct StyleLines {
    size_t position = 0;  // 1-based, as parentIndex counts
    std::string name;     // UTF-8
    ShownValue type;
    int16_t parentIndex = 0;
    std::vector<FieldLine> fields;
    ShownValue charFlags;
    ShownValue paraFlags;
    std::vector<EntryLine> entries;
};

}  // namespace rv12css

#include "diagnostics/source_blocks.h"

#include <algorithm>

namespace rv12::diagnostics {

LineIndex::LineIndex(std::string_view text) : lineStarts_{0} {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
}

size_t LineIndex::LineOf(size_t offset) const {
    return size_t(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                  lineStarts_.begin());
}

size_t LineIndex::ColumnOf(size_t offset) const { return offset - lineStarts_[LineOf(offset) - 1] + 1; }

std::string LineIndex::Position(size_t offset) const {
    return std::to_string(LineOf(offset)) + ":" + std::to_string(ColumnOf(offset));
}

}  // namespace rv12::diagnostics

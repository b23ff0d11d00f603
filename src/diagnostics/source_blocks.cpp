#include "diagnostics/source_blocks.h"

#include <algorithm>

#include "parser/byte_classes.h"

namespace rv12::diagnostics {

std::string Collapsed(std::string_view text, size_t from, size_t to) {
    std::string out;
    bool blank = false;
    for (size_t i = from; i < to; ++i) {
        if (IsWhitespaceByte(text[i]) || IsControlByte(text[i])) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += text[i];
    }
    return out;
}

namespace {

template <typename Start>
void FindLineStarts(std::string_view text, std::vector<Start>& starts) {
    starts.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    starts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(Start(i + 1));
}

template <typename Start>
size_t LineIn(const std::vector<Start>& starts, size_t offset) {
    return size_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

}  // namespace

LineIndex::LineIndex(std::string_view text) : wide_(text.size() > UINT32_MAX) {
    if (wide_)
        FindLineStarts(text, wideStarts_);
    else
        FindLineStarts(text, starts_);
}

size_t LineIndex::LineOf(size_t offset) const {
    return wide_ ? LineIn(wideStarts_, offset) : LineIn(starts_, offset);
}

size_t LineIndex::ColumnOf(size_t offset) const { return offset - LineStart(LineOf(offset) - 1) + 1; }

std::string LineIndex::Position(size_t offset) const {
    return std::to_string(LineOf(offset)) + ":" + std::to_string(ColumnOf(offset));
}

}  // namespace rv12::diagnostics

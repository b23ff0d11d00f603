// What a write back loses of the styles an import makes, style by style in
// record order: the texts of each loss held back to back in pieces of a
// fixed size (none moves or doubles as more come), its message made only
// when it is said.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rv12::diagnostics {

struct StyleLoss {
    size_t record = 0;       // the style's place among the records the import makes
    std::string_view style;  // the record's name, UTF-8
    std::string_view what;   // "paddings (left 4pt, ...) of the table payload", or "the style"
    std::string_view kept;   // what the host keeps, as a report shows it
    std::string_view back;   // what importing the written CSS gives; empty when nothing
};

class StyleLosses {
public:
    void Add(const StyleLoss& loss);
    size_t Size() const { return losses_.size(); }
    // Views of the held texts, good as long as the list.
    StyleLoss operator[](size_t index) const;

private:
    static constexpr size_t kPieceSize = 64 * 1024;
    struct Held {
        size_t record;
        uint32_t piece, start;  // where its texts stand
        uint32_t size[4];       // style, what, kept, back
    };
    std::vector<std::string> pieces_;
    std::deque<Held> losses_;
};

// "style "td": the table payload's paddings (...) "4pt" is kept by the host,
// but the export does not write it back: a round trip loses it".
std::string LossText(const StyleLoss& loss);

}  // namespace rv12::diagnostics

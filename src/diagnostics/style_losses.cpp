#include "diagnostics/style_losses.h"

#include <algorithm>

namespace rv12::diagnostics {

void StyleLosses::Add(const StyleLoss& loss) {
    const std::string_view texts[4] = {loss.style, loss.what, loss.kept, loss.back};
    size_t size = 0;
    for (std::string_view text : texts) size += text.size();
    // A loss's texts stand in one piece; a piece is never moved once made.
    if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < size) {
        pieces_.emplace_back();
        pieces_.back().reserve(std::max(size, kPieceSize));
    }
    std::string& piece = pieces_.back();
    Held held{loss.record, uint32_t(pieces_.size() - 1), uint32_t(piece.size()), {}};
    for (size_t i = 0; i < 4; ++i) {
        held.size[i] = uint32_t(texts[i].size());
        piece.append(texts[i]);
    }
    losses_.push_back(held);
}

StyleLoss StyleLosses::operator[](size_t index) const {
    const Held& held = losses_[index];
    const std::string_view piece = pieces_[held.piece];
    std::string_view views[4];
    size_t at = held.start;
    for (size_t i = 0; i < 4; ++i) {
        views[i] = piece.substr(at, held.size[i]);
        at += held.size[i];
    }
    return {held.record, views[0], views[1], views[2], views[3]};
}

std::string LossText(const StyleLoss& loss) {
    std::string text = "style \"" + std::string(loss.style) + "\": ";
    if (loss.what == "the style")
        return text + "the export writes no rule for it: a round trip loses the style";
    text += std::string(loss.what) + " \"" + std::string(loss.kept) +
            "\" is kept by the host, but the export ";
    return text + (loss.back.empty() ? "does not write it back: a round trip loses it"
                                     : "writes it back otherwise: a round trip gives \"" +
                                           std::string(loss.back) + "\"");
}

}  // namespace rv12::diagnostics

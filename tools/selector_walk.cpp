/*
 * Finds the blocks of a CSS text and the selector text before each of them in one forward pass.
 * Run gathers a selector into a BlockSpot through Keep until it meets a "{", then SkipBlock looks
 * for the "}". Run and the skipping methods share the cursor i_, which only moves forward, so a
 * Walk serves for one Run. Locator is separate and turns byte offsets into lines and columns.
 */
#include "selector_walk.h"

#include <algorithm>
#include <string>

#include "parser/byte_classes.h"

namespace rv12css {
namespace {

class Walk {
public:
    explicit Walk(std::string_view text) : t_(text) {}

    std::vector<BlockSpot> Run() {
        std::vector<BlockSpot> spots;
        const size_t n = t_.size();
        while (i_ < n) {
            SkipWhitespace();
            if (i_ == n) break;
            BlockSpot spot;
            bool atBrace = false;
            bool pieceStart = true;
            for (;;) {
                SkipComments();
                if (i_ == n) break;
                const char c = t_[i_];
                if (c == '{') {
                    atBrace = true;
                    break;
                }
                if (c == ';') {
                    ++i_;
                    // Either way the spot is discarded: an at-rule leaves the loop with atBrace
                    // false, other text is reset and gathering goes on.
                    if (spot.atRule) break;
                    spot = BlockSpot();  // the text so far is dropped
                    pieceStart = true;
                    continue;
                }
                if (c == '@') spot.atRule = true;
                if (!rv12::IsWhitespaceByte(c) && !rv12::IsControlByte(c)) Keep(spot, pieceStart);
                ++i_;
            }
            if (!atBrace) {
                if (i_ == n) break;
                continue;  // an at-rule ended by ";"
            }
            spot.brace = i_++;
            spot.close = SkipBlock(spot);
            const bool closed = spot.close != kNowhere;
            spots.push_back(std::move(spot));
            if (!closed) break;
        }
        return spots;
    }

private:
    void Keep(BlockSpot& spot, bool& pieceStart) {
        if (spot.selectorBegin == kNowhere) spot.selectorBegin = i_;
        spot.selectorEnd = i_;
        const char c = t_[i_];
        if (c == '}') spot.strayBraces.push_back(i_);
        // A comma only arms pieceStart, so "a,,b" gives two pieces and no empty one, while
        // selectorEnd still moves onto a trailing comma.
        if (c == ',') {
            pieceStart = true;
        } else if (pieceStart) {
            spot.pieces.push_back({i_, i_});
            pieceStart = false;
        } else {
            spot.pieces.back().last = i_;
        }
    }
    void SkipWhitespace() {
        while (i_ < t_.size() && rv12::IsWhitespaceByte(t_[i_])) ++i_;
    }
    bool At(size_t i, char first, char second) const {
        return i + 1 < t_.size() && t_[i] == first && t_[i + 1] == second;
    }
    void SkipComments() {
        // Loops because comments may follow one another. An unclosed one leaves i_ at the end of
        // the text, which the callers test next.
        while (At(i_, '/', '*')) {
            i_ += 2;
            size_t depth = 0;
            for (;;) {
                if (i_ >= t_.size()) return;
                if (At(i_, '/', '*')) {
                    ++depth;
                    i_ += 2;
                } else if (At(i_, '*', '/')) {
                    i_ += 2;
                    if (depth == 0) break;
                    --depth;
                } else {
                    ++i_;
                }
            }
        }
    }
    // Where the block's "}" stands, or kNowhere when the text ends first.
    size_t SkipBlock(BlockSpot& spot) {
        SkipWhitespace();
        for (;;) {
            SkipComments();
            if (i_ >= t_.size()) return kNowhere;
            // The first "}" ends the block even after an inner "{"; what follows is read as the
            // next selector text.
            if (t_[i_] == '}') return i_++;
            if (t_[i_] == '{' && spot.innerBrace == kNowhere) spot.innerBrace = i_;
            ++i_;
        }
    }

    std::string_view t_;
    size_t i_ = 0;
};

}  // namespace

std::vector<BlockSpot> WalkBlocks(std::string_view text) { return Walk(text).Run(); }

Locator::Locator(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
}

size_t Locator::Line(size_t offset) const {
    return size_t(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

size_t Locator::Column(size_t offset) const { return offset - lineStarts_[Line(offset) - 1] + 1; }

std::string Locator::Position(size_t offset) const {
    return std::to_string(Line(offset)) + ":" + std::to_string(Column(offset));
}

}  // namespace rv12css

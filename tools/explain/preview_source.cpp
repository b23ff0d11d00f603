#include "preview_source.h"

#include <algorithm>

#include "parser/byte_classes.h"
#include "parser/comments.h"

namespace rv12css {
namespace {

bool IsBlankOrControl(char c) { return rv12::IsWhitespaceByte(c) || rv12::IsControlByte(c); }

// Appends text[from, to) with each run of blanks and controls as one blank,
// none at either end.
void AppendCollapsed(std::string& out, std::string_view text, size_t from, size_t to) {
    bool blank = false;
    for (size_t i = from; i < to; ++i) {
        if (IsBlankOrControl(text[i])) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += text[i];
    }
}

class BlockScan {
public:
    explicit BlockScan(std::string_view text) : t_(text) {}

    std::vector<SourceBlock> Run() {
        std::vector<SourceBlock> blocks;
        const size_t n = t_.size();
        while (i_ < n) {
            while (i_ < n && rv12::IsWhitespaceByte(t_[i_])) ++i_;
            if (i_ == n) break;
            // The selector bytes the scanner keeps, and where they stand.
            std::vector<size_t> kept;
            bool atRule = false;
            bool atBrace = false;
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
                    if (atRule) break;
                    kept.clear();
                    continue;
                }
                if (c == '@') atRule = true;
                if (!IsBlankOrControl(c)) kept.push_back(i_);
                ++i_;
            }
            if (!atBrace) {
                if (i_ == n) break;
                continue;  // an at-rule ended by ";"
            }
            SourceBlock block;
            block.brace = i_++;
            block.start = kept.empty() ? block.brace : kept.front();
            block.atRule = atRule;
            for (size_t at : kept)
                if (t_[at] == '}') block.strayBraces.push_back(at);
            AddSelectors(kept, block);
            ReadBlock(block);
            blocks.push_back(std::move(block));
            if (!blocks.back().closed) break;
        }
        return blocks;
    }

private:
    bool At(size_t i, char first, char second) const {
        return i + 1 < t_.size() && t_[i] == first && t_[i + 1] == second;
    }

    void SkipComments() {
        while (At(i_, '/', '*')) {
            const size_t after = rv12::CommentEnd(t_, i_);
            if (after == std::string_view::npos) {
                i_ = t_.size();
                return;
            }
            i_ = after;
        }
    }

    // Pieces between commas; each runs from its first to its last kept byte.
    void AddSelectors(const std::vector<size_t>& kept, SourceBlock& block) const {
        size_t first = 0;
        for (size_t k = 0; k <= kept.size(); ++k) {
            if (k < kept.size() && t_[kept[k]] != ',') continue;
            if (k > first) {
                SourceSelector selector;
                selector.offset = kept[first];
                selector.last = kept[k - 1];
                AppendCollapsed(selector.text, t_, kept[first], kept[k - 1] + 1);
                block.selectors.push_back(std::move(selector));
            }
            first = k + 1;
        }
    }

    // The block's bytes without comments, cut into declarations at ";".
    void ReadBlock(SourceBlock& block) {
        std::string bytes;
        std::vector<size_t> where;  // offset of each byte of bytes
        for (;;) {
            SkipComments();
            if (i_ >= t_.size()) break;
            if (t_[i_] == '}') {
                block.closed = true;
                break;
            }
            if (t_[i_] == '{' && block.innerBrace == kNowhere) block.innerBrace = i_;
            bytes += t_[i_];
            where.push_back(i_++);
        }
        block.end = i_;
        if (block.closed) ++i_;
        size_t from = 0;
        for (size_t k = 0; k <= bytes.size(); ++k) {
            if (k < bytes.size() && bytes[k] != ';') continue;
            AddDeclaration(bytes, where, from, k, block);
            from = k + 1;
        }
    }

    static void AddDeclaration(const std::string& bytes, const std::vector<size_t>& where, size_t from,
                               size_t to, SourceBlock& block) {
        const size_t colon = bytes.find(':', from);
        if (colon == std::string::npos || colon >= to) return;
        SourceDeclaration declaration;
        AppendCollapsed(declaration.name, bytes, from, colon);
        AppendCollapsed(declaration.value, bytes, colon + 1, to);
        if (declaration.name.empty()) return;
        size_t first = from;
        while (IsBlankOrControl(bytes[first])) ++first;
        declaration.offset = where[first];
        block.declarations.push_back(std::move(declaration));
    }

    std::string_view t_;
    size_t i_ = 0;
};

}  // namespace

std::vector<SourceBlock> ScanBlocks(std::string_view text) { return BlockScan(text).Run(); }

LineIndex::LineIndex(std::string_view text) : lineStarts_{0} {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
}

size_t LineIndex::LineOf(size_t offset) const {
    return size_t(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

size_t LineIndex::ColumnOf(size_t offset) const { return offset - lineStarts_[LineOf(offset) - 1] + 1; }

std::string LineIndex::Position(size_t offset) const {
    return std::to_string(LineOf(offset)) + ":" + std::to_string(ColumnOf(offset));
}

}  // namespace rv12css

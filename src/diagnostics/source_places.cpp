#include "diagnostics/source_places.h"

#include <algorithm>

#include "cssom/style_sheet.h"
#include "parser/byte_classes.h"
#include "parser/css_parser.h"
#include "parser/parse_observer.h"

namespace rv12::diagnostics {
namespace {

bool IsBlankOrControl(char c) { return IsWhitespaceByte(c) || IsControlByte(c); }

// Pieces between commas; each runs from its first to its last kept byte.
void AddSelectors(std::string_view t, const std::vector<size_t>& kept, SourceBlock& block) {
    size_t first = 0;
    for (size_t k = 0; k <= kept.size(); ++k) {
        if (k < kept.size() && t[kept[k]] != ',') continue;
        if (k > first) {
            SourceSelector selector;
            selector.offset = kept[first];
            selector.last = kept[k - 1];
            block.selectors.push_back(std::move(selector));
        }
        first = k + 1;
    }
}

void AddDeclaration(const std::string& bytes, const std::vector<size_t>& where, size_t from, size_t to,
                    SourceBlock& block) {
    const size_t colon = bytes.find(':', from);
    if (colon == std::string::npos || colon >= to) return;
    SourceDeclaration declaration;
    declaration.name = Collapsed(bytes, from, colon);
    declaration.value = Collapsed(bytes, colon + 1, to);
    if (declaration.name.empty()) return;
    size_t first = from;
    while (IsBlankOrControl(bytes[first])) ++first;
    declaration.offset = where[first];
    block.declarations.push_back(std::move(declaration));
}

// The block's bytes without comments, control bytes put back where the
// scanner dropped them, cut into declarations at ";".
void ReadDeclarations(std::string_view t, const PlacedBlock& placed, SourceBlock& block) {
    std::string bytes;
    std::vector<size_t> where;  // offset of each byte of bytes
    if (placed.byteOffsets == nullptr) {
        bytes.assign(placed.bytes.begin(), placed.bytes.end());
        for (size_t i = 0; i < bytes.size(); ++i) where.push_back(placed.offset + i);
    } else {
        const std::vector<size_t>& offsets = *placed.byteOffsets;
        const std::vector<size_t>& controls = *placed.droppedControls;
        size_t c = 0;
        const auto controlsBefore = [&](size_t limit) {
            for (; c < controls.size() && controls[c] < limit; ++c) {
                if (controls[c] <= block.brace) continue;
                bytes += t[controls[c]];
                where.push_back(controls[c]);
            }
        };
        for (size_t i = 0; i < placed.bytes.size(); ++i) {
            controlsBefore(offsets[i]);
            bytes += placed.bytes[i];
            where.push_back(offsets[i]);
        }
        controlsBefore(block.end);
    }
    for (size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k] == '{') {
            block.innerBrace = where[k];
            break;
        }
    size_t from = 0;
    for (size_t k = 0; k <= bytes.size(); ++k) {
        if (k < bytes.size() && bytes[k] != ';') continue;
        AddDeclaration(bytes, where, from, k, block);
        from = k + 1;
    }
}

// The first "{" within the block: the block's bytes without comments, in
// which the scanner drops no "{".
size_t InnerBrace(const PlacedBlock& placed) {
    for (size_t i = 0; i < placed.bytes.size(); ++i)
        if (placed.bytes[i] == '{')
            return placed.byteOffsets ? (*placed.byteOffsets)[i] : placed.offset + i;
    return kNowhere;
}

}  // namespace

void SourcePlaces::OnBlockPlaced(const PlacedBlock& placed) {
    SourceBlock block;
    const std::vector<size_t>& kept = placed.selectorBytes;
    block.brace = placed.brace;
    block.start = kept.empty() ? block.brace : kept.front();
    for (size_t at : kept) {
        if (text_[at] == '@') block.atRule = true;
        if (text_[at] == '}') block.strayBraces.push_back(at);
    }
    AddSelectors(text_, kept, block);
    block.closed = placed.closed;
    block.end = placed.end;
    if (keep_ == kTexts)
        ReadDeclarations(text_, placed, block);
    else
        block.innerBrace = InnerBrace(placed);
    blocks_.push_back(std::move(block));
}

std::vector<SourceBlock> ScanBlocks(std::string_view text) {
    SourcePlaces places(text);
    CssParser parser;
    parser.SetObserver(&places);
    StyleSheet sheet;
    sheet.ViewTextsOf(text);
    parser.Parse(text.data(), text.size(), sheet);
    return places.Take();
}

}  // namespace rv12::diagnostics

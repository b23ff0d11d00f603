// Optional listener for what a parse drops and why. The filter never installs
// one; diagnostic tools do. Offsets are byte offsets into the parsed text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "keywords/keywords.h"

namespace rv12 {

class Declaration;

// Where a block the scanner read stands, byte by byte, for the tools that
// show a text as its author wrote it.
struct PlacedBlock {
    // The source offset of each byte its selector text kept (whitespace,
    // control bytes and comments left out).
    const std::vector<size_t>& selectorBytes;
    size_t brace = 0;  // its "{"
    size_t end = 0;    // its "}", or the end of the text
    bool closed = false;
    // Its bytes without comments. In place, bytes[i] stands at offset + i;
    // otherwise at byteOffsets[i], and the control bytes the scanner dropped
    // from it stood at droppedControls.
    std::string_view bytes;
    size_t offset = 0;
    const std::vector<size_t>* byteOffsets = nullptr;
    const std::vector<size_t>* droppedControls = nullptr;
};

class ParseObserver {
public:
    virtual ~ParseObserver() = default;

    // Rule scanner.
    // An at-rule ended by ";" (or by the end of the text) and was dropped.
    virtual void OnAtRuleDropped(size_t /*offset*/, std::string_view /*text*/) {}
    // An at-rule with a block: its text is read as a selector, its block as declarations.
    virtual void OnAtRuleReadAsRule(size_t /*offset*/, std::string_view /*selectorText*/) {}
    // Selector text cut off by ";" and dropped.
    virtual void OnSelectorTextDropped(size_t /*offset*/, std::string_view /*text*/) {}
    // Selector text that the end of the text reached before any "{".
    virtual void OnSelectorWithoutBlock(size_t /*offset*/, std::string_view /*text*/) {}
    // A block ("{" at offset) that the end of the text reached before its "}".
    virtual void OnUnclosedBlock(size_t /*offset*/) {}
    // A comment ("/*" at offset) that runs to the end of the text.
    virtual void OnUnclosedComment(size_t /*offset*/) {}
    // A block ("{" at offset) with no text: no rule is made.
    virtual void OnEmptyBlock(size_t /*offset*/) {}
    // A block ("{" at offset) without selector text: its declarations are dropped.
    virtual void OnBlockWithoutSelector(size_t /*offset*/) {}
    // Every block read, whether or not it makes a rule, before what its
    // declarations report.
    virtual void OnBlockPlaced(const PlacedBlock& /*block*/) {}

    // Declarations.
    // A declaration made, its value standing at offset (a shorthand's
    // longhands at the word they were made of).
    virtual void OnDeclarationAdded(size_t /*offset*/, const Declaration& /*declaration*/) {}
    virtual void OnPairWithoutName(size_t /*offset*/, std::string_view /*value*/) {}
    virtual void OnPairWithoutValue(size_t /*offset*/, std::string_view /*name*/) {}
    virtual void OnUnknownProperty(size_t /*offset*/, std::string_view /*name*/) {}
    // accepted describes what the property takes, in words.
    virtual void OnValueRefused(size_t /*offset*/, PropertyId /*id*/, std::string_view /*value*/,
                                std::string_view /*accepted*/) {}
    // A shorthand the import cannot expand ("outline").
    virtual void OnShorthandWithoutHandler(size_t /*offset*/, PropertyId /*id*/,
                                           std::string_view /*value*/) {}
    // A word of a shorthand (or of a font list) that fed no longhand.
    virtual void OnWordUnused(size_t /*offset*/, PropertyId /*shorthand*/, std::string_view /*word*/) {}
    // A shorthand whose value gave no declaration at all.
    virtual void OnShorthandEmpty(size_t /*offset*/, PropertyId /*shorthand*/,
                                  std::string_view /*value*/) {}
};

}  // namespace rv12

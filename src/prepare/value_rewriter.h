// One declaration rewritten into what the import reads: lengths in units it
// reads, colors as "#rrggbb", shorthand words in the order its handlers
// read them, and shorthands it cannot read whole split into longhands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/keywords.h"
#include "prepare/css_lengths.h"

namespace rv12::prepare {

struct RuleBasis {
    LengthBasis lengths;  // fontSize: the rule's own, else the root's
    std::string color;    // the rule's "color" as "#rrggbb", for currentColor; empty when none
};

struct Longhand {
    std::string name;
    std::string value;
};

struct RewrittenDeclaration {
    std::vector<Longhand> declarations;  // in place of the one written
    std::vector<std::string> notes;      // the rules applied, for the report
};

// Nothing when the import reads the value as it stands or when no rewrite
// makes it readable. value holds no var() any more (see Substitute).
std::optional<RewrittenDeclaration> RewriteDeclaration(PropertyId id, std::string_view name,
                                                       std::string_view value, const RuleBasis& basis);

// A bare line height n draws n times the font size; the host's single
// spacing draws 1.2 times it, so the host gets n / 1.2 of single spacing.
constexpr double kSingleSpacing = 1.2;

// The font size a rule's "font-size" value gives in pixels, for its em
// lengths; nothing when it is relative to what the rule inherits.
std::optional<double> FontSizePixels(std::string_view value, const LengthBasis& basis);

// The rule's "color" value as "#rrggbb", empty when it is none.
std::string ColorHex(std::string_view value);

}  // namespace rv12::prepare

// Which @media blocks hold rules for the medium prepared for: media types,
// and the features a page of a word processor has (its width, light colors,
// no motion preference), decided against a fixed view.
#pragma once

#include <string_view>

#include "prepare/css_lengths.h"

namespace rv12::prepare {

enum class Medium { Screen, Print };

// The condition after "@media": a list of queries, one of which must hold.
// Queries this does not read hold nothing.
bool MediaApplies(std::string_view condition, Medium medium, const LengthBasis& view);

}  // namespace rv12::prepare

// The page of `rv12css preview --prepare`: the preview of the prepared sheet,
// each style with what preparing changed for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prepare/prepare_sheet.h"
#include "preview/preview_page.h"
#include "text/text_input.h"

namespace rv12css {

// bytes: the file as it stands; text: ReadCssText of them; file: the name
// the page gives it; mostDrawn: the styles drawn at most. Throws ToolError
// as BuildPreview does.
std::string PreparedPreviewPage(const std::vector<uint8_t>& bytes, const CssText& text,
                                const rv12::prepare::PrepareOptions& options, const std::string& file,
                                size_t mostDrawn = kMostDrawnStyles);

}  // namespace rv12css

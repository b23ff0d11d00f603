// rv12css preview: one HTML page that shows, for every style the import makes
// of a CSS file, what the author wrote beside what the host keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview_page.h"
#include "text/text_input.h"

namespace rv12css {

// Runs the import, the export of what it made and explain on the file's
// bytes, and pairs each record with the rules that made it. Throws ToolError
// when the import fails (with the filter's result) or the text cannot be read.
PreviewModel BuildPreview(const CssText& text, const std::string& file);
// The same for the bytes of a file, their encoding guessed.
PreviewModel BuildPreview(const std::vector<uint8_t>& bytes, const std::string& file);

// BuildPreview, rendered.
std::string PreviewPage(const CssText& text, const std::string& file,
                        size_t mostDrawn = kMostDrawnStyles);
std::string PreviewPage(const std::vector<uint8_t>& bytes, const std::string& file);

}  // namespace rv12css

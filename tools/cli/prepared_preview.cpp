#include "prepared_preview.h"

#include <unordered_map>

#include "prepared/prepare_command.h"
#include "preview/preview.h"
#include "preview/preview_page.h"

namespace rv12css {

std::string PreparedPreviewPage(const std::vector<uint8_t>& bytes, const CssText& text,
                                const rv12::prepare::PrepareOptions& options, const std::string& file,
                                size_t mostDrawn) {
    const PreparedCss prepared = PrepareCss(bytes, text, options);
    PreviewModel model = BuildPreview(prepared.text, file);
    std::unordered_map<std::string, StylePreview*> byName;
    for (StylePreview& s : model.styles) byName.emplace(s.name, &s);
    for (const PlacedRewrite& p : prepared.rewrites) {
        for (const std::string& name : p.rewrite.styles) {
            const auto found = byName.find(name);
            if (found == byName.end()) continue;
            found->second->prepared.push_back(
                {p.line, p.column, RewriteKindName(p.rewrite.kind), RewriteMessage(p.rewrite)});
        }
    }
    model.mostDrawn = mostDrawn;
    return RenderPage(model);
}

}  // namespace rv12css

// The preview page: what it shows, and the HTML of it. Every text here is
// UTF-8 as it came from the file or the record; the page escapes it. CSS
// texts (authorCss, the host sample's) are built only from checked values
// (see preview_author.h and preview_host.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "explain/explain.h"
#include "preview_host.h"
#include "styles/style_description.h"

namespace rv12css {

struct SourceLine {
    size_t line = 0;  // 0 when not known
    std::string text;
};

struct AuthorDeclaration {
    size_t line = 0;
    std::string text;     // "name: value" as written
    std::string css;      // as drawn; empty when not drawn
    std::string refusal;  // why not, when not drawn
};

// What preparing the sheet changed for a style (rv12css preview --prepare),
// placed in the file as written.
struct PreparedChange {
    size_t line = 0, column = 0;
    std::string kind;  // "rewritten" or "left-as-written"
    std::string message;
};

enum class StyleKind { Paragraph, Character, Skipped };

struct StylePreview {
    size_t position = 0;  // in the style block, from 1
    std::string name;
    StyleKind kind = StyleKind::Skipped;
    std::string skipReason;                 // for Skipped
    std::vector<SourceLine> selectors;      // the selectors that name it
    std::vector<AuthorDeclaration> author;  // the declarations that win for the name, in text order
    HostSample host;
    StyleLines stored;                     // the record's fields as the host stores them
    std::vector<const Finding*> findings;  // what does not reach the host as written
    std::string exported;                  // the rule the export writes; empty when none
    std::vector<PreparedChange> prepared;  // what preparing changed for it; empty when not prepared
};

struct UnmadeSelector {
    SourceLine selector;
    std::string reason;
};

struct PreviewModel {
    std::string file;
    size_t rules = 0;
    std::vector<StylePreview> styles;
    std::vector<Finding> findings;        // all of them, in text order
    std::vector<const Finding*> general;  // those outside every rule
    std::vector<UnmadeSelector> unmade;   // selectors that make no style
    std::string exportFailure;            // empty when the export succeeded
    // The styles a page draws at most: past a few thousand a page grows to
    // hundreds of megabytes that a browser takes minutes to open. The
    // counts and findings still cover every style.
    size_t mostDrawn = SIZE_MAX;
};

// What rv12css preview draws at most unless told otherwise.
constexpr size_t kMostDrawnStyles = 5000;

// The whole page: one self-contained HTML document.
std::string RenderPage(const PreviewModel& model);

// The page's one script (the filter box), for its hash in the page's policy.
const char* FilterScript();

}  // namespace rv12css

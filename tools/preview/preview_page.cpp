#include "preview_page.h"

#include <algorithm>
#include <cstdint>

#include "preview_digest.h"
#include "text/html_text.h"

namespace rv12css {
namespace {

// Longer lists start folded, so that the styles stay near the top.
constexpr size_t kOpenContentsUpTo = 200;  // styles in the table of contents
constexpr size_t kOpenListUpTo = 20;       // findings or selectors outside every style
constexpr size_t kShownPerStyle = 12;      // declarations or findings of one style before "N more"

const char kPageCss[] = R"css(
:root{--ink:#1e2430;--muted:#5d6778;--line:#dde1e8;--bg:#f3f4f7;--para:#2e7d50;--char:#7b4fb0;--skip:#a06a12;--warn:#b3261e}
*{box-sizing:border-box}
[hidden]{display:none!important}
body{margin:0;background:var(--bg);color:var(--ink);font:14px/1.45 system-ui,"DejaVu Sans",sans-serif}
code,pre,.mono{font-family:"DejaVu Sans Mono","Liberation Mono",monospace;font-size:12.5px}
header.top{background:#fff;border-bottom:1px solid var(--line);padding:22px 32px 16px}
header h1{font-size:22px;margin:0 0 6px;font-weight:600}
.lede{color:var(--muted);margin:0 0 16px;max-width:62em}
.counts{display:flex;flex-wrap:wrap;gap:10px;list-style:none;margin:0 0 14px;padding:0}
.counts li{background:var(--bg);border:1px solid var(--line);border-radius:8px;padding:6px 14px;color:var(--muted);font-size:12.5px}
.counts b{display:block;color:var(--ink);font-size:20px;font-weight:600}
.kinds{display:flex;flex-wrap:wrap;gap:6px 8px;list-style:none;margin:0 0 14px;padding:0;font-size:12.5px}
.kinds li{border:1px solid var(--line);border-radius:12px;padding:1px 10px;color:var(--muted)}
.kinds li.title{border:0;padding-left:0;color:var(--ink);font-weight:600}
.kinds b{color:var(--ink);font-weight:600}
.failure{color:var(--warn);font-weight:600}
.tools{display:flex;gap:12px;align-items:center;margin:0 0 10px}
#filter{font:inherit;padding:6px 10px;border:1px solid #b9c0cc;border-radius:6px;width:22em}
#shown{color:var(--muted)}
details summary{cursor:pointer;font-weight:600;margin:0 0 6px}
#toc{columns:15em;column-gap:24px;margin:0;padding:0 0 0 2.6em;font-size:13px}
#toc li{break-inside:avoid;color:var(--muted);overflow-wrap:anywhere}
#toc a{color:var(--ink);text-decoration:none}
#toc a:hover{text-decoration:underline}
.dot{display:inline-block;width:8px;height:8px;border-radius:4px;margin:0 6px 1px 0}
.dot.paragraph,.badge.paragraph{background:var(--para)}
.dot.character,.badge.character{background:var(--char)}
.dot.skipped,.badge.skipped{background:var(--skip)}
.general{margin:12px 0 0}
main{padding:22px 32px;max-width:1240px}
article.style{background:#fff;border:1px solid var(--line);border-radius:10px;margin:0 0 18px;padding:14px 20px 12px;content-visibility:auto;contain-intrinsic-size:auto 520px}
article h2{display:flex;align-items:baseline;gap:10px;font-size:17px;margin:0;font-weight:600;overflow-wrap:anywhere}
.pos{color:var(--muted);font-weight:400;font-size:14px}
.badge{color:#fff;font-size:10.5px;font-weight:600;letter-spacing:.05em;text-transform:uppercase;border-radius:9px;padding:2px 8px;white-space:nowrap}
.from{color:var(--muted);font-size:12.5px;margin:3px 0 12px;overflow-wrap:anywhere}
.from code{color:var(--ink)}
.ln{color:#8a93a3;font-variant-numeric:tabular-nums}
.pair{display:grid;grid-template-columns:1fr 1fr;gap:18px}
.side{min-width:0}
.side h3,.dropped h3,.back h3{font-size:11px;font-weight:600;letter-spacing:.07em;text-transform:uppercase;color:var(--muted);margin:0 0 5px}
.frame{display:flow-root;position:relative;overflow:auto;contain:paint;max-height:260px;background:#fff;border:1px solid var(--line);border-radius:6px;padding:12px 14px;color:CanvasText;font-size:12pt}
.sample,.plain{margin:0;font:12pt/normal "Liberation Serif","Times New Roman",serif;text-align:left}
.items{margin:0;padding:0 0 0 1.6em}
.mk{display:inline-block;text-indent:0;padding-right:.4em}
table.cell{border-collapse:separate;border-spacing:0;width:100%;height:5.5em}
.nothing{margin:0;color:var(--muted);font-style:italic}
.props{list-style:none;margin:8px 0 0;padding:0;font-size:12.5px;color:var(--muted)}
details.more summary{font-weight:400;font-size:12.5px;color:var(--muted);margin:2px 0}
details.more .props{margin-top:0}
.props li{padding:1px 0;overflow-wrap:anywhere}
.props b{color:var(--ink);font-weight:500}
.props .off{color:#98a0ad}
.props .off code{text-decoration:line-through}
.why,.note{color:var(--warn)}
.dropped,.back{margin:12px 0 0}
.findings{list-style:none;margin:0;padding:0;font-size:12.5px}
.findings li{display:grid;grid-template-columns:5.5em 11.5em minmax(0,1fr);padding:2px 0;overflow-wrap:anywhere}
.general .findings code{padding-right:1em}
.kind{color:var(--muted)}
.back pre{margin:0;background:var(--bg);border-radius:6px;padding:8px 10px;white-space:pre-wrap;overflow-wrap:anywhere}
.none{color:var(--muted);font-size:12.5px;margin:0}
@media (max-width:760px){.pair{grid-template-columns:1fr}}
)css";

const char kFilterScript[] = R"js(
(function () {
  var box = document.getElementById("filter");
  var cards = document.querySelectorAll("main > article");
  var entries = document.querySelectorAll("#toc > li");
  var shown = document.getElementById("shown");
  box.hidden = false;
  box.addEventListener("input", function () {
    var wanted = box.value.toLowerCase(), count = 0;
    for (var i = 0; i < cards.length; i++) {
      var hit = cards[i].getAttribute("data-name").toLowerCase().indexOf(wanted) >= 0;
      cards[i].hidden = !hit;
      if (entries[i]) entries[i].hidden = !hit;
      if (hit) count++;
    }
    shown.textContent = wanted ? count + " of " + cards.length + " styles" : "";
  });
})();
)js";

const char kParagraphText[] =
    "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs, and see how "
    "the lines of this paragraph break, space and align.";
const char kFirstItem[] = "First item of the list";
const char kSecondItem[] = "Second item, long enough to run onto a second line below the first one.";
const char kCellText[] = "Text in a table cell";
const char kRunBefore[] = "Plain text runs into ";
const char kRunText[] = "this character style";
const char kRunAfter[] = " and out again.";

const char* KindClass(StyleKind kind) {
    switch (kind) {
        case StyleKind::Paragraph: return "paragraph";
        case StyleKind::Character: return "character";
        case StyleKind::Skipped: return "skipped";
    }
    return "skipped";
}

const char* KindLabel(StyleKind kind) {
    switch (kind) {
        case StyleKind::Paragraph: return "paragraph";
        case StyleKind::Character: return "character";
        case StyleKind::Skipped: return "skipped by the export";
    }
    return "";
}

class Page {
public:
    explicit Page(size_t reserve) { out_.reserve(reserve); }

    Page& operator<<(const char* markup) {
        out_ += markup;
        return *this;
    }
    Page& operator<<(size_t number) {
        out_ += std::to_string(number);
        return *this;
    }
    // Text from the file or a record: always escaped.
    Page& Text(const std::string& utf8) {
        AppendEscaped(out_, utf8);
        return *this;
    }
    // A style="" attribute of checked CSS, escaped all the same.
    Page& Style(const std::string& css) {
        if (css.empty()) return *this;
        out_ += " style=\"";
        AppendEscaped(out_, css);
        out_ += '"';
        return *this;
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

Page& LineNumber(Page& page, size_t line) { return line ? page << "line " << line : page; }

void Count(Page& page, size_t number, const char* what) {
    page << "<li><b>" << number << "</b>" << what << "</li>\n";
}

// A list whose items past the first shown ones wait behind "N more".
template <typename Item, typename WriteItem>
void List(Page& page, const char* listClass, const std::vector<Item>& items, size_t shown,
          WriteItem write) {
    page << "<ul class=\"" << listClass << "\">\n";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == shown && items.size() > shown + 1)
            page << "</ul>\n<details class=\"more\"><summary>" << items.size() - shown
                 << " more</summary>\n<ul class=\"" << listClass << "\">\n";
        write(items[i]);
    }
    page << (items.size() > shown + 1 ? "</ul></details>\n" : "</ul>\n");
}

void Findings(Page& page, const std::vector<const Finding*>& findings, size_t shown) {
    List(page, "findings", findings, shown, [&](const Finding* f) {
        page << "<li><span class=\"ln\">" << f->line << ":" << f->column
             << "</span><span class=\"kind\">";
        page.Text(KindName(f->kind)) << "</span><span>";
        page.Text(f->message) << "</span></li>\n";
    });
}

// Opens a <details> list with its count in the summary.
void Folded(Page& page, size_t count, const char* before, const char* after) {
    page << "<details class=\"general\"" << (count <= kOpenListUpTo ? " open" : "") << "><summary>"
         << before << count << after << "</summary>\n";
}

void Header(Page& page, const PreviewModel& model) {
    size_t paragraphs = 0, characters = 0, skipped = 0, silent = 0;
    for (const StylePreview& s : model.styles) {
        paragraphs += s.kind == StyleKind::Paragraph;
        characters += s.kind == StyleKind::Character;
        skipped += s.kind == StyleKind::Skipped;
        silent += s.kind != StyleKind::Skipped && s.exported.empty() && model.exportFailure.empty();
    }
    page << "<header class=\"top\">\n<h1>What the host keeps of <code>";
    page.Text(model.file) << "</code></h1>\n"
                          << "<p class=\"lede\">Every style the import makes, in the order of the style "
                             "block. Left: a sample "
                             "styled by the author's declarations for the style's name, the last of "
                             "each property winning as in "
                             "the filter. Right: the same sample drawn from the record as the host "
                             "stores it (unset attributes "
                             "keep the page's 12pt serif; percent line spacing counts from single "
                             "spacing, drawn as 1.2 lines). "
                             "Below them: what does not reach the host as written (the findings of "
                             "explain for the style), and the CSS the export writes back.</p>\n"
                          << "<ul class=\"counts\">\n";
    Count(page, model.rules, "rules read");
    Count(page, model.styles.size(), "styles made");
    Count(page, paragraphs, "paragraph styles");
    Count(page, characters, "character styles");
    Count(page, skipped, "skipped by the export");
    Count(page, silent, "the export writes nothing for");
    Count(page, model.findings.size(), "findings");
    page << "</ul>\n";
    if (model.styles.size() > model.mostDrawn) {
        page << "<p class=\"failure\">The sheet makes " << model.styles.size()
             << " styles, more than a page can usefully hold: the first " << model.mostDrawn
             << " are drawn, the other " << model.styles.size() - model.mostDrawn
             << " are not (rv12css preview --styles N draws N; the counts and findings above cover "
                "every style).</p>\n";
    }

    std::map<std::string, size_t> kinds;
    for (const Finding& f : model.findings) ++kinds[KindName(f.kind)];
    if (!kinds.empty()) {
        page << "<ul class=\"kinds\"><li class=\"title\">Findings by kind</li>\n";
        for (const auto& [kind, count] : kinds) {
            page << "<li>";
            page.Text(kind) << " <b>" << count << "</b></li>\n";
        }
        page << "</ul>\n";
    }
    if (!model.exportFailure.empty()) {
        page << "<p class=\"failure\">The export of these styles failed: ";
        page.Text(model.exportFailure) << ".</p>\n";
    }
    page << "<div class=\"tools\"><input id=\"filter\" type=\"search\" placeholder=\"Filter styles by "
            "name\" "
            "aria-label=\"Filter styles by name\" hidden><span id=\"shown\"></span></div>\n";
    page << "<details class=\"toc\"" << (model.styles.size() <= kOpenContentsUpTo ? " open" : "")
         << "><summary>Contents: " << model.styles.size()
         << (model.styles.size() == 1 ? " style" : " styles") << "</summary>\n<ol id=\"toc\">\n";
    for (size_t i = 0; i < std::min(model.styles.size(), model.mostDrawn); ++i) {
        const StylePreview& s = model.styles[i];
        page << "<li><a href=\"#s" << s.position << "\"><span class=\"dot " << KindClass(s.kind)
             << "\"></span>";
        page.Text(s.name) << "</a></li>\n";
    }
    page << "</ol>\n</details>\n";

    if (!model.general.empty()) {
        Folded(page, model.general.size(),
               "Dropped outside every style: ", model.general.size() == 1 ? " finding" : " findings");
        Findings(page, model.general, SIZE_MAX);
        page << "</details>\n";
    }
    if (!model.unmade.empty()) {
        Folded(page, model.unmade.size(), "Selectors that make no style: ", "");
        page << "<ul class=\"findings\">\n";
        for (const UnmadeSelector& u : model.unmade) {
            page << "<li><span class=\"ln\">";
            LineNumber(page, u.selector.line) << "</span><code>";
            page.Text(u.selector.text) << "</code><span>";
            page.Text(u.reason) << "</span></li>\n";
        }
        page << "</ul>\n</details>\n";
    }
    page << "</header>\n";
}

// A run of text in a plain paragraph, or one or two paragraphs.
void AuthorSample(Page& page, const StylePreview& s, const std::string& css, bool list) {
    if (s.kind == StyleKind::Character) {
        page << "<p class=\"plain\">" << kRunBefore << "<span class=\"sample\"";
        page.Style(css) << ">" << kRunText << "</span>" << kRunAfter << "</p>";
    } else if (list) {
        page << "<ul class=\"items\"><li class=\"sample\"";
        page.Style(css) << ">" << kFirstItem << "</li><li class=\"sample\"";
        page.Style(css) << ">" << kSecondItem << "</li></ul>";
    } else {
        page << "<p class=\"sample\"";
        page.Style(css) << ">" << kParagraphText << "</p>";
    }
}

void HostSampleMarkup(Page& page, const HostSample& host) {
    switch (host.shape) {
        case SampleShape::None:
            page << "<p class=\"nothing\">Nothing to draw: a record that is neither a paragraph nor a "
                    "character "
                    "style has no text to show.</p>";
            return;
        case SampleShape::Character:
            page << "<p class=\"plain\">" << kRunBefore << "<span class=\"sample\"";
            page.Style(host.css) << ">" << kRunText << "</span>" << kRunAfter << "</p>";
            return;
        case SampleShape::TableCell:
            page << "<table class=\"cell\"><tr><td class=\"sample\"";
            page.Style(host.css) << ">" << kCellText << "</td></tr></table>";
            return;
        case SampleShape::Paragraph: break;
    }
    if (host.markers.empty()) {
        page << "<p class=\"sample\"";
        page.Style(host.css) << ">" << kParagraphText << "</p>";
        return;
    }
    const std::string markerCss = host.markerWidth.empty() ? "" : "width: " + host.markerWidth;
    const char* const items[] = {kFirstItem, kSecondItem};
    for (size_t i = 0; i < host.markers.size() && i < 2; ++i) {
        page << "<p class=\"sample\"";
        page.Style(host.css) << "><span class=\"mk\"";
        page.Style(markerCss) << ">";
        page.Text(host.markers[i]) << "</span>" << items[i] << "</p>";
    }
}

void AuthorSide(Page& page, const StylePreview& s) {
    std::string css;
    bool list = false;
    for (const AuthorDeclaration& d : s.author) {
        if (d.css.empty()) continue;
        css += (css.empty() ? "" : "; ") + d.css;
        list = list || d.css.compare(0, 10, "list-style") == 0;
    }
    page << "<section class=\"side author\"><h3>As written</h3><div class=\"frame\">";
    AuthorSample(page, s, css, list || !s.host.markers.empty());
    page << "</div>\n";
    if (s.author.empty()) page << "<ul class=\"props\"><li>no declaration for this name</li></ul>\n";
    if (!s.author.empty())
        List(page, "props", s.author, kShownPerStyle, [&](const AuthorDeclaration& d) {
            page << (d.css.empty() ? "<li class=\"off\">" : "<li>") << "<span class=\"ln\">" << d.line
                 << "</span> <code>";
            page.Text(d.text) << "</code>";
            if (!d.refusal.empty()) {
                page << " <span class=\"why\">";
                page.Text(d.refusal) << "</span>";
            }
            page << "</li>\n";
        });
    page << "</section>\n";
}

void HostSide(Page& page, const StylePreview& s) {
    page << "<section class=\"side host\"><h3>As the host keeps it</h3><div class=\"frame\">";
    HostSampleMarkup(page, s.host);
    page << "</div>\n<ul class=\"props\">\n";
    if (s.stored.fields.empty() && s.stored.entries.empty()) page << "<li>no attribute set</li>\n";
    for (const FieldLine& field : s.stored.fields) {
        // The list parameters mean something to the host alone.
        if (field.key.compare(0, 9, "listParam") == 0) continue;
        page << "<li>";
        page.Text(field.label) << " <b>";
        page.Text(field.value.text) << "</b></li>\n";
    }
    for (const EntryLine& entry : s.stored.entries) {
        page << "<li>";
        page.Text(entry.label) << " <b>";
        page.Text(entry.text) << "</b>";
        for (const FieldLine& detail : entry.details) {
            if (detail.key == "flags") continue;
            page << "; ";
            page.Text(detail.label) << " <b>";
            page.Text(detail.value.text) << "</b>";
        }
        page << "</li>\n";
    }
    for (const std::string& note : s.host.notes) {
        page << "<li class=\"note\">";
        page.Text(note) << "</li>\n";
    }
    page << "</ul></section>\n";
}

void Style(Page& page, const StylePreview& s, const PreviewModel& model) {
    page << "<article id=\"s" << s.position << "\" class=\"style " << KindClass(s.kind)
         << "\" data-name=\"";
    page.Text(s.name) << "\">\n<h2><span class=\"pos\">" << s.position
                      << "</span> <span class=\"name\">";
    page.Text(s.name) << "</span> <span class=\"badge " << KindClass(s.kind) << "\">"
                      << KindLabel(s.kind) << "</span></h2>\n<p class=\"from\">";
    if (!s.skipReason.empty()) {
        page.Text(s.skipReason) << ". ";
    }
    if (s.selectors.empty()) page << "No selector of the text names it.";
    for (size_t i = 0; i < s.selectors.size(); ++i) {
        page << (i == 0 ? "From " : ", ") << "<code>";
        page.Text(s.selectors[i].text) << "</code> <span class=\"ln\">";
        LineNumber(page, s.selectors[i].line) << "</span>";
    }
    page << "</p>\n<div class=\"pair\">\n";
    AuthorSide(page, s);
    HostSide(page, s);
    page << "</div>\n";
    if (!s.prepared.empty()) {
        page << "<section class=\"dropped\"><h3>Changed by preparing (line:column of the file as "
                "written)</h3>\n";
        List(page, "findings", s.prepared, kShownPerStyle, [&](const PreparedChange& c) {
            page << "<li><span class=\"ln\">" << c.line << ":" << c.column
                 << "</span><span class=\"kind\">";
            page.Text(c.kind) << "</span><span>";
            page.Text(c.message) << "</span></li>\n";
        });
        page << "</section>\n";
    }
    if (!s.findings.empty()) {
        page << "<section class=\"dropped\"><h3>Dropped or changed on the way to the host</h3>\n";
        Findings(page, s.findings, kShownPerStyle);
        page << "</section>\n";
    }
    page << "<section class=\"back\"><h3>Written back by the export</h3>";
    if (!model.exportFailure.empty()) {
        page << "<p class=\"none\">Not known: the export failed.</p>";
    } else if (s.exported.empty()) {
        page << "<p class=\"none\">"
             << (s.kind == StyleKind::Skipped
                     ? "Nothing: the export skips this style."
                     : "Nothing: the style sets no attribute the export writes.")
             << "</p>";
    } else {
        page << "<pre>";
        page.Text(s.exported) << "</pre>";
    }
    page << "</section>\n</article>\n";
}

}  // namespace

const char* FilterScript() { return kFilterScript; }

std::string RenderPage(const PreviewModel& model) {
    const size_t drawn = std::min(model.styles.size(), model.mostDrawn);
    Page page(4096 + drawn * 3072);
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
            "'unsafe-inline'; "
            "script-src "
         << ScriptHashSource(kFilterScript).c_str() << "; base-uri 'none'; form-action 'none'\">\n"
         << "<meta name=\"color-scheme\" content=\"light\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    page.Text(model.file) << " \xE2\x80\x94 what the host keeps</title>\n<style>" << kPageCss
                          << "</style>\n</head>\n<body>\n";
    Header(page, model);
    page << "<main>\n";
    for (size_t i = 0; i < drawn; ++i) Style(page, model.styles[i], model);
    page << "</main>\n<script>" << kFilterScript << "</script>\n</body>\n</html>\n";
    return page.Take();
}

}  // namespace rv12css

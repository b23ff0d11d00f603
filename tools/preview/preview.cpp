#include "preview.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "calls/filter_calls.h"
#include "calls/input_files.h"
#include "calls/tool_error.h"
#include "diagnostics/code_page_text.h"
#include "diagnostics/export_names.h"
#include "diagnostics/sheet_rules.h"
#include "diagnostics/source_blocks.h"
#include "preview_author.h"
#include "rv12_css_formats.h"
#include "styles/documents.h"
#include "text/html_text.h"
#include "text/result_text.h"

namespace rv12css {
namespace {

using rv12::support::DecodedStyle;

using rv12::diagnostics::LineIndex;
using rv12::diagnostics::SheetRules;
using rv12::diagnostics::SourceBlock;
using rv12::diagnostics::SourceDeclaration;
using rv12::diagnostics::SourceSelector;

// Each record's rule, from the export's text: one " selector {...}" line
// per rule written, in record order, records that write nothing left out.
void PairExportedRules(const std::string& css, const std::vector<DecodedStyle>& styles,
                       std::vector<StylePreview>& previews) {
    size_t at = 0;
    for (size_t i = 0; i < styles.size() && at < css.size(); ++i) {
        const size_t end = css.find("\r\n", at);
        const std::string_view line(css.data() + at, (end == std::string::npos ? css.size() : end) - at);
        const size_t brace = line.find(" {");
        if (line.empty() || line[0] != ' ' || brace == std::string_view::npos) return;
        const std::optional<std::string> selector =
            rv12::diagnostics::ExportedSelector(styles[i].nameUnits);
        if (!selector || line.substr(1, brace - 1) != *selector) continue;
        previews[i].exported = AnsiToUtf8(line.substr(1));
        at = end == std::string::npos ? css.size() : end + 2;
    }
}

StyleKind KindOf(const DecodedStyle& style, bool firstNormal, std::string& reason) {
    const uint16_t type = style.fields.styleType;
    if (type != RV12_STYLE_PARAGRAPH && type != RV12_STYLE_CHARACTER) {
        reason = "style type " + std::to_string(type) + ": neither a paragraph nor a character style";
        return StyleKind::Skipped;
    }
    if (style.nameUnits.empty()) {
        reason = "its name is empty";
        return StyleKind::Skipped;
    }
    if (firstNormal) {
        reason = "the first style named [NORMAL] stands for the document's default";
        return StyleKind::Skipped;
    }
    return type == RV12_STYLE_PARAGRAPH ? StyleKind::Paragraph : StyleKind::Character;
}

// The line of a rule's selector: its piece's, or its "{"'s when the pieces
// are not known; 0 when the rule's place is not known.
size_t SelectorLine(const SourceBlock* block, size_t index, const LineIndex& lines) {
    if (!block) return 0;
    return lines.LineOf(index < block->selectors.size() ? block->selectors[index].offset : block->brace);
}

std::string SelectorText(std::string_view text, const SourceBlock* block, size_t index,
                         const std::string& parsed) {
    if (block && index < block->selectors.size())
        return AnsiToUtf8(rv12::diagnostics::WrittenText(text, block->selectors[index]));
    return AnsiToUtf8(parsed);
}

// The declarations that win for a name: the last of each property over all
// its rules, in the order of the text.
std::vector<AuthorDeclaration> WinningDeclarations(const std::vector<size_t>& rules,
                                                   const SheetRules& parsed, const LineIndex& lines) {
    std::vector<const SourceDeclaration*> order;
    std::unordered_map<std::string, size_t> slot;  // property: its place in order
    for (size_t rule : rules) {
        if (rule >= parsed.blocks.size()) continue;
        for (const SourceDeclaration& d : parsed.blocks[rule]->declarations) {
            // Property names ignore letter case; custom ones ("--x") keep it.
            std::string property = d.name;
            if (property.compare(0, 2, "--") != 0)
                for (char& c : property)
                    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            const auto [it, isNew] = slot.emplace(property, order.size());
            if (isNew)
                order.push_back(&d);
            else
                order[it->second] = &d;
        }
    }
    std::sort(order.begin(), order.end(), [](const SourceDeclaration* a, const SourceDeclaration* b) {
        return a->offset < b->offset;
    });
    std::vector<AuthorDeclaration> winners;
    winners.reserve(order.size());
    for (const SourceDeclaration* d : order) {
        AuthorDeclaration w;
        w.line = lines.LineOf(d->offset);
        w.text = AnsiToUtf8(d->name + ": " + d->value);
        AuthorCss css = RemakeDeclaration(d->name, d->value);
        w.css = std::move(css.css);
        w.refusal = std::move(css.refusal);
        winners.push_back(std::move(w));
    }
    return winners;
}

// Findings to the styles of the rule they stand in. A finding that names its
// style, or that stands at a selector, concerns that style alone; one outside
// every rule is general.
void PlaceFindings(PreviewModel& model, const SheetRules& parsed,
                   const std::vector<std::vector<size_t>>& ruleStyles,
                   const std::vector<std::vector<size_t>>& selectorStyle) {
    const std::vector<const SourceBlock*>& blocks = parsed.blocks;
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < model.styles.size(); ++i) byName.emplace(model.styles[i].name, i);
    for (const Finding& f : model.findings) {
        if (IsAboutOneStyle(f.kind)) {
            const auto style = byName.find(f.selector);
            if (style != byName.end()) {
                model.styles[style->second].findings.push_back(&f);
                continue;
            }
        }
        const auto next =
            std::upper_bound(blocks.begin(), blocks.end(), f.offset,
                             [](size_t at, const SourceBlock* b) { return at < b->start; });
        if (next == blocks.begin() || f.offset > (*(next - 1))->end) {
            model.general.push_back(&f);
            continue;
        }
        const size_t rule = size_t(next - blocks.begin()) - 1;
        const std::vector<SourceSelector>& selectors = blocks[rule]->selectors;
        std::vector<size_t> styles = ruleStyles[rule];
        for (size_t s = 0; s < selectors.size() && s < selectorStyle[rule].size(); ++s)
            if (selectors[s].offset == f.offset && selectorStyle[rule][s] != SIZE_MAX)
                styles = {selectorStyle[rule][s]};
        if (styles.empty()) model.general.push_back(&f);
        for (size_t style : styles) model.styles[style].findings.push_back(&f);
    }
}

}  // namespace

PreviewModel BuildPreview(const CssText& input, const std::string& file) {
    PreviewModel model;
    model.file = file;
    const std::string text = ImportedText(input);

    ImportedBlock block;
    const uint16_t imported = ImportCss(input.filterText, block);
    if (imported != 0) throw ToolError(FailureText(imported, Call::Import));
    const std::vector<DecodedStyle> styles = DecodeBlock(block.Data(), block.Size());

    std::string css;
    const uint16_t exported =
        ExportToMemory(DocumentFromBlock(block.Data(), block.Size()).document, css);
    if (exported != 0) model.exportFailure = FailureText(exported, Call::Export);

    model.findings = Explain(input);
    SheetRules parsed;
    rv12::diagnostics::ReadRules(text, parsed);
    const size_t rules = parsed.selectors.size();
    model.rules = rules;
    const LineIndex lines(text);

    std::unordered_map<std::u16string, size_t> byName;
    std::vector<DecodedStyle> stored(styles);
    const std::u16string normal = u"[NORMAL]";
    bool normalSeen = false;
    model.styles.resize(styles.size());
    for (size_t i = 0; i < styles.size(); ++i) {
        StylePreview& p = model.styles[i];
        p.position = i + 1;
        p.name = styles[i].definition.name;
        const bool firstNormal = !normalSeen && styles[i].nameUnits == normal;
        normalSeen = normalSeen || styles[i].nameUnits == normal;
        p.kind = KindOf(styles[i], firstNormal, p.skipReason);
        p.host = SampleOfRecord(styles[i]);
        stored[i].fields = StoredByHost(styles[i].fields);
        byName.emplace(styles[i].nameUnits, i);
    }
    std::vector<StyleLines> described = DescribeStyles(stored);
    for (size_t i = 0; i < styles.size(); ++i) model.styles[i].stored = std::move(described[i]);

    // Which style each selector names; which rules feed each style.
    std::vector<std::vector<size_t>> styleRules(styles.size());
    std::vector<std::vector<size_t>> ruleStyles(rules);
    std::vector<std::vector<size_t>> selectorStyle(rules);
    for (size_t r = 0; r < rules; ++r) {
        const SourceBlock* source = parsed.blocks.empty() ? nullptr : parsed.blocks[r];
        const std::vector<std::string>& selectors = parsed.selectors[r];
        for (size_t s = 0; s < selectors.size(); ++s) {
            const std::string& name = selectors[s];
            const SourceLine where{SelectorLine(source, s, lines), SelectorText(text, source, s, name)};
            const auto found = byName.find(rv12::diagnostics::AnsiToUtf16(name));
            if (found == byName.end()) {
                selectorStyle[r].push_back(SIZE_MAX);
                const bool uncarried =
                    name.find_first_of(RV12_NAME_CHARACTERS_REFUSED) != std::string::npos;
                model.unmade.push_back(
                    {where, uncarried ? "its name holds one of #{}/@\\, which a style name cannot carry"
                                      : "no style is made of its name"});
                continue;
            }
            const size_t style = found->second;
            selectorStyle[r].push_back(style);
            model.styles[style].selectors.push_back(where);
            if (styleRules[style].empty() || styleRules[style].back() != r)
                styleRules[style].push_back(r);
            if (std::find(ruleStyles[r].begin(), ruleStyles[r].end(), style) == ruleStyles[r].end())
                ruleStyles[r].push_back(style);
        }
    }
    for (size_t i = 0; i < styles.size(); ++i)
        model.styles[i].author = WinningDeclarations(styleRules[i], parsed, lines);
    if (!parsed.blocks.empty())
        PlaceFindings(model, parsed, ruleStyles, selectorStyle);
    else
        for (const Finding& f : model.findings) model.general.push_back(&f);
    if (exported == 0) PairExportedRules(css, styles, model.styles);
    return model;
}

PreviewModel BuildPreview(const std::vector<uint8_t>& bytes, const std::string& file) {
    return BuildPreview(ReadCssText(bytes, std::nullopt), file);
}

std::string PreviewPage(const CssText& text, const std::string& file, size_t mostDrawn) {
    PreviewModel model = BuildPreview(text, file);
    model.mostDrawn = mostDrawn;
    return RenderPage(model);
}

std::string PreviewPage(const std::vector<uint8_t>& bytes, const std::string& file) {
    return RenderPage(BuildPreview(bytes, file));
}

}  // namespace rv12css

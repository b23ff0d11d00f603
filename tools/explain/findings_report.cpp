#include "findings_report.h"

#include "styles/json_text.h"

namespace rv12css {

Json FindingJson(const Finding& f) {
    Json json = Json::object();
    json["line"] = f.line;
    json["column"] = f.column;
    json["offset"] = f.offset;
    json["kind"] = KindName(f.kind);
    if (!f.property.empty()) json["property"] = f.property;
    if (!f.value.empty()) json["value"] = f.value;
    if (!f.selector.empty()) json["selector"] = f.selector;
    json["message"] = f.message;
    return json;
}

void WriteFindingsText(const std::vector<Finding>& findings, const std::string& file,
                       const CssText& text, OutputFile& out) {
    const std::string note = GuessNote(text);
    if (!note.empty()) out.Write(file + ": read as " + note + "\n");
    // What one declaration gives several styles alike is one line naming them.
    const auto same = [](const Finding& a, const Finding& b) {
        return IsPerStyle(a.kind) && a.kind == b.kind && a.offset == b.offset &&
               a.property == b.property && a.value == b.value && a.message == b.message;
    };
    std::string line;
    for (size_t i = 0; i < findings.size();) {
        const Finding& f = findings[i];
        line = file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message;
        size_t end = i + 1;
        while (end < findings.size() && same(f, findings[end])) ++end;
        if (IsPerStyle(f.kind)) {
            line += end - i == 1 ? " (style " : " (styles ";
            for (size_t k = i; k < end; ++k)
                line += (k > i ? ", \"" : "\"") + findings[k].selector + "\"";
            line += ")";
        }
        line += std::string(" [") + KindName(f.kind) + "]\n";
        out.Write(line);
        i = end;
    }
    FindingCounts counts;
    Count(findings, counts);
    out.Write(file + ": " + SummaryText(counts) + "\n");
}

void WriteFindingsJson(const std::vector<Finding>& findings, const std::string& file,
                       const CssText& text, size_t indent, OutputFile& out) {
    const std::string inner(indent + 2, ' '), item(indent + 4, ' ');
    std::string piece = "{\n" + inner + "\"file\": ";
    AppendJson(Json(file), indent + 2, piece);
    piece += ",\n" + inner + "\"encoding\": \"" + EncodingName(text.encoding) + "\",\n" + inner +
             "\"encodingGuessed\": " + (text.source == EncodingSource::Guessed ? "true" : "false") +
             ",\n" + inner + "\"findings\": [";
    out.Write(piece);
    for (size_t i = 0; i < findings.size(); ++i) {
        piece = (i ? ",\n" : "\n") + item;
        AppendJson(FindingJson(findings[i]), indent + 4, piece);
        out.Write(piece);
    }
    FindingCounts counts;
    Count(findings, counts);
    Json summary = Json::object();
    for (const auto& [kind, count] : counts) summary[kind] = count;
    piece = (findings.empty() ? "]" : "\n" + inner + "]") + ",\n" + inner + "\"summary\": ";
    AppendJson(summary, indent + 2, piece);
    piece += "\n" + std::string(indent, ' ') + "}";
    out.Write(piece);
}

}  // namespace rv12css

#include "findings_report.h"

#include "styles/json_text.h"

namespace rv12css {
namespace {

// What one declaration gives several styles alike is one line naming them.
bool SameLine(const Finding& a, const Finding& b) {
    return IsPerStyle(a.kind) && a.kind == b.kind && a.offset == b.offset && a.property == b.property &&
           a.value == b.value && a.message == b.message;
}

}  // namespace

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

FindingsWriter::FindingsWriter(const std::string& file, const CssText& text, bool json, size_t indent,
                               OutputFile& out, std::string lead)
    : file_(file), text_(text), json_(json), indent_(indent), out_(out), lead_(std::move(lead)) {}

void FindingsWriter::Start() {
    if (started_) return;
    started_ = true;
    std::string piece = std::move(lead_);
    if (json_) {
        const std::string inner(indent_ + 2, ' ');
        piece += "{\n" + inner + "\"file\": ";
        AppendJson(Json(file_), indent_ + 2, piece);
        piece += ",\n" + inner + "\"encoding\": \"" + EncodingName(text_.encoding) + "\",\n" + inner +
                 "\"encodingGuessed\": " + (text_.source == EncodingSource::Guessed ? "true" : "false") +
                 ",\n" + inner + "\"findings\": [";
    } else {
        const std::string note = GuessNote(text_);
        if (!note.empty()) piece += file_ + ": read as " + note + "\n";
    }
    out_.Write(piece);
}

void FindingsWriter::Put(Finding&& finding) {
    Start();
    ++counts_[KindName(finding.kind)];
    if (json_) {
        std::string piece = (written_++ ? ",\n" : "\n") + std::string(indent_ + 4, ' ');
        AppendJson(FindingJson(finding), indent_ + 4, piece);
        out_.Write(piece);
        return;
    }
    if (!group_.empty() && !SameLine(group_.front(), finding)) WriteGroup();
    group_.push_back(std::move(finding));
}

void FindingsWriter::WriteGroup() {
    const Finding& f = group_.front();
    std::string line =
        file_ + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.message;
    if (IsPerStyle(f.kind)) {
        line += group_.size() == 1 ? " (style " : " (styles ";
        for (size_t k = 0; k < group_.size(); ++k)
            line += (k > 0 ? ", \"" : "\"") + group_[k].selector + "\"";
        line += ")";
    }
    line += std::string(" [") + KindName(f.kind) + "]\n";
    out_.Write(line);
    group_.clear();
}

void FindingsWriter::Finish() {
    Start();
    if (!json_) {
        if (!group_.empty()) WriteGroup();
        out_.Write(file_ + ": " + SummaryText(counts_) + "\n");
        return;
    }
    const std::string inner(indent_ + 2, ' ');
    Json summary = Json::object();
    for (const auto& [kind, count] : counts_) summary[kind] = count;
    std::string piece = (written_ == 0 ? "]" : "\n" + inner + "]") + ",\n" + inner + "\"summary\": ";
    AppendJson(summary, indent_ + 2, piece);
    piece += "\n" + std::string(indent_, ' ') + "}";
    out_.Write(piece);
}

}  // namespace rv12css

#include "json_text.h"

namespace rv12css {
namespace {

constexpr size_t kLineWidth = 100;

// A file name need not be UTF-8: what is not is shown as U+FFFD rather
// than failing the whole output.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool IsFlat(const Json& json) {
    for (const Json& item : json)
        if (item.is_structured()) return false;
    return true;
}

// The one-line form of a flat list or object: ["a", "b"], {"left": "1pt"}.
std::string OneLine(const Json& json) {
    std::string text = json.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first) text += ", ";
        first = false;
        if (json.is_object()) text += Dump(Json(it.key())) + ": ";
        text += Dump(*it);
    }
    return text + (json.is_array() ? "]" : "}");
}

void Write(const Json& json, size_t indent, size_t used, std::string& out) {
    if (!json.is_structured()) {
        out += Dump(json);
        return;
    }
    if (json.empty() || IsFlat(json)) {
        const std::string line = OneLine(json);
        if (json.empty() || used + line.size() <= kLineWidth) {
            out += line;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += json.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        size_t lead = inner.size();
        if (json.is_object()) {
            const std::string key = Dump(Json(it.key())) + ": ";
            out += key;
            lead += key.size();
        }
        Write(*it, indent + 2, lead, out);
    }
    out += "\n" + std::string(indent, ' ') + (json.is_array() ? "]" : "}");
}

}  // namespace

std::string JsonText(const Json& json) {
    std::string out;
    Write(json, 0, 0, out);
    return out + "\n";
}

void AppendJson(const Json& json, size_t indent, std::string& out) { Write(json, indent, indent, out); }

}  // namespace rv12css

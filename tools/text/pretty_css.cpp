#include "pretty_css.h"

namespace rv12css {
namespace {

// " name {a: b;c: 'd';}" as the export writes a rule.
bool AppendRule(std::string_view line, std::string& out) {
    const size_t open = line.find(" {");
    if (line.size() < 4 || line[0] != ' ' || open == std::string_view::npos || line.back() != '}')
        return false;
    out.append(line.substr(1, open - 1));
    out += " {\n";
    const std::string_view body = line.substr(open + 2, line.size() - open - 3);
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\'') quoted = !quoted;
        if (body[i] != ';' || quoted) continue;
        out += "  ";
        out.append(body.substr(start, i + 1 - start));
        out += '\n';
        start = i + 1;
    }
    if (start < body.size()) {
        out += "  ";
        out.append(body.substr(start));
        out += '\n';
    }
    out += "}\n";
    return true;
}

}  // namespace

std::string PrettyCss(std::string_view css) {
    std::string out;
    out.reserve(css.size() + css.size() / 4);
    size_t start = 0;
    bool first = true;
    while (start < css.size()) {
        size_t end = css.find('\n', start);
        const size_t next = end == std::string_view::npos ? css.size() : end + 1;
        if (end == std::string_view::npos) end = css.size();
        std::string_view line = css.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!first) out += '\n';
        first = false;
        if (!AppendRule(line, out)) {
            out.append(line);
            out += '\n';
        }
        start = next;
    }
    return out;
}

}  // namespace rv12css

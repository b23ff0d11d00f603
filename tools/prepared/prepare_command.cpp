#include "prepare_command.h"

#include <string_view>

#include "calls/tool_error.h"
#include "document_builder.h"
#include "styles/json_text.h"
#include "text/html_text.h"

namespace rv12css {
namespace {

using rv12::prepare::RewriteKind;

constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

bool StartsWithUtf8Mark(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == kUtf8Mark[0] && bytes[1] == kUtf8Mark[1] &&
           bytes[2] == kUtf8Mark[2];
}

// The text prepare works on: ASCII-compatible bytes (ANSI or UTF-8), and
// what stands before them (a byte-order mark) in the file.
struct WorkingText {
    std::string text;
    std::vector<uint8_t> mark;
};

WorkingText Working(const std::vector<uint8_t>& bytes, const CssText& css) {
    WorkingText w;
    switch (css.encoding) {
        case Encoding::Ansi: w.text.assign(bytes.begin(), bytes.end()); break;
        case Encoding::Utf8: {
            const size_t skip = StartsWithUtf8Mark(bytes) ? 3 : 0;
            w.mark.assign(bytes.begin(), bytes.begin() + skip);
            w.text.assign(bytes.begin() + skip, bytes.end());
            break;
        }
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: {
            // The filter's text: a byte-order mark, then the units, little-endian
            // after 0xFF 0xFE; zero units at its end.
            const std::vector<uint8_t>& f = css.filterText;
            const bool little = f.size() >= 2 && f[0] == 0xFF;
            std::u16string units;
            for (size_t i = 2; i + 1 < f.size(); i += 2) {
                const char16_t unit =
                    little ? char16_t(f[i] | (f[i + 1] << 8)) : char16_t((f[i] << 8) | f[i + 1]);
                units += unit;
            }
            while (!units.empty() && units.back() == 0) units.pop_back();
            w.text = rv12::support::Utf16ToUtf8(units);
            break;
        }
    }
    return w;
}

std::vector<uint8_t> Encoded(const std::string& text, const WorkingText& w, Encoding encoding) {
    std::vector<uint8_t> bytes(w.mark);
    if (encoding == Encoding::Ansi || encoding == Encoding::Utf8) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    }
    const bool little = encoding == Encoding::Utf16Le;
    bytes = little ? std::vector<uint8_t>{0xFF, 0xFE} : std::vector<uint8_t>{0xFE, 0xFF};
    for (char16_t unit : rv12::support::Utf8ToUtf16(text)) {
        const uint8_t low = uint8_t(unit & 0xFF), high = uint8_t(unit >> 8);
        bytes.push_back(little ? low : high);
        bytes.push_back(little ? high : low);
    }
    return bytes;
}

std::string Readable(const std::string& text, bool ansi) { return ansi ? AnsiToUtf8(text) : text; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Message(const rv12::prepare::Rewrite& r) {
    std::string message;
    if (r.kind == RewriteKind::LeftAsWritten) {
        message = "left as written: " + Quoted(r.before);
    } else if (r.property.empty()) {
        message = Quoted(r.before);
    } else if (r.after.empty()) {
        message = "removed " + Quoted(r.before);
    } else {
        message = "rewritten " + Quoted(r.before) + " to " + Quoted(r.after);
    }
    if (!r.reason.empty())
        message += r.property.empty() && r.kind == RewriteKind::Rewritten ? ": " + r.reason
                                                                          : " (" + r.reason + ")";
    return message;
}

}  // namespace

std::string RewriteMessage(const rv12::prepare::Rewrite& rewrite) { return Message(rewrite); }

const char* RewriteKindName(RewriteKind kind) {
    return kind == RewriteKind::Rewritten ? "rewritten" : "left-as-written";
}

PreparedCss PrepareCss(const std::vector<uint8_t>& bytes, const CssText& text,
                       const rv12::prepare::PrepareOptions& options) {
    const WorkingText w = Working(bytes, text);
    rv12::prepare::PreparedSheet sheet = rv12::prepare::PrepareSheet(w.text, options);
    PreparedCss out;
    out.bytes = Encoded(sheet.text, w, text.encoding);
    // Read as the input was: the encoding it was found in is now given.
    out.text = ReadCssText(out.bytes, text.encoding);
    out.text.source = text.source;
    const bool ansi = text.encoding == Encoding::Ansi;
    size_t line = 1, column = 1, at = 0;
    for (rv12::prepare::Rewrite& r : sheet.rewrites) {
        for (; at < r.offset && at < w.text.size(); ++at) {
            const unsigned char c = static_cast<unsigned char>(w.text[at]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if (ansi || (c & 0xC0) != 0x80) {
                ++column;
            }
        }
        PlacedRewrite placed;
        placed.line = line;
        placed.column = column;
        r.property = Readable(r.property, ansi);
        r.before = Readable(r.before, ansi);
        r.after = Readable(r.after, ansi);
        r.reason = Readable(r.reason, ansi);
        for (std::string& s : r.styles) s = Readable(s, ansi);
        placed.rewrite = std::move(r);
        out.rewrites.push_back(std::move(placed));
    }
    return out;
}

void WriteRewritesText(const std::vector<PlacedRewrite>& rewrites, const std::string& file,
                       OutputFile& out) {
    size_t done = 0, left = 0;
    for (const PlacedRewrite& p : rewrites) {
        const rv12::prepare::Rewrite& r = p.rewrite;
        (r.kind == RewriteKind::Rewritten ? done : left) += 1;
        out.Write(file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " +
                  Message(r) + " [" + RewriteKindName(r.kind) + "]\n");
    }
    out.Write(file + ": " + std::to_string(done) + " rewritten, " + std::to_string(left) +
              " left as written\n");
}

void WriteRewritesJson(const std::vector<PlacedRewrite>& rewrites, const std::string& file,
                       const CssText& text, OutputFile& out) {
    Json root = Json::object();
    root["file"] = file;
    root["encoding"] = EncodingName(text.encoding);
    Json list = Json::array();
    size_t done = 0, left = 0;
    for (const PlacedRewrite& p : rewrites) {
        const rv12::prepare::Rewrite& r = p.rewrite;
        (r.kind == RewriteKind::Rewritten ? done : left) += 1;
        Json item = Json::object();
        item["line"] = p.line;
        item["column"] = p.column;
        item["offset"] = r.offset;
        item["kind"] = RewriteKindName(r.kind);
        if (!r.property.empty()) item["property"] = r.property;
        item["before"] = r.before;
        item["after"] = r.after;
        item["reason"] = r.reason;
        item["styles"] = r.styles;
        item["message"] = Message(r);
        list.push_back(std::move(item));
    }
    root["rewrites"] = std::move(list);
    root["summary"] = Json{{"rewritten", done}, {"left-as-written", left}};
    out.Write(JsonText(root) + "\n");
}

}  // namespace rv12css

#include "prepare/custom_properties.h"

#include "base/ascii.h"
#include "prepare/value_tokens.h"

namespace rv12::prepare {
namespace {

// A sheet that nests its variables into something larger than this is
// hostile; it stays as written.
constexpr size_t kMaxResult = 64 * 1024;
constexpr size_t kMaxDepth = 32;
// Values that refer to others many times over (each to the next twice, and
// so on) would take forever even when they are empty.
constexpr size_t kMaxExpansions = 4096;

class Substituter {
public:
    Substituter(const CustomScopes& scopes, Substitution& out) : scopes_(scopes), out_(out) {}

    bool Run(std::string_view value, std::string& text) {
        if (!HoldsVar(value)) {
            text += value;
            if (text.size() > kMaxResult)
                return Fail("the values of its custom properties grow too large");
            return true;
        }
        const std::vector<Token> tokens = Tokenize(value);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (t.kind != TokenKind::Function || !EqualsIgnoringAsciiCase(t.number, "var")) {
                text += t.text;
            } else if (!Var(tokens, i, value, text)) {
                return false;
            } else {
                i = t.close;
            }
            if (text.size() > kMaxResult)
                return Fail("the values of its custom properties grow too large");
        }
        return true;
    }

private:
    bool Fail(std::string why) {
        out_.notes.push_back(std::move(why));
        return false;
    }

    bool Var(const std::vector<Token>& tokens, size_t index, std::string_view value, std::string& text) {
        const Token& fn = tokens[index];
        size_t at = index + 1;
        const size_t close = fn.close;
        while (at < close && tokens[at].kind == TokenKind::Space) ++at;
        if (at >= close || tokens[at].kind != TokenKind::Ident || tokens[at].text.substr(0, 2) != "--")
            return Fail("\"" + std::string(fn.text) + "\" names no custom property");
        const std::string_view name = tokens[at].text;
        ++at;
        while (at < close && tokens[at].kind == TokenKind::Space) ++at;
        std::string_view fallback;
        bool hasFallback = false;
        if (at < close && tokens[at].kind == TokenKind::Comma) {
            hasFallback = true;
            const size_t begin = size_t(tokens[at].text.data() + 1 - value.data());
            const size_t end =
                close < tokens.size() ? size_t(tokens[close].text.data() - value.data()) : value.size();
            fallback = value.substr(begin, end - begin);
        } else if (at != close) {
            return Fail("\"var(" + std::string(name) + "...)\" is not read");
        }
        if (close >= tokens.size()) return Fail("\"var(" + std::string(name) + "\" is not closed");
        for (std::string_view open : stack_)
            if (open == name)
                return Fail("the custom property " + std::string(name) + " refers to itself");
        if (stack_.size() >= kMaxDepth || ++expansions_ > kMaxExpansions)
            return Fail("its custom properties nest too deep");

        const char* source = nullptr;
        std::string_view found;
        std::string partSource;
        if (auto it = scopes_.rule.find(name); it != scopes_.rule.end()) {
            found = it->second;
            source = "from the rule";
        } else if (const ScopedValues* part = FindInParts(name)) {
            found = part->values->find(name)->second;
            partSource = "from the rule for " + std::string(part->selector);
            source = partSource.c_str();
        } else if (auto root = scopes_.root.find(name); root != scopes_.root.end()) {
            found = root->second;
            source = "from :root";
        } else if (auto agreed = scopes_.agreed.find(name); agreed != scopes_.agreed.end()) {
            found = agreed->second;
            source = "from the sheet's rules, which all give it this value";
        } else if (hasFallback) {
            found = fallback;
            source = "its fallback";
        } else {
            return Fail("the custom property " + std::string(name) + " is not declared");
        }
        if (stack_.empty())
            out_.notes.push_back("var(" + std::string(name) + ") " + (source[0] == 'i' ? "took " : "") +
                                 source);
        stack_.push_back(name);
        const bool done = Run(Trim(found), text);
        stack_.pop_back();
        return done;
    }

    const ScopedValues* FindInParts(std::string_view name) const {
        for (const ScopedValues& part : scopes_.parts)
            if (part.values->count(name)) return &part;
        return nullptr;
    }

    static std::string_view Trim(std::string_view v) {
        const auto space = [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        };
        while (!v.empty() && space(v.front())) v.remove_prefix(1);
        while (!v.empty() && space(v.back())) v.remove_suffix(1);
        return v;
    }

    const CustomScopes& scopes_;
    Substitution& out_;
    std::vector<std::string_view> stack_;
    size_t expansions_ = 0;
};

}  // namespace

bool HoldsVar(std::string_view value) {
    // At each "(": the three bytes before it.
    for (size_t open = value.find('('); open != std::string_view::npos; open = value.find('(', open + 1))
        if (open >= 3 && EqualsIgnoringAsciiCase(value.substr(open - 3, 3), "var")) return true;
    return false;
}

Substitution Substitute(std::string_view value, const CustomScopes& scopes) {
    Substitution out;
    Substituter substituter(scopes, out);
    out.complete = substituter.Run(value, out.text);
    if (!out.complete) out.text.assign(value);
    return out;
}

}  // namespace rv12::prepare

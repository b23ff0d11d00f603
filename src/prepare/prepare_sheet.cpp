#include "prepare/prepare_sheet.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"
#include "keywords/keywords.h"
#include "prepare/custom_properties.h"
#include "prepare/import_reading.h"
#include "prepare/lower_text.h"
#include "prepare/sheet_outline.h"
#include "prepare/value_rewriter.h"

namespace rv12::prepare {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    return v;
}

std::string Join(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& p : parts) {
        if (!text.empty()) text += between;
        text += p;
    }
    return text;
}

// Reports quote at most this much of an at-rule's prelude.
constexpr size_t kPreludeExcerpt = 80;

// What a declaration sets, for importance: properties that one shorthand
// covers share a family ("margin-top" and "margin", "line-height" and "font").
std::string Family(std::string_view name) {
    if (EqualsIgnoringAsciiCase(name, "line-height")) return "font";
    return Lower(name.substr(0, name.find('-')));
}

// "--name": a custom property.
bool IsCustomName(std::string_view name) { return name.size() > 2 && name[0] == '-' && name[1] == '-'; }

// The side a logical margin sets in left-to-right, horizontal text: the
// host knows only the physical sides. Empty for any other property.
std::string_view PhysicalMargin(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> kSides[] = {
        {"margin-inline-start", "margin-left"},
        {"margin-inline-end", "margin-right"},
        {"margin-block-start", "margin-top"},
        {"margin-block-end", "margin-bottom"},
    };
    for (const auto& [logical, physical] : kSides)
        if (EqualsIgnoringAsciiCase(name, logical)) return physical;
    return {};
}

// Whether the property a sets what b sets, itself or as its shorthand:
// "margin" covers "margin-top", "font" covers "line-height". Borders are
// BorderParts' to compare.
bool Covers(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '-') return true;
    return a == "font" && b == "line-height";
}

// A border property as the side and the part it sets, "*" for all of them
// ("border-top": top, *); false for the others ("border-radius").
bool BorderParts(const std::string& name, std::string& side, std::string& part) {
    static const std::string kSides[] = {"top", "right", "bottom", "left"};
    static const std::string kParts[] = {"width", "style", "color"};
    if (name.compare(0, 6, "border") != 0) return false;
    side = part = "*";
    std::string rest = name.substr(6);
    for (const std::string& s : kSides)
        if (rest.compare(0, s.size() + 1, "-" + s) == 0) {
            side = s;
            rest = rest.substr(s.size() + 1);
            break;
        }
    for (const std::string& p : kParts)
        if (rest == "-" + p) {
            part = p;
            rest.clear();
        }
    return rest.empty();
}

// Whether two declarations set something in common.
bool Overlap(std::string_view a, std::string_view b) {
    const std::string la = Lower(a), lb = Lower(b);
    std::string sideA, partA, sideB, partB;
    if (BorderParts(la, sideA, partA) && BorderParts(lb, sideB, partB))
        return (sideA == "*" || sideB == "*" || sideA == sideB) &&
               (partA == "*" || partB == "*" || partA == partB);
    return Covers(la, lb) || Covers(lb, la);
}

struct Edit {
    size_t begin, end;
    std::string text;
};

// The declarations of one rule as the import will see them after preparing.
struct Planned {
    const Declaration* declaration;
    std::string_view name;  // as written
    PropertyId id = 0;
    std::string text;                      // what replaces it; unused unless changed
    std::string_view written;              // the value in the text
    std::optional<std::string> rewritten;  // the value a single longhand ends with, when it changed
    std::string_view FinalValue() const { return rewritten ? std::string_view(*rewritten) : written; }
    bool changed = false, important = false, removed = false, moved = false;
    bool single = false;   // one longhand that is no shorthand
    bool logical = false;  // a logical margin, name its physical side
    std::vector<std::string> notes;
};

// The names the import gives a rule's selectors (see StyleNames), each
// handed to name in turn; the view lasts until the next call.
template <typename Name>
void ForEachStyleName(std::string_view selectors, Name name) {
    thread_local std::string piece;
    piece.clear();
    const auto finish = [&] {
        if (piece.empty()) return;
        if (piece != "*" && piece.find('.') == std::string::npos) {
            const size_t hash = piece.find('#');
            if (hash != std::string::npos) piece[hash] = '.';
        }
        name(std::string_view(piece));
        piece.clear();
    };
    size_t at = 0;
    while (at < selectors.size()) {
        // The bytes up to the next blank, control byte, comment or comma at once.
        size_t run = at;
        while (run < selectors.size()) {
            const unsigned char c = static_cast<unsigned char>(selectors[run]);
            if (c <= 0x20 || c == 0x7f || c == ',' ||
                (c == '/' && run + 1 < selectors.size() && selectors[run + 1] == '*'))
                break;
            ++run;
        }
        piece.append(selectors, at, run - at);
        if (run >= selectors.size()) break;
        if (selectors[run] == ',') {
            finish();
            at = run + 1;
        } else if (selectors[run] == '/') {
            const size_t end = selectors.find("*/", run + 2);
            at = end == std::string_view::npos ? selectors.size() : end + 2;
        } else {
            at = run + 1;
        }
    }
    finish();
}

// Each piece of a selector list between commas (any comma: nesting is not
// looked at), its blanks cut, as a view of the list, handed to take until
// take answers true; true when it did.
template <typename Take>
bool ForEachCommaPiece(std::string_view list, Take take) {
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t comma = list.find(',', begin);
        if (comma == std::string_view::npos) comma = list.size();
        if (take(Trim(list.substr(begin, comma - begin)))) return true;
        begin = comma + 1;
    }
    return false;
}

// Each selector of a rule as written, its blanks cut and those inside it
// made one space, handed to take in turn; the view lasts until the next call.
template <typename Take>
void ForEachSelector(std::string_view selectors, Take take) {
    thread_local std::string selector;
    int depth = 0;
    selector.clear();
    const auto finish = [&] {
        while (!selector.empty() && selector.back() == ' ') selector.pop_back();
        if (!selector.empty()) take(std::string_view(selector));
        selector.clear();
    };
    for (char c : selectors) {
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            finish();
        } else if (IsSpace(c)) {
            if (!selector.empty() && selector.back() != ' ') selector += ' ';
        } else {
            selector += c;
        }
    }
    finish();
}

// A 64-bit hash (FNV-1a) of each name the import gives a rule's selectors
// (see StyleNames), without making the names: the hash of the bytes as they
// stand and of the bytes with the first "#" read as "." are made in one pass,
// and the name's form picks one.
template <typename Hash>
void ForEachNameHash(std::string_view selectors, Hash take) {
    constexpr uint64_t kBasis = 14695981039346656037ull, kPrime = 1099511628211ull;
    uint64_t plain = kBasis, dotted = kBasis;
    bool empty = true, dot = false, hash = false, star = false;
    size_t length = 0;
    const auto finish = [&] {
        if (!empty) take(dot || !hash || (star && length == 1) ? plain : dotted);
        plain = dotted = kBasis;
        empty = true;
        dot = hash = star = false;
        length = 0;
    };
    for (size_t i = 0; i < selectors.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(selectors[i]);
        if (c == '/' && i + 1 < selectors.size() && selectors[i + 1] == '*') {
            const size_t end = selectors.find("*/", i + 2);
            i = end == std::string_view::npos ? selectors.size() : end + 1;
            continue;
        }
        if (c == ',') {
            finish();
            continue;
        }
        if (c <= 0x20 || c == 0x7f) continue;
        empty = false;
        ++length;
        star = star || c == '*';
        dot = dot || c == '.';
        // The two hashes part at the first "#": till then only one is made.
        if (hash) {
            dotted = (dotted ^ c) * kPrime;
        } else if (c == '#') {
            dotted = (plain ^ '.') * kPrime;
            hash = true;
        }
        plain = (plain ^ c) * kPrime;
    }
    finish();
}

class Preparer {
public:
    Preparer(std::string_view text, const PrepareOptions& options) : text_(text), options_(options) {
        basis_.rootFontSize = options.rootFontSize;
        basis_.fontSize = options.rootFontSize;
        basis_.viewportWidth = options.viewportWidth;
        basis_.viewportHeight = options.viewportHeight;
    }

    PreparedSheet Run() {
        const std::vector<Statement> statements = OutlineSheet(text_);
        // The names that rules which apply make count only where a block
        // that does not apply holds rules.
        if (KeepsOwn(statements)) {
            CollectNames(statements, true);
            std::sort(applyingNames_.begin(), applyingNames_.end());
            applyingNames_.erase(std::unique(applyingNames_.begin(), applyingNames_.end()),
                                 applyingNames_.end());
        }
        Collect(statements, true);
        Walk(statements, true);
        PreparedSheet sheet;
        // At one place, what is inserted there comes before what is removed from there.
        const auto byBegin = [](const Edit& a, const Edit& b) {
            return a.begin < b.begin || (a.begin == b.begin && a.begin == a.end && b.begin != b.end);
        };
        if (!std::is_sorted(edits_.begin(), edits_.end(), byBegin))
            std::stable_sort(edits_.begin(), edits_.end(), byBegin);
        size_t at = 0;
        sheet.text.reserve(text_.size() + text_.size() / 8);
        for (const Edit& e : edits_) {
            if (e.begin < at) continue;  // never two edits of one piece
            sheet.text.append(text_.substr(at, e.begin - at));
            sheet.text += e.text;
            at = e.end;
        }
        sheet.text.append(text_.substr(at));
        const auto byOffset = [](const Rewrite& a, const Rewrite& b) { return a.offset < b.offset; };
        if (std::is_sorted(rewrites_.begin(), rewrites_.end(), byOffset)) {
            sheet.rewrites = std::move(rewrites_);
        } else {
            // Sorted by their places, each moved once.
            std::vector<size_t> order(rewrites_.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return byOffset(rewrites_[a], rewrites_[b]); });
            sheet.rewrites.reserve(order.size());
            for (size_t i : order) sheet.rewrites.push_back(std::move(rewrites_[i]));
        }
        return sheet;
    }

private:
    // ---- at-rules ----------------------------------------------------------
    // Unwrap: the rules apply. KeepOwn: they do not apply here, but the
    // host keeps styles by name, whatever the medium: the rules for styles
    // that no rule which applies makes are prepared, the others left as
    // written, as the import read them before. Remove: no rule of the block
    // has a place in the host.
    enum class Fate { Unwrap, KeepOwn, Remove };

    struct Judged {
        Fate fate = Fate::Remove;
        std::string why;
    };

    // Each at-rule is judged once: the walks over the outline ask again.
    const Judged& FateOf(const Statement& s) {
        const auto [it, added] = fates_.try_emplace(&s);
        if (added) it->second.fate = Judge(s, it->second.why);
        return it->second;
    }

    Fate Judge(const Statement& s, std::string& why) const {
        const std::string name = Lower(s.name.In(text_));
        const std::string_view condition = Trim(text_.substr(s.name.end, s.prelude.end - s.name.end));
        if (name == "media" && s.hasBlock) {
            if (MediaApplies(condition, options_.medium, basis_)) {
                why = std::string("its rules apply to ") +
                      (options_.medium == Medium::Print ? "print" : "the screen") + ": unwrapped";
                return Fate::Unwrap;
            }
            why = std::string("its rules do not apply to ") +
                  (options_.medium == Medium::Print ? "print" : "the screen") +
                  " at the view prepared for: unwrapped; its rules for styles that rules which apply "
                  "make are left as written";
            return Fate::KeepOwn;
        }
        if (name == "supports" && s.hasBlock) {
            if (Lower(condition.substr(0, 3)) == "not" && condition.size() > 3 &&
                (IsSpace(condition[3]) || condition[3] == '(')) {
                why =
                    "a negated condition: unwrapped; its rules for styles that rules which apply make "
                    "are left as written";
                return Fate::KeepOwn;
            }
            why = "its rules taken as supported: unwrapped";
            return Fate::Unwrap;
        }
        if (name == "layer" && s.hasBlock) {
            why = "the host has no layers: its rules unwrapped";
            return Fate::Unwrap;
        }
        why = "@" + name + " has no place in the host: removed";
        return Fate::Remove;
    }

    // The names of the styles that rules which apply make, and the custom
    // properties of the rules that stay.
    void CollectNames(const std::vector<Statement>& list, bool applying) {
        for (const Statement& s : list) {
            if (s.kind == Statement::Kind::AtRule) {
                const Fate fate = FateOf(s).fate;
                if (fate != Fate::Remove) CollectNames(s.children, applying && fate == Fate::Unwrap);
            } else if (applying) {
                ForEachNameHash(s.prelude.In(text_), [&](uint64_t h) { applyingNames_.push_back(h); });
            }
        }
    }

    void Collect(const std::vector<Statement>& list, bool applying) {
        for (const Statement& s : list) {
            if (s.kind == Statement::Kind::AtRule) {
                const Fate fate = FateOf(s).fate;
                if (fate != Fate::Remove) Collect(s.children, applying && fate == Fate::Unwrap);
                continue;
            }
            if (!applying && !Stays(s)) continue;
            // Whether the rule is a root's is asked at its first custom property.
            int root = -1;
            std::vector<CustomValues*> scopes;
            for (const Declaration& d : s.declarations) {
                const std::string_view name = d.name.In(text_);
                if (!IsCustomName(name)) continue;
                if (root < 0) root = applying && IsRootRule(s);
                const std::string_view value = Trim(d.value.In(text_));
                if (root) root_[name] = value;
                if (scopes.empty()) {
                    // Only one compound is ever looked up (see PartsOf): the
                    // selectors of one, as views of the text.
                    ForEachCommaPiece(s.prelude.In(text_), [&](std::string_view piece) {
                        if (!piece.empty() &&
                            piece.find_first_of(" \t\r\n\f>+~") == std::string_view::npos)
                            scopes.push_back(&scoped_[piece]);
                        return false;
                    });
                }
                for (CustomValues* scope : scopes) (*scope)[name] = value;
                if (disagreed_.count(name)) continue;
                const auto [it, added] = agreed_.emplace(name, value);
                if (!added && it->second != value) {
                    agreed_.erase(it);
                    disagreed_.insert(name);
                }
            }
        }
    }

    bool IsRootRule(const Statement& s) const {
        return ForEachCommaPiece(s.prelude.In(text_), [](std::string_view piece) {
            return EqualsIgnoringAsciiCase(piece, ":root") || EqualsIgnoringAsciiCase(piece, "html");
        });
    }

    // The names of the styles the rules in the list make, each once, in
    // the order of their first rule.
    void NamesInside(const std::vector<Statement>& list, std::vector<std::string>& names) const {
        std::vector<std::string> all;
        AllNamesInside(list, all);
        std::vector<bool> first(all.size());
        {
            std::unordered_set<std::string_view> seen;
            for (size_t i = 0; i < all.size(); ++i) first[i] = seen.insert(all[i]).second;
        }
        for (size_t i = 0; i < all.size(); ++i)
            if (first[i]) names.push_back(std::move(all[i]));
    }

    void AllNamesInside(const std::vector<Statement>& list, std::vector<std::string>& names) const {
        for (const Statement& s : list) {
            if (s.kind == Statement::Kind::AtRule) {
                AllNamesInside(s.children, names);
                continue;
            }
            ForEachStyleName(s.prelude.In(text_), [&](std::string_view n) { names.emplace_back(n); });
        }
    }

    bool KeepsOwn(const std::vector<Statement>& list) {
        for (const Statement& s : list) {
            if (s.kind != Statement::Kind::AtRule) continue;
            const Fate fate = FateOf(s).fate;
            if (fate == Fate::KeepOwn || (fate == Fate::Unwrap && KeepsOwn(s.children))) return true;
        }
        return false;
    }

    // A rule of a block that does not apply stays when it makes a style that
    // no rule which applies makes.
    bool Stays(const Statement& rule) const {
        bool own = false;
        ForEachNameHash(rule.prelude.In(text_), [&](uint64_t h) {
            own = own || !std::binary_search(applyingNames_.begin(), applyingNames_.end(), h);
        });
        return own;
    }

    void Walk(const std::vector<Statement>& list, bool applying) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Statement& s = list[i];
            if (s.kind == Statement::Kind::Rule) {
                if (applying || Stays(s)) {
                    if (s.hasBlock) PrepareRule(s);
                } else if (i == 0) {
                    // The import read the first rule of the block as the
                    // at-rule's own: never for its style, and it stays so.
                    edits_.push_back({s.whole.begin, s.whole.end, ""});
                }
                // Any other rule for a style that rules which apply make is
                // left as the import read it before.
                continue;
            }
            const Judged& judged = FateOf(s);
            const Fate fate = judged.fate;
            Rewrite r;
            r.offset = s.whole.begin;
            std::string_view prelude = s.prelude.In(text_);
            r.before = std::string(prelude.substr(0, kPreludeExcerpt)) +
                       (prelude.size() > kPreludeExcerpt ? "..." : "");
            r.reason = judged.why;
            NamesInside(s.children, r.styles);
            // The import reads an at-rule's block as a rule named after it, and
            // the "}" that closes it into the next rule's first name.
            if (s.hasBlock)
                for (std::string& n : StyleNames(prelude)) r.styles.push_back(std::move(n));
            if (s.hasBlock && i + 1 < list.size() && list[i + 1].kind == Statement::Kind::Rule) {
                const std::vector<std::string> next = StyleNames(list[i + 1].prelude.In(text_));
                if (!next.empty()) r.styles.push_back("}" + next[0]);
            }
            rewrites_.push_back(std::move(r));
            if (fate == Fate::Remove) {
                edits_.push_back({s.whole.begin, s.whole.end, ""});
                continue;
            }
            edits_.push_back({s.whole.begin, s.body.begin, ""});
            Walk(s.children, applying && fate == Fate::Unwrap);
            // After the edits inside: the edits stay in text order.
            edits_.push_back({s.body.end, s.whole.end, ""});
        }
    }

    // ---- rules -------------------------------------------------------------
    // The import's names for the rule's selectors, made when first needed.
    class RuleNames {
    public:
        RuleNames(std::string_view selectors) : selectors_(selectors) {}
        const std::vector<std::string>& Get() {
            if (!made_) {
                names_ = StyleNames(selectors_);
                made_ = true;
            }
            return names_;
        }

    private:
        std::string_view selectors_;
        std::vector<std::string> names_;
        bool made_ = false;
    };

    // The rules for the parts of a rule's first selector, nearest first: the
    // element's own compound without its pseudo-classes, then the compounds
    // before it, each with and without them.
    void PartsOf(std::string_view selectors, std::vector<ScopedValues>& parts) const {
        parts.clear();
        if (scoped_.empty()) return;
        std::string first;  // a copy: the view lasts only for the call
        ForEachSelector(selectors, [&](std::string_view s) {
            if (first.empty()) first.assign(s);
        });
        std::vector<std::string_view> compounds;
        size_t begin = 0;
        for (size_t i = 0; i <= first.size(); ++i) {
            const bool cut = i == first.size() || first[i] == ' ' || first[i] == '>' ||
                             first[i] == '+' || first[i] == '~';
            if (!cut) continue;
            if (i > begin) compounds.push_back(std::string_view(first).substr(begin, i - begin));
            begin = i + 1;
        }
        const auto add = [&](std::string_view key) {
            const auto found = scoped_.find(key);
            if (found == scoped_.end()) return;
            for (const ScopedValues& p : parts)
                if (p.values == &found->second) return;
            parts.push_back({found->first, &found->second});
        };
        for (size_t k = compounds.size(); k-- > 0;) {
            const std::string_view compound = compounds[k];
            const size_t colon = compound.find(':');
            if (colon != std::string_view::npos && colon > 0) add(compound.substr(0, colon));
            if (k + 1 < compounds.size() || colon == std::string_view::npos) add(compound);
        }
    }

    void PrepareRule(const Statement& rule) {
        RuleNames names(rule.prelude.In(text_));
        partsOf_ = rule.prelude.In(text_);
        partsMade_ = false;
        CustomValues local;
        RuleBasis basis;
        basis.lengths = basis_;
        plans_.clear();
        plans_.reserve(rule.declarations.size());
        bool important = false;
        for (const Declaration& d : rule.declarations) {
            Planned p;
            p.declaration = &d;
            const std::string_view name = d.name.In(text_);
            p.important = d.important.Size() > 0;
            important = important || p.important;
            p.written = d.value.In(text_);
            if (IsCustomName(name)) {
                local[name] = p.written;
            } else {
                p.name = name;
                p.id = LookupPropertyId(name);
                if (p.id == 0 && !PhysicalMargin(name).empty()) {
                    p.name = PhysicalMargin(name);
                    p.id = LookupPropertyId(p.name);
                    p.logical = true;
                }
            }
            plans_.push_back(std::move(p));
        }
        // What the rule's em and currentColor mean: its own font size and color.
        for (Planned& p : plans_) {
            if (p.id != prop::FontSize && p.id != prop::Color) continue;
            std::string value(p.written);
            if (HoldsVar(value)) {
                Substitution sub = Substitute(value, {local, Parts(), root_, agreed_});
                if (sub.complete) value = sub.text;
            }
            if (p.id == prop::FontSize) {
                if (auto px = FontSizePixels(value, basis_)) basis.lengths.fontSize = *px;
            } else {
                basis.color = ColorHex(value);
            }
        }
        for (Planned& p : plans_) Plan(p, local, basis, names);
        KeepFallbacks(plans_);
        if (important) MoveImportant(plans_);
        Apply(rule, plans_, names);
        NoteImportance(rule, plans_, names, important);
        ++rulesPrepared_;
    }

    void Plan(Planned& p, const CustomValues& local, const RuleBasis& basis, RuleNames& names) {
        if (p.id == 0) return;
        const Declaration& d = *p.declaration;
        const std::string_view name = p.name;
        std::string_view value = d.value.In(text_);
        std::string substitutedText;
        bool substituted = false;
        if (HoldsVar(value)) {
            Substitution sub = Substitute(value, {local, Parts(), root_, agreed_});
            if (sub.complete) {
                substitutedText = std::move(sub.text);
                value = substitutedText;
                substituted = true;
                p.notes = std::move(sub.notes);
            } else {
                Rewrite r;
                r.kind = RewriteKind::LeftAsWritten;
                r.offset = d.whole.begin;
                r.property = std::string(d.name.In(text_));
                r.before = DeclarationText(d);
                r.reason = Join(sub.notes, "; ");
                r.styles = names.Get();
                rewrites_.push_back(std::move(r));
            }
        }
        std::vector<Longhand> longhands;
        if (std::optional<RewrittenDeclaration> rewritten =
                RewriteDeclaration(p.id, name, value, basis)) {
            longhands = std::move(rewritten->declarations);
            p.notes.insert(p.notes.end(), rewritten->notes.begin(), rewritten->notes.end());
        } else if (substituted || p.logical) {
            longhands.push_back({std::string(name), std::string(value)});
        }
        if (p.logical) {
            // Renamed only into what the import reads: a side it refuses
            // stays an unknown property, as before.
            if (longhands.size() != 1 || !ImportReads(p.id, longhands[0].value)) {
                p.logical = false;
                p.id = 0;
                p.name = d.name.In(text_);
                p.notes.clear();
                return;
            }
            p.notes.insert(p.notes.begin(), std::string(d.name.In(text_)) + " is " + std::string(name) +
                                                " in horizontal left-to-right text");
        }
        if (longhands.empty()) {
            if (!p.important) return;
            longhands.push_back({std::string(name), std::string(d.value.In(text_))});
        }
        if (p.important) p.notes.push_back("!important removed");
        p.text.clear();
        for (const Longhand& l : longhands) {
            if (!p.text.empty()) p.text += "; ";
            p.text.append(l.name).append(": ").append(l.value);
        }
        p.changed = true;
        p.single = longhands.size() == 1 && (p.id < prop::FirstShorthand || p.id > prop::LastShorthand);
        if (longhands.size() == 1) p.rewritten = longhands[0].value;
        if (longhands.size() == 1 && longhands[0].name != name)
            p.id = LookupPropertyId(longhands[0].name);
    }

    // Where a rule sets a longhand more than once and the last value taken
    // is one the import does not read, the last one it reads stays: the
    // later ones are removed.
    void KeepFallbacks(std::vector<Planned>& plans) {
        // Most rules set each property once: nothing to weigh.
        bool twice = false;
        seen_.assign(prop::Count + 1, 0);
        for (Planned& p : plans) {
            if (p.id <= 0 || p.id > prop::Count ||
                (p.id >= prop::FirstShorthand && p.id <= prop::LastShorthand))
                continue;
            if (!p.changed) p.single = true;
            if (p.single && ++seen_[p.id] > 1) twice = true;
        }
        if (!twice) return;
        std::vector<size_t> lastRead(prop::Count + 1, SIZE_MAX);
        for (size_t i = 0; i < plans.size(); ++i) {
            Planned& p = plans[i];
            if (p.id <= 0 || p.id > prop::Count || !p.single || seen_[p.id] < 2) continue;
            if (ImportReads(p.id, p.FinalValue())) {
                lastRead[p.id] = i;
                continue;
            }
            const size_t earlier = lastRead[p.id];
            if (earlier == SIZE_MAX || !ParserTakes(p.id, p.FinalValue())) continue;
            p.removed = true;
            p.changed = true;
            p.notes.push_back("not read by the host; the earlier \"" +
                              DeclarationText(*plans[earlier].declaration) + "\" stays");
        }
    }

    // An important declaration beats the later ones of its family in the
    // rule: the important ones go, in their order, to the rule's end.
    void MoveImportant(std::vector<Planned>& plans) {
        bool beaten = false;
        std::vector<std::string_view> important;
        for (const Planned& p : plans) {
            if (p.id == 0 || p.removed) continue;
            if (p.important) {
                important.push_back(p.name);
                continue;
            }
            for (std::string_view name : important) beaten = beaten || Overlap(name, p.name);
        }
        if (!beaten) return;
        for (Planned& p : plans) {
            if (p.id == 0 || !p.important || p.removed) continue;
            p.moved = true;
            p.notes.push_back("moved after the later declarations it beats");
        }
    }

    std::string DeclarationText(const Declaration& d) const {
        std::string_view whole = d.whole.In(text_);
        if (d.hasSemicolon) whole.remove_suffix(1);
        return std::string(Trim(whole));
    }

    void Apply(const Statement& rule, const std::vector<Planned>& plans, RuleNames& names) {
        std::vector<std::string> tail;
        const Planned* lastKept = nullptr;
        for (const Planned& p : plans) {
            const Declaration& d = *p.declaration;
            if (!p.changed) {
                lastKept = &p;
                continue;
            }
            Rewrite r;
            r.offset = d.whole.begin;
            r.property = std::string(d.name.In(text_));
            r.before = DeclarationText(d);
            r.after = p.removed ? "" : p.text;
            r.reason = Join(p.notes, "; ");
            r.styles = names.Get();
            rewrites_.push_back(std::move(r));
            if (p.removed) {
                edits_.push_back({d.whole.begin, d.whole.end, ""});
            } else if (p.moved) {
                edits_.push_back({d.whole.begin, d.whole.end, ""});
                tail.push_back(p.text);
            } else {
                edits_.push_back({d.whole.begin, d.whole.end, p.text + (d.hasSemicolon ? ";" : "")});
                lastKept = &p;
            }
        }
        if (tail.empty()) return;
        const bool needsSemicolon = lastKept != nullptr && !lastKept->declaration->hasSemicolon;
        edits_.push_back(
            {rule.body.end, rule.body.end, (needsSemicolon ? ";" : "") + Join(tail, ";") + ";"});
    }

    // ---- importance across rules -----------------------------------------
    // An important declaration, by style name and family, for the later
    // rules of the same style; only names that have one are looked at.
    struct ImportantUse {
        size_t rule;
        std::string family, property, declaration;
        std::string selector;  // the piece of the rule's selectors, as written, that makes the style
        std::string text;      // the declaration as prepared, without its marker
    };

    // The piece of a rule's selectors, as written, that the import names name.
    std::string SelectorNamed(std::string_view selectors, const std::string& name) const {
        size_t begin = 0;
        while (begin <= selectors.size()) {
            size_t comma = selectors.find(',', begin);
            if (comma == std::string_view::npos) comma = selectors.size();
            const std::string_view piece = Trim(selectors.substr(begin, comma - begin));
            const std::vector<std::string> named = StyleNames(piece);
            if (named.size() == 1 && named[0] == name) return std::string(piece);
            begin = comma + 1;
        }
        return name;
    }

    void NoteImportance(const Statement& rule, const std::vector<Planned>& plans, RuleNames& names,
                        bool important) {
        if (important) {
            for (const Planned& p : plans) {
                if (p.id == 0 || p.removed || !p.important) continue;
                for (const std::string& name : names.Get())
                    important_[name].push_back({rulesPrepared_, Family(p.name), std::string(p.name),
                                                DeclarationText(*p.declaration),
                                                SelectorNamed(rule.prelude.In(text_), name), p.text});
                importantFamilies_.insert(Family(p.name));
            }
        }
        if (important_.empty()) return;
        // Only a rule that sets a family some rule sets as important can be
        // one that overrides it.
        bool candidate = false;
        for (const Planned& p : plans)
            candidate =
                candidate || (p.id != 0 && !p.important && importantFamilies_.count(Family(p.name)));
        if (!candidate) return;
        for (const std::string& name : names.Get()) {
            const auto found = important_.find(name);
            if (found == important_.end()) continue;
            for (const Planned& p : plans) {
                if (p.id == 0 || p.removed || p.important) continue;
                const std::string family = Family(p.name);
                for (const ImportantUse& use : found->second) {
                    if (use.rule == rulesPrepared_ || use.family != family ||
                        !Overlap(use.property, p.name))
                        continue;
                    // In a browser no later normal declaration beats an
                    // important one; in the import the last one wins. A copy of
                    // the important declaration after this rule, for this
                    // style alone, keeps its effect.
                    const std::string copy = "\n" + use.selector + " { " + use.text + " }";
                    edits_.push_back({rule.whole.end, rule.whole.end, copy});
                    Rewrite r;
                    r.offset = p.declaration->whole.begin;
                    r.before = DeclarationText(*p.declaration);
                    r.after = std::string(Trim(copy));
                    r.reason = "the important \"" + use.declaration +
                               "\" of an earlier rule for the style \"" + name +
                               "\" beats it: a copy of it follows this rule";
                    r.styles = {name};
                    rewrites_.push_back(std::move(r));
                    break;
                }
            }
        }
    }

    std::string_view text_;
    const PrepareOptions& options_;
    LengthBasis basis_;
    CustomValues root_;
    // By their hashes, sorted: names are many, and two that share a 64-bit
    // hash are not to be expected.
    std::vector<uint64_t> applyingNames_;
    std::unordered_map<const Statement*, Judged> fates_;
    CustomValues agreed_;
    // By selector of one compound, as written.
    std::unordered_map<std::string_view, CustomValues> scoped_;
    // The parts of the rule being prepared, made at its first var().
    std::vector<ScopedValues> parts_;
    std::string_view partsOf_;
    bool partsMade_ = false;
    const std::vector<ScopedValues>& Parts() {
        if (!partsMade_) {
            PartsOf(partsOf_, parts_);
            partsMade_ = true;
        }
        return parts_;
    }
    std::unordered_set<std::string_view> disagreed_;
    std::vector<Edit> edits_;
    std::vector<Rewrite> rewrites_;
    std::unordered_map<std::string, std::vector<ImportantUse>> important_;
    std::unordered_set<std::string> importantFamilies_;
    size_t rulesPrepared_ = 0;
    std::vector<Planned> plans_;  // of the rule being prepared; its room kept
    std::vector<int> seen_;
};

}  // namespace

std::vector<std::string> StyleNames(std::string_view selectors) {
    std::vector<std::string> names;
    ForEachStyleName(selectors, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}

PreparedSheet PrepareSheet(std::string_view css, const PrepareOptions& options) {
    return Preparer(css, options).Run();
}

}  // namespace rv12::prepare

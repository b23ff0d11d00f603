#include "prepare_check.h"

#include <bitset>
#include <set>
#include <string_view>

#include "calls/filter_calls.h"
#include "calls/tool_error.h"
#include "styles/documents.h"
#include "styles/style_fields.h"
#include "text/result_text.h"

namespace rv12css {
namespace {

using rv12::support::DecodedStyle;

std::vector<DecodedStyle> Imported(const CssText& text) {
    ImportedBlock block;
    const uint16_t code = ImportCss(text.filterText, block);
    if (code != 0) throw ToolError(FailureText(code, Call::Import));
    return DecodeBlock(block.Data(), block.Size());
}

uint32_t FlagsOf(const rv12::StyleRecordFields& f, FieldGroup group) {
    return group == FieldGroup::Character ? f.charFlags : f.paraFlags;
}

constexpr uint32_t kFaceNameBit = 0x1;
constexpr uint32_t kBackColorBit = 0x100;

// The import sets backColor's bit in every record: "no background" in a
// record whose declarations it refused one and all, the window's color in
// any other without a background. Neither was read from the sheet.
bool IsBackgroundDefault(const rv12::StyleRecordFields& f) {
    return f.backColor == 0x80000000u || f.backColor == 0x50000000u;
}

StyleTotals Totals(const std::vector<DecodedStyle>& styles) {
    StyleTotals t;
    t.styles = styles.size();
    for (const DecodedStyle& s : styles) {
        t.flagBits +=
            std::bitset<32>(s.fields.charFlags).count() + std::bitset<32>(s.fields.paraFlags).count();
        t.entries += s.definition.attributes.size();
        if (s.fields.charFlags & kFaceNameBit) ++t.carriers["faceName"];
        for (const FieldDef& field : NumericFields())
            if (field.flagBit != 0 && (FlagsOf(s.fields, field.group) & field.flagBit))
                ++t.carriers[field.key];
    }
    return t;
}

// The import copies a font family's first word as it stands: an unresolved
// "var(--name)" becomes a face name that names no font.
bool IsVarReference(const rv12::StyleRecordFields& f) {
    std::string face(reinterpret_cast<const char*>(f.faceName.data()), 4);
    for (char& c : face)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return face == "var(";
}

std::string StyleName(const DecodedStyle& s) { return rv12::support::Utf16ToUtf8(s.nameUnits); }

}  // namespace

PrepareComparison ComparePrepared(const CssText& original, const PreparedCss& prepared) {
    const std::vector<DecodedStyle> before = Imported(original), after = Imported(prepared.text);
    PrepareComparison c;
    c.before = Totals(before);
    c.after = Totals(after);
    std::set<std::string> rewritten;
    for (const PlacedRewrite& p : prepared.rewrites)
        if (p.rewrite.kind == rv12::prepare::RewriteKind::Rewritten)
            rewritten.insert(p.rewrite.styles.begin(), p.rewrite.styles.end());
    std::map<std::string, const DecodedStyle*> later;
    for (const DecodedStyle& s : after) later.emplace(StyleName(s), &s);
    for (const DecodedStyle& s : before) {
        const std::string name = StyleName(s);
        const auto found = later.find(name);
        const DecodedStyle* a = found == later.end() ? nullptr : found->second;
        const bool named = rewritten.count(name) > 0;
        const auto compare = [&](const char* key, bool same, const std::string& was,
                                 const std::string& is) {
            ++c.fieldsBefore;
            if (same) return;
            if (named) {
                ++c.changedByRewrite;
                c.changes.push_back("style \"" + name + "\": " + key + " " + was + " to " + is);
            } else {
                c.unexplained.push_back("style \"" + name + "\": " + key + " " + was + " to " + is);
            }
        };
        if ((s.fields.charFlags & kFaceNameBit) && !IsVarReference(s.fields)) {
            const bool same =
                a && (a->fields.charFlags & kFaceNameBit) && a->fields.faceName == s.fields.faceName;
            compare("faceName", same, "set", a ? "another" : "no style");
        }
        for (const FieldDef& field : NumericFields()) {
            if (field.flagBit == 0 || !(FlagsOf(s.fields, field.group) & field.flagBit)) continue;
            const bool background =
                field.group == FieldGroup::Character && field.flagBit == kBackColorBit;
            if (background && IsBackgroundDefault(s.fields)) continue;
            const bool kept = a && (FlagsOf(a->fields, field.group) & field.flagBit);
            const int64_t was = field.get(s.fields);
            compare(field.key, kept && field.get(a->fields) == was, std::to_string(was),
                    kept ? std::to_string(field.get(a->fields)) : "unset");
        }
    }
    return c;
}

}  // namespace rv12css

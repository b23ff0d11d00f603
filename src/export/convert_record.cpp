// One reduced style record to the declarations of its rule, and its name to
// the rule's selector.
#include "export/convert_record.h"

#include <array>
#include <cstring>
#include <string_view>

#include "base/filter_result.h"
#include "base/quotes.h"
#include "base/side.h"
#include "export/format_fixed.h"
#include "keywords/keywords.h"
#include "platform/code_page.h"
#include "units/color.h"

namespace rv12 {
namespace {

using namespace record;

// The property names with their lengths, measured once; the writers fetch
// the table once a style rather than once a declaration.
using PropertyNames = std::array<std::string_view, prop::Count + 1>;
const PropertyNames& PropertyNameTable() {
    static const PropertyNames kNames = [] {
        PropertyNames names{};
        for (PropertyId i = 1; i <= prop::Count; ++i) {
            if (const char* name = GetPropertyName(i)) names[size_t(i)] = name;
        }
        return names;
    }();
    return kNames;
}

// The face name as written: without its outer quotes.
std::string_view UnquotedFaceName(const StyleRecordView& r) {
    return WithoutOuterQuotes(
        std::string_view(reinterpret_cast<const char*>(r.faceName), r.faceNameLength));
}

// Declarations one after another into a buffer of kDeclarationsRoom bytes.
class DeclarationWriter {
public:
    explicit DeclarationWriter(char* out) : names_(PropertyNameTable()), begin_(out), at_(out) {}

    void Keyword(PropertyId id, std::string_view value) {
        Name(id);
        Put(value);
        *at_++ = ';';
    }
    // A number of FormatFixed followed by its unit.
    void Number(PropertyId id, int64_t value, int32_t divisor, std::string_view unit) {
        Name(id);
        at_ += FormatFixed(value, at_, divisor);
        Put(unit);
        *at_++ = ';';
    }
    void Length(PropertyId id, int32_t twips) { Number(id, int64_t(twips) * 5, 100, "pt"); }
    void Color(PropertyId id, uint32_t color) {
        Name(id);
        at_ += ColorText(color, at_);
        *at_++ = ';';
    }
    // In single quotes.
    void FaceName(const StyleRecordView& r) {
        Name(prop::FontFamily);
        *at_++ = '\'';
        Put(UnquotedFaceName(r));
        Put("';");
    }

    size_t Length() const { return size_t(at_ - begin_); }

private:
    void Name(PropertyId id) {
        Put(names_[size_t(id)]);
        *at_++ = ':';
        *at_++ = ' ';
    }
    void Put(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }

    const PropertyNames& names_;
    char* begin_;
    char* at_;
};

// The length of what DeclarationWriter would write, without writing it.
class DeclarationCounter {
public:
    DeclarationCounter() : names_(PropertyNameTable()) {}

    void Keyword(PropertyId id, std::string_view value) { length_ += NameLength(id) + value.size() + 1; }
    void Number(PropertyId id, int64_t value, int32_t divisor, std::string_view unit) {
        length_ += NameLength(id) + FormatFixedLength(value, divisor) + unit.size() + 1;
    }
    void Length(PropertyId id, int32_t twips) { Number(id, int64_t(twips) * 5, 100, "pt"); }
    // Seven characters, "#rrggbb", and ";".
    void Color(PropertyId id, uint32_t) { length_ += NameLength(id) + kColorTextSize; }
    void FaceName(const StyleRecordView& r) {
        length_ += NameLength(prop::FontFamily) + 1 + UnquotedFaceName(r).size() + 2;
    }

    size_t Length() const { return length_; }

private:
    // The name and ": ".
    size_t NameLength(PropertyId id) const { return names_[size_t(id)].size() + 2; }

    const PropertyNames& names_;
    size_t length_ = 0;
};

template <class Out>
void WriteBorders(Out& out, const ExportStyle& style) {
    const StyleRecordView& r = style.fields;
    struct Border {
        uint16_t bit;
        PropertyId widthId;
        PropertyId styleId;
    };
    static constexpr Border kBorders[kSideCount] = {
        {kFrameLeft, prop::BorderLeftWidth, prop::BorderLeftStyle},
        {kFrameTop, prop::BorderTopWidth, prop::BorderTopStyle},
        {kFrameRight, prop::BorderRightWidth, prop::BorderRightStyle},
        {kFrameBottom, prop::BorderBottomWidth, prop::BorderBottomStyle},
    };
    // The sides in the order frameFlags gives them bits.
    static constexpr Side kWritten[] = {kLeft, kRight, kTop, kBottom};
    // CSS knows no "single": a single line is solid.
    const std::string_view lineStyle = (r.frameFlags & kFrameDouble) ? "double" : "solid";
    for (const Side side : kWritten) {
        const Border& border = kBorders[side];
        if (!(r.frameFlags & border.bit)) continue;
        out.Length(border.widthId, style.stored.frameWidth);
        out.Keyword(border.styleId, lineStyle);
    }
}

}  // namespace

void AppendSelectorText(const WCHAR* units, size_t count, std::string& scratch, std::string& out) {
    if (count == 0) return;
    if (!ToAnsi(units, count, scratch)) Fail(FilterResult::InvalidStyleName);
    // These would end the selector or open a comment, an at-rule or an escape.
    if (scratch.find_first_of(kNameCharactersCssCannotCarry) != std::string::npos)
        Fail(FilterResult::InvalidStyleName);
    const size_t start = out.size();
    out += scratch;
    for (size_t i = start; i < out.size(); ++i) {
        if (out[i] == ' ') out[i] = '_';
    }
}

std::string SelectorText(const std::u16string& name) {
    const WideString wide(name.begin(), name.end());
    std::string scratch;
    std::string text;
    AppendSelectorText(wide.data(), wide.size(), scratch, text);
    return text;
}

namespace {

// The declarations in their fixed order, to a DeclarationWriter or a
// DeclarationCounter.
template <class Out>
size_t WriteDeclarations(const ExportStyle& style, Out& out) {
    const StyleRecordView& r = style.fields;
    // Character attributes of a paragraph style count without their flag bit.
    const bool paragraph = r.styleType == kParagraphStyle;
    // Bitwise, as are the tests below: one branch a declaration, not two.
    auto present = [&](uint32_t bit) { return paragraph | ((r.charFlags & bit) != 0); };

    switch (r.paraAlign & kAlignMask) {
        case kAlignRight: out.Keyword(prop::TextAlign, "right"); break;
        case kAlignCenter: out.Keyword(prop::TextAlign, "center"); break;
        case kAlignJustify: out.Keyword(prop::TextAlign, "justify"); break;
        default: break;
    }
    if (r.paraAlign & kKeepLinesTogether) out.Keyword(prop::PageBreakInside, "avoid");

    if (r.leftIndent != 0) out.Length(prop::MarginLeft, r.leftIndent);
    if (r.rightIndent != 0) out.Length(prop::MarginRight, r.rightIndent);
    if (r.spaceBefore != 0) out.Length(prop::MarginTop, r.spaceBefore);
    if (r.spaceAfter != 0) out.Length(prop::MarginBottom, r.spaceAfter);

    if (r.lineSpacing != 0) {
        if (r.lineSpacing & kExactSpacing) {
            out.Length(prop::LineHeight, r.lineSpacing & ~kExactSpacing);
        } else {
            out.Number(prop::LineHeight, r.lineSpacing, 1, "%");
        }
    }

    WriteBorders(out, style);
    if (((r.paraFlags & pf::FramePadding) != 0) & !style.paddingInherited)
        out.Length(prop::Padding, r.framePadding);

    if (r.listType != kNoList) {
        const StyleRecordView& own = style.stored;
        out.Keyword(prop::ListStyleType, ListStyleTypeText(r.listType, own.bulletChar));
        out.Keyword(prop::ListStylePosition, own.firstLineIndent < 0 ? "outside" : "inside");
    }

    if (present(cf::FaceName) & (r.faceNameLength != 0)) out.FaceName(r);
    if (present(cf::FontHeight) & (r.fontHeight != 0))
        out.Number(prop::FontSize, int32_t(r.fontHeight) * -5, 100, "pt");
    if (present(cf::FontWeight) & (r.fontWeight != 0))
        out.Keyword(prop::FontWeight, r.fontWeight == kWeightBold ? "bold" : "normal");
    if (present(cf::Italic) & !style.italicInherited)
        out.Keyword(prop::FontStyle, r.italic != 0 ? "italic" : "normal");

    const bool underline = present(cf::Underline) & (r.underline != 0);
    const bool strikeOut = present(cf::StrikeOut) & (r.strikeOut != 0);
    if (underline | strikeOut) {
        out.Keyword(prop::TextDecoration, !strikeOut  ? "underline "
                                          : underline ? "underline line-through"
                                                      : "line-through");
    }

    if (present(cf::TextColor) & (r.textColor != kAutoTextColor)) out.Color(prop::Color, r.textColor);
    // A background equal to the text color is left out, compared both as
    // stored and as written (a window marker becomes the window color): a
    // window background under text of the window color would otherwise come
    // back as that color, and be dropped on the next export.
    if (present(cf::BackColor) & (r.backColor != kNoBackground) & (r.backColor != r.textColor)) {
        uint32_t background = r.backColor;
        if (background == kWindowBackground || background == kWindowBackgroundAlt)
            background = GetSysColor(COLOR_WINDOW);
        if (background != r.textColor) out.Color(prop::BackgroundColor, background);
    }
    return out.Length();
}

}  // namespace

size_t FormatDeclarations(const ExportStyle& style, char* buffer) {
    DeclarationWriter out(buffer);
    return WriteDeclarations(style, out);
}

size_t DeclarationsLength(const ExportStyle& style) {
    DeclarationCounter out;
    return WriteDeclarations(style, out);
}

}  // namespace rv12

// One reduced style record to the declarations of its rule, and its name to
// the rule's selector.
#include "export/convert_record.h"

#include <cstring>
#include <memory>
#include <type_traits>

#include "base/filter_result.h"
#include "base/side.h"
#include "cssom/list_guard.h"
#include "cssom/object_factory.h"
#include "export/format_fixed.h"
#include "keywords/keywords.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "units/color.h"

namespace rv12 {
namespace {

using namespace record;

// Room for the declarations of most styles, so that the list seldom grows.
constexpr size_t kTypicalDeclarations = 12;

void AppendDeclaration(DeclarationList& list, PropertyId id, const char* text, size_t length) {
    std::unique_ptr<Declaration> declaration(ObjectFactory::Instance().CreateDeclaration(id, text, length));
    if (!declaration) return;
    list.push_back(declaration.get());
    declaration.release();
}

// A number of FormatFixed followed by a unit, made on the stack.
void AppendNumber(DeclarationList& list, PropertyId id, int64_t value, int32_t divisor, const char* unit) {
    char text[kFormatFixedBufferSize + 4];
    size_t length = FormatFixed(value, text, divisor);
    while (*unit != 0) text[length++] = *unit++;
    AppendDeclaration(list, id, text, length);
}

void AppendLength(DeclarationList& list, PropertyId id, int32_t twips) {
    AppendNumber(list, id, int64_t(twips) * 5, 100, "pt");
}

void AppendColor(DeclarationList& list, PropertyId id, uint32_t color) {
    char text[kColorTextSize];
    AppendDeclaration(list, id, text, ColorText(color, text));
}

void AppendBorders(DeclarationList& list, const ExportStyle& style) {
    const StyleRecordFields& r = style.fields;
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
    const char* lineStyle = (r.frameFlags & kFrameDouble) ? "double" : "solid";
    for (const Side side : kWritten) {
        const Border& border = kBorders[side];
        if (!(r.frameFlags & border.bit)) continue;
        AppendLength(list, border.widthId, style.stored.frameWidth);
        AppendDeclaration(list, border.styleId, lineStyle);
    }
}

void AppendFaceName(DeclarationList& list, const StyleRecordFields& r) {
    size_t length = 0;
    while (length < kFaceNameBytes && r.faceName[length] != 0) ++length;
    AppendDeclaration(list, prop::FontFamily, reinterpret_cast<const char*>(r.faceName.data()), length);
}

// The name as WCHAR units: itself where WCHAR is char16_t, else a copy.
template <class Unit = WCHAR>
decltype(auto) AsWideString(const std::u16string& name) {
    if constexpr (std::is_same_v<Unit, char16_t>) {
        return (name);
    } else {
        return std::basic_string<Unit>(name.begin(), name.end());
    }
}

}  // namespace

std::string SelectorText(const std::u16string& name) {
    if (name.empty()) return std::string();
    // Where WCHAR is char16_t the name is used as it is.
    decltype(auto) wide = AsWideString(name);
    // Sized by the conversion itself, so a long name is never cut.
    std::string text;
    if (!ToAnsi(wide.data(), wide.size(), text)) Fail(FilterResult::InvalidStyleName);

    // These would end the selector or open a comment, an at-rule or an escape.
    if (text.find_first_of(record::kNameCharactersCssCannotCarry) != std::string::npos)
        Fail(FilterResult::InvalidStyleName);
    for (char& c : text) {
        if (c == ' ') c = '_';
    }
    return text;
}

void AppendDeclaration(DeclarationList& list, PropertyId id, const char* text) {
    if (text == nullptr) return;
    AppendDeclaration(list, id, text, std::strlen(text));
}

void AppendStyleDeclarations(DeclarationList& list, const ExportStyle& style) {
    const StyleRecordFields& r = style.fields;
    // Character attributes of a paragraph style count without their flag bit.
    const bool paragraph = r.styleType == kParagraphStyle;
    auto present = [&](uint32_t bit) { return paragraph || (r.charFlags & bit) != 0; };

    switch (r.paraAlign & kAlignMask) {
        case kAlignRight: AppendDeclaration(list, prop::TextAlign, "right"); break;
        case kAlignCenter: AppendDeclaration(list, prop::TextAlign, "center"); break;
        case kAlignJustify: AppendDeclaration(list, prop::TextAlign, "justify"); break;
        default: break;
    }
    if (r.paraAlign & kKeepLinesTogether) AppendDeclaration(list, prop::PageBreakInside, "avoid");

    if (r.leftIndent != 0) AppendLength(list, prop::MarginLeft, r.leftIndent);
    if (r.rightIndent != 0) AppendLength(list, prop::MarginRight, r.rightIndent);
    if (r.spaceBefore != 0) AppendLength(list, prop::MarginTop, r.spaceBefore);
    if (r.spaceAfter != 0) AppendLength(list, prop::MarginBottom, r.spaceAfter);

    if (r.lineSpacing != 0) {
        if (r.lineSpacing & kExactSpacing) {
            AppendLength(list, prop::LineHeight, r.lineSpacing & ~kExactSpacing);
        } else {
            AppendNumber(list, prop::LineHeight, r.lineSpacing, 1, "%");
        }
    }

    AppendBorders(list, style);
    if ((r.paraFlags & pf::FramePadding) && !style.paddingInherited)
        AppendLength(list, prop::Padding, r.framePadding);

    if (r.listType != kNoList) {
        const StyleRecordFields& own = style.stored;
        AppendDeclaration(list, prop::ListStyleType, ListStyleTypeText(r.listType, own.bulletChar));
        AppendDeclaration(list, prop::ListStylePosition, own.firstLineIndent < 0 ? "outside" : "inside");
    }

    if (present(cf::FaceName) && r.faceName[0] != 0)
        AppendFaceName(list, r);
    if (present(cf::FontHeight) && r.fontHeight != 0)
        AppendNumber(list, prop::FontSize, int32_t(r.fontHeight) * -5, 100, "pt");
    if (present(cf::FontWeight) && r.fontWeight != 0)
        AppendDeclaration(list, prop::FontWeight, r.fontWeight == kWeightBold ? "bold" : "normal");
    if (present(cf::Italic) && !style.italicInherited)
        AppendDeclaration(list, prop::FontStyle, r.italic != 0 ? "italic" : "normal");

    const bool underline = present(cf::Underline) && r.underline != 0;
    const bool strikeOut = present(cf::StrikeOut) && r.strikeOut != 0;
    if (underline || strikeOut) {
        AppendDeclaration(list, prop::TextDecoration,
                          !strikeOut ? "underline " : underline ? "underline line-through" : "line-through");
    }

    if (present(cf::TextColor) && r.textColor != kAutoTextColor) AppendColor(list, prop::Color, r.textColor);
    // A background equal to the text color is left out, compared both as
    // stored and as written (a window marker becomes the window color): a
    // window background under text of the window color would otherwise come
    // back as that color, and be dropped on the next export.
    if (present(cf::BackColor) && r.backColor != kNoBackground && r.backColor != r.textColor) {
        uint32_t background = r.backColor;
        if (background == kWindowBackground || background == kWindowBackgroundAlt)
            background = GetSysColor(COLOR_WINDOW);
        if (background != r.textColor)
            AppendColor(list, prop::BackgroundColor, background);
    }
}

void ConvertRecord(const std::u16string& name, const ExportStyle& style, StyleSheet& sheet) {
    std::string selectorText = SelectorText(name);

    ObjectFactory& factory = ObjectFactory::Instance();
    // Lists on the stack whose elements are the guards' until a rule takes
    // them (declarations go first, then selectors, as in a rule).
    SelectorList selectors;
    DeclarationList declarations;
    const ListGuard<SelectorList> selectorGuard(selectors, ListGuard<SelectorList>::ElementsOnly{});
    const ListGuard<DeclarationList> declarationGuard(declarations, ListGuard<DeclarationList>::ElementsOnly{});
    selectors.reserve(1);
    std::unique_ptr<Selector> selector(factory.CreateSelector(std::move(selectorText)));
    selectors.push_back(selector.get());
    selector.release();

    declarations.reserve(kTypicalDeclarations);
    AppendStyleDeclarations(declarations, style);
    if (declarations.empty()) return;

    // From here the rule owns the elements; the lists are left empty.
    std::unique_ptr<StyleRule> rule(factory.CreateRule(selectors, declarations));
    sheet.AddRule(rule.release());
}

}  // namespace rv12

#include "export/convert_record.h"

#include <memory>

#include "cssom/object_factory.h"
#include "export/format_fixed.h"
#include "filter/filter_result.h"
#include "parser/keywords.h"
#include "platform/platform.h"

namespace rv12 {
namespace {

using namespace record;

struct ListDeleter {
    void operator()(SelectorList* list) const { DeleteListAndElements(list); }
    void operator()(DeclarationList* list) const { DeleteListAndElements(list); }
};

void AppendDeclaration(DeclarationList& list, PropertyId id, const std::string& text) {
    AppendDeclaration(list, id, text.c_str());
}

void AppendLength(DeclarationList& list, PropertyId id, int32_t twips) {
    AppendDeclaration(list, id, LengthText(twips) + "pt");
}

void AppendBorders(DeclarationList& list, const ExportStyle& style) {
    const StyleRecordFields& r = style.fields;
    struct Side {
        uint16_t bit;
        PropertyId widthId;
        PropertyId styleId;
    };
    static const Side kSides[] = {
        {kFrameLeft, prop::BorderLeftWidth, prop::BorderLeftStyle},
        {kFrameRight, prop::BorderRightWidth, prop::BorderRightStyle},
        {kFrameTop, prop::BorderTopWidth, prop::BorderTopStyle},
        {kFrameBottom, prop::BorderBottomWidth, prop::BorderBottomStyle},
    };
    // CSS knows no "single": a single line is solid.
    const char* lineStyle = (r.frameFlags & kFrameDouble) ? "double" : "solid";
    for (const Side& side : kSides) {
        if (!(r.frameFlags & side.bit)) continue;
        AppendLength(list, side.widthId, style.stored.frameWidth);
        AppendDeclaration(list, side.styleId, lineStyle);
    }
}

std::string FaceNameText(const StyleRecordFields& r) {
    size_t length = 0;
    while (length < kFaceNameBytes && r.faceName[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(r.faceName.data()), length);
}

}  // namespace

std::string SelectorText(const std::u16string& name) {
    if (name.empty()) return std::string();
    const WideString wide(name.begin(), name.end());
    const int units = int(wide.size());
    // Sized by the conversion itself, so a long name is never cut.
    const int needed = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) Fail(FilterResult::InvalidStyleName);
    std::string text(size_t(needed), '\0');
    const int written =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), units, &text[0], needed, nullptr, nullptr);
    if (written <= 0) Fail(FilterResult::InvalidStyleName);
    text.resize(size_t(written));

    // These would end the selector or open a comment, an at-rule or an escape.
    if (text.find_first_of(record::kNameCharactersCssCannotCarry) != std::string::npos)
        Fail(FilterResult::InvalidStyleName);
    for (char& c : text) {
        if (c == ' ') c = '_';
    }
    return text;
}

void AppendDeclaration(DeclarationList& list, PropertyId id, const char* text) {
    std::unique_ptr<Declaration> declaration(ObjectFactory::Instance().CreateDeclaration(id, text));
    if (!declaration) return;
    list.push_back(declaration.get());
    declaration.release();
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
            char number[kFormatFixedBufferSize];
            FormatFixed(r.lineSpacing, number, 1);
            AppendDeclaration(list, prop::LineHeight, std::string(number) + "%");
        }
    }

    AppendBorders(list, style);
    if ((r.paraFlags & pf::FramePadding) && !style.paddingInherited)
        AppendLength(list, prop::Padding, r.framePadding);

    if (r.listType != 1) {
        const StyleRecordFields& own = style.stored;
        AppendDeclaration(list, prop::ListStyleType, ListStyleTypeText(r.listType, own.bulletChar));
        AppendDeclaration(list, prop::ListStylePosition, own.firstLineIndent < 0 ? "outside" : "inside");
    }

    if (present(cf::FaceName) && r.faceName[0] != 0)
        AppendDeclaration(list, prop::FontFamily, FaceNameText(r));
    if (present(cf::FontHeight) && r.fontHeight != 0) {
        char number[kFormatFixedBufferSize];
        FormatFixed(int32_t(r.fontHeight) * -5, number, 100);
        AppendDeclaration(list, prop::FontSize, std::string(number) + "pt");
    }
    if (present(cf::FontWeight) && r.fontWeight != 0)
        AppendDeclaration(list, prop::FontWeight, r.fontWeight == 700 ? "bold" : "normal");
    if (present(cf::Italic) && !style.italicInherited)
        AppendDeclaration(list, prop::FontStyle, r.italic != 0 ? "italic" : "normal");

    std::string decoration;
    if (present(cf::Underline) && r.underline != 0) decoration += "underline ";
    if (present(cf::StrikeOut) && r.strikeOut != 0) decoration += "line-through";
    if (!decoration.empty()) AppendDeclaration(list, prop::TextDecoration, decoration);

    if (present(cf::TextColor) && r.textColor != kAutoTextColor)
        AppendDeclaration(list, prop::Color, ColorText(r.textColor));
    // A background equal to the text color is left out, compared both as
    // stored and as written (a window marker becomes the window color): a
    // window background under text of the window color would otherwise come
    // back as that color, and be dropped on the next export.
    if (present(cf::BackColor) && r.backColor != kNoBackground && r.backColor != r.textColor) {
        uint32_t background = r.backColor;
        if (background == kWindowBackground || background == kWindowBackgroundAlt)
            background = GetSysColor(COLOR_WINDOW);
        if (background != r.textColor)
            AppendDeclaration(list, prop::BackgroundColor, ColorText(background));
    }
}

void ConvertRecord(const std::u16string& name, const ExportStyle& style, StyleSheet& sheet) {
    const std::string selectorText = SelectorText(name);

    ObjectFactory& factory = ObjectFactory::Instance();
    std::unique_ptr<SelectorList, ListDeleter> selectors(factory.CreateSelectorList());
    std::unique_ptr<DeclarationList, ListDeleter> declarations(factory.CreateDeclarationList());
    std::unique_ptr<Selector> selector(factory.CreateSelector(selectorText.c_str()));
    selectors->push_back(selector.get());
    selector.release();

    AppendStyleDeclarations(*declarations, style);
    if (declarations->empty()) return;

    // From here the rule owns the lists' elements and the lists are gone.
    std::unique_ptr<StyleRule> rule(factory.CreateRule(selectors.release(), declarations.release()));
    sheet.AddRule(rule.release());
}

}  // namespace rv12

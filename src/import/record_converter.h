// Fills one record from the values that apply to one selector name: the
// style type and display entry, then the converters in their fixed order,
// which is also the order of the record's attribute entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cssom/rule.h"
#include "cssom/style_sheet.h"
#include "import/fixed_part.h"
#include "import/record_buffer.h"
#include "keywords/keywords.h"

namespace rv12 {

class RecordConverter {
public:
    RecordConverter(StyleSheet& sheet, RecordBuffer& buffer, FixedPart& fixed);
    RecordConverter(const RecordConverter&) = delete;
    RecordConverter& operator=(const RecordConverter&) = delete;

    // The record has been begun (fixed part reset, name appended).
    void ConvertProperties(const std::string& name);

private:
    const std::string& ValueOf(PropertyId id) const;
    // Keyword of the whole value as written; 0 when it is none.
    ValueId KeywordOf(PropertyId id) const;
    // Every declaration matching the current name, fetched once per record.
    const DeclarationList& MatchingDeclarations();

    // Attribute entries: size, id, value, unit, reserved.
    void AppendEntryHeader(uint32_t size, uint32_t id, uint32_t value, uint32_t unit);
    void AppendEntry(uint32_t id, uint32_t value);
    void AppendEntryWithPayload(uint32_t id, uint32_t value, int32_t payload);

    // Paragraph, list, character and page-break converters.
    void ConvertParagraph();
    void ConvertLineSpacing();
    void ConvertTextIndent();
    void ConvertWhiteSpace();
    void ConvertList();
    void ConvertCharacter();
    void ConvertFaceName(const std::string& family);
    void ConvertFontSize();
    void ConvertFontWeight();
    void ConvertFontStyle();
    void ConvertTextDecoration();
    void ConvertColors();
    void ConvertPageBreaks();

    // Frame, spacing, size and table converters.
    void ConvertTable();
    void ConvertParagraphFrame();
    void ConvertMargins();
    void ConvertWidth();
    void ConvertHeight();
    void ConvertPosition();
    void ConvertOffsets();
    void ConvertFloat();
    void ConvertBoxSizes();  // margin, width, height, position, offsets, float

    StyleSheet& sheet_;
    RecordBuffer& buffer_;
    FixedPart& fixed_;

    // Per record; the style and the list keep their room from one record
    // to the next, since each name is resolved once.
    const std::string* name_ = nullptr;
    ResolvedStyle resolved_;
    const ResolvedStyle* style_ = nullptr;
    bool table_ = false;
    DeclarationList matching_;
    bool matchingFetched_ = false;
};

}  // namespace rv12

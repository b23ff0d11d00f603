// Fills one record from the values that apply to one selector name: the
// style type and display entry, then the converters in their fixed order,
// which is also the order of the record's attribute entries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "cssom/rule.h"
#include "cssom/style_sheet.h"
#include "import/box_sides.h"
#include "import/fixed_part.h"
#include "import/import_observer.h"
#include "import/record_buffer.h"
#include "keywords/keywords.h"
#include "platform/platform.h"

namespace rv12 {

// Table property ids (1 to prop::Count), a bit each: which ones a style
// holds, and which ones a converter reads.
struct PropertySet {
    uint64_t bits[2] = {};
    constexpr PropertySet() = default;
    constexpr PropertySet(std::initializer_list<PropertyId> ids) {
        for (PropertyId id : ids) Add(id);
    }
    constexpr void Add(PropertyId id) { bits[size_t(id) / 64] |= uint64_t(1) << (size_t(id) % 64); }
    // The set of the ids given, gathered in two registers rather than in
    // memory, where each id would wait for the one before.
    static PropertySet Of(Span<const PropertyId> ids) {
        uint64_t low = 0;
        uint64_t high = 0;
        for (PropertyId id : ids) {
            const uint64_t bit = uint64_t(1) << (size_t(id) % 64);
            if (id < 64)
                low |= bit;
            else
                high |= bit;
        }
        PropertySet set;
        set.bits[0] = low;
        set.bits[1] = high;
        return set;
    }
    constexpr PropertySet With(const PropertySet& other) const {
        PropertySet both = *this;
        both.bits[0] |= other.bits[0];
        both.bits[1] |= other.bits[1];
        return both;
    }
    constexpr bool Meets(const PropertySet& other) const {
        return ((bits[0] & other.bits[0]) | (bits[1] & other.bits[1])) != 0;
    }
};
static_assert(prop::Count < 128, "every table id has a bit");

class RecordConverter {
public:
    RecordConverter(StyleSheet& sheet, RecordBuffer& buffer, FixedPart& fixed);
    RecordConverter(const RecordConverter&) = delete;
    RecordConverter& operator=(const RecordConverter&) = delete;

    // The record has been begun (fixed part reset, name appended); name is
    // the sheet's number of its selector text.
    void ConvertProperties(uint32_t name);

    // Null for none; only diagnostic tools listen.
    void SetObserver(ImportObserver* observer) { observer_ = observer; }

private:
    std::string_view ValueOf(PropertyId id) const {
        if (observer_ != nullptr) observer_->OnValueRead(id);
        return style_->ValueRef(id);
    }
    // Whether a converter that reads only these properties has anything to
    // do: not when the style holds none of them, unless an observer hears of
    // every value read.
    bool AnyGiven(const PropertySet& ids) const { return observer_ != nullptr || given_.Meets(ids); }
    // For the observer: whether the style has a value, without reading it.
    bool Given(PropertyId id) const { return !style_->ValueRef(id).empty(); }
    void Read(std::initializer_list<PropertyId> ids) const;
    void Note(PropertyId id, ValueNote note) const;
    // A value given but unusable: a negative length, or no length at all.
    void NoteUnusable(PropertyId id) const;
    // Narrowing of a converted number to its field, noting when it is limited.
    int16_t ToInt16(PropertyId id, int64_t value) const;
    uint16_t ToUInt16(PropertyId id, int64_t value) const;
    int32_t ToInt32(PropertyId id, int64_t value) const;
    // Keyword of the whole value as written; 0 when it is none. Inline: the
    // converters ask for a keyword of every property they know.
    ValueId KeywordOf(PropertyId id) const {
        const std::string_view value = ValueOf(id);
        return value.empty() ? ValueId(0) : LookupValueId(value);
    }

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
    void NoteListIndents() const;
    void ConvertCharacter();
    void ConvertFaceName(std::string_view family);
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

    // Payload and value field of a size entry, when the property's value gives one.
    struct SizePayload {
        bool usable = false;
        uint32_t value = 0;
        int32_t payload = 0;
    };
    SizePayload SizeOf(PropertyId id, bool emAllowed) const;
    // For the observer: what of the frame's sides is not stored as written.
    void NoteFrame(const FrameResult& frame, bool oneWidth) const;

    StyleSheet& sheet_;
    RecordBuffer& buffer_;
    FixedPart& fixed_;
    ImportObserver* observer_ = nullptr;

    // Per record; the style keeps its room from one record to the next,
    // since each name is resolved once.
    ResolvedStyle resolved_;
    const ResolvedStyle* style_ = nullptr;
    PropertySet given_;  // the table ids the style holds
    bool table_ = false;
    // The face name zero-terminated and in UTF-16, reused.
    std::string faceText_;
    WideString face_;
};

}  // namespace rv12

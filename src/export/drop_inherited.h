// Removing from a style what it shares with the style it is based on.
#pragma once

#include <cstdint>
#include <type_traits>

#include "hostformat/style_record.h"

namespace rv12 {

// The attributes a reduction cleared, one bit each: with the record's own
// bytes they give back the reduced state, so no copy of it need be kept.
using DroppedAttributes = uint32_t;
// The bits InheritedAttributes can set; the ones above are free for its callers.
constexpr DroppedAttributes kAllDroppedAttributes = (1u << 20) - 1;

// The attributes a reduction can clear, one bit each: the face name, then
// every field of the record's table that the export views, in its order.
namespace drop {
enum DropIndex : uint32_t {
    kDropIndexFaceName,
#define RV12_DROP_INDEX(name, Name, type, offset, group, flag, unset, reduction, ...) \
    RV12_RECORD_IF_VIEWED(reduction, kDropIndex##Name, )
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_DROP_INDEX)
#undef RV12_DROP_INDEX
        kDropIndexCount
};
enum : uint32_t {
    kDropFaceName = 1u << kDropIndexFaceName,
#define RV12_DROP_BIT(name, Name, type, offset, group, flag, unset, reduction, ...) \
    RV12_RECORD_IF_VIEWED(reduction, kDrop##Name = 1u << kDropIndex##Name, )
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_DROP_BIT)
#undef RV12_DROP_BIT
};
static_assert(kAllDroppedAttributes == (1u << kDropIndexCount) - 1, "every bit a reduction can set");
}  // namespace drop

// The export's working copies of one record's fixed part.
struct ExportStyle {
    explicit ExportStyle(const StyleRecordView& record) : fields(record), stored(record) {}
    // The record reduced by what InheritedAttributes found the parent shares.
    ExportStyle(const StyleRecordView& record, DroppedAttributes dropped);

    StyleRecordView fields;  // reduced: what decides which declarations are made
    // As the record holds them. A declaration that is made takes its parts
    // from here: a border's width, a list's bullet and hanging indent may
    // equal the parent's while the border or list itself does not.
    StyleRecordView stored;
    // The parent's italic was the same. A paragraph style's italic counts
    // without a flag bit, so this is what keeps it from writing font-style.
    bool italicInherited = false;
    // Likewise for the padding, which counts by its paraFlags bit.
    bool paddingInherited = false;
};

// What of style (as stored) equals the parent (in the state the parent is
// in now), and single line spacing. A frame counts only when its line width
// is the parent's too, a list only when it would be written as the parent's
// is. paraFlags is never cleared.
DroppedAttributes InheritedAttributes(const StyleRecordView& style, const StyleRecordView& parent);

// value where keep, else unset, without a branch: which attributes a style
// shares with its parent follows no pattern a processor could learn, so a
// branch per field would be mispredicted about every other style.
template <typename T>
inline T KeptOr(bool keep, T value, T unset) {
    using Bits = std::make_unsigned_t<T>;
    const Bits dropMask = Bits(Bits(keep) - 1u);
    return T(Bits((Bits(value) & Bits(~dropMask)) | (Bits(unset) & dropMask)));
}

// Clears in fields what dropped names, as a reduction does. Inline, as is
// the reduced ExportStyle: both run for every style of an export, twice.
inline void ClearDropped(StyleRecordView& r, DroppedAttributes d) {
    using namespace record;
    using namespace drop;
    const bool keepFace = (d & kDropFaceName) == 0;
    r.faceNameLength = KeptOr<uint8_t>(keepFace, r.faceNameLength, 0);
    uint32_t charFlagsDropped = KeptOr<uint32_t>(keepFace, 0, cf::FaceName);
    // A character attribute's flag bit goes with it; paraFlags stays.
#define RV12_DROP_CLEAR(name, Name, type, offset, group, flag, unset, reduction, ...) \
    RV12_RECORD_IF_VIEWED(reduction, {                                                \
        const bool keep = (d & kDrop##Name) == 0;                                     \
        if (FieldGroup::group == FieldGroup::Character)                               \
            charFlagsDropped |= KeptOr<uint32_t>(keep, 0, uint32_t(flag));            \
        r.name = KeptOr<type>(keep, r.name, type(unset));                             \
    })
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_DROP_CLEAR)
#undef RV12_DROP_CLEAR
    r.charFlags &= ~charFlagsDropped;
}

inline ExportStyle::ExportStyle(const StyleRecordView& record, DroppedAttributes dropped)
    : fields(record),
      stored(record),
      italicInherited((dropped & drop::kDropItalic) != 0),
      paddingInherited((dropped & drop::kDropFramePadding) != 0) {
    ClearDropped(fields, dropped);
}

// The list-style-type of a list: numbering by listType, bullets by bulletChar.
const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar);

}  // namespace rv12

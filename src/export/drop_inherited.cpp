// The reduction of a style against its parent, and the list-style-type a
// list is written as.
#include "export/drop_inherited.h"

#include <cstring>

namespace rv12 {
namespace {

using namespace record;
using namespace drop;

bool SameFaceName(const StyleRecordView& a, const StyleRecordView& b) {
    return a.faceNameLength == b.faceNameLength &&
           std::memcmp(a.faceName, b.faceName, a.faceNameLength) == 0;
}

// The list-style-types a list can be written as, each once.
enum ListLook : uint8_t {
    kDecimalLook,
    kLowerAlphaLook,
    kUpperAlphaLook,
    kUpperRomanLook,
    kLowerRomanLook,
    kCircleLook,
    kSquareLook,
    kDiscLook
};
constexpr const char* kListLookTexts[] = {"decimal",     "lower-alpha", "upper-alpha", "upper-roman",
                                          "lower-roman", "circle",      "square",      "disc"};

// Numbering by listType, bullets by bulletChar.
ListLook LookOf(uint16_t listType, uint8_t bulletChar) {
    switch (listType) {
        case kDecimal: return kDecimalLook;
        case kLowerAlpha: return kLowerAlphaLook;
        case kUpperAlpha: return kUpperAlphaLook;
        case kUpperRoman: return kUpperRomanLook;
        case kLowerRoman: return kLowerRomanLook;
        default: break;
    }
    // Every other type, none included, reads as bullets.
    if (bulletChar == kBulletCircle) return kCircleLook;
    if (bulletChar == kBulletSquare) return kSquareLook;
    return kDiscLook;
}

// Whether two lists of one listType come out alike: the same bullet, and
// both hanging or neither.
bool SameListLook(const StyleRecordView& own, const StyleRecordView& parent) {
    return LookOf(own.listType, own.bulletChar) == LookOf(parent.listType, parent.bulletChar) &&
           (own.firstLineIndent < 0) == (parent.firstLineIndent < 0);
}

}  // namespace

const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar) {
    return kListLookTexts[LookOf(listType, bulletChar)];
}

namespace {

// How a field compares with the parent's, by its reduction in the table of
// fields: Same, or a rule of its own.
namespace rule {

template <typename T>
bool Same(const StyleRecordView& r, const StyleRecordView& parent, T StyleRecordView::*field) {
    return r.*field == parent.*field;
}

// Single spacing is the default whatever the parent says.
bool Spacing(const StyleRecordView& r, const StyleRecordView& parent, uint16_t StyleRecordView::*) {
    return r.lineSpacing == parent.lineSpacing || r.lineSpacing == kSingleSpacing;
}

// The width is written with the sides only, so a width of its own keeps the
// frame even where the sides and the line are the parent's.
bool Frame(const StyleRecordView& r, const StyleRecordView& parent, uint16_t StyleRecordView::*) {
    return r.frameFlags == parent.frameFlags && r.frameWidth == parent.frameWidth;
}

// As a width keeps the frame, a bullet or a hanging first line of its own
// keeps the list. The other list parameters are neither written nor
// compared, so they are not read.
bool List(const StyleRecordView& r, const StyleRecordView& parent, uint16_t StyleRecordView::*) {
    return r.listType == parent.listType && SameListLook(r, parent);
}

}  // namespace rule

}  // namespace

// Every test looks at the stored values alone, so the bits do not depend on
// the order in which they are cleared.
DroppedAttributes InheritedAttributes(const StyleRecordView& r, const StyleRecordView& parent) {
    DroppedAttributes d = 0;
    if (SameFaceName(r, parent)) d |= kDropFaceName;
#define RV12_DROP_TEST(name, Name, type, offset, group, flag, unset, reduction, ...) \
    RV12_RECORD_IF_VIEWED(reduction,                                                 \
                          if (rule::reduction(r, parent, &StyleRecordView::name)) d |= kDrop##Name;)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_DROP_TEST)
#undef RV12_DROP_TEST
    return d;
}

}  // namespace rv12

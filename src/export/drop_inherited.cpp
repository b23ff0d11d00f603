// The reduction of a style against its parent, and the list-style-type a
// list is written as.
#include "export/drop_inherited.h"

#include <algorithm>
#include <cstddef>

#include "hostformat/byte_io.h"

namespace rv12 {
namespace {

using namespace record;
using namespace drop;

// The bytes of the eight at start that lie before length, as a mask.
uint64_t BytesBefore(size_t length, size_t start) {
    const size_t inWord = length > start ? std::min<size_t>(length - start, 8) : 0;
    return inWord == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * inWord)) - 1;
}

// Compared a word at a time, without a branch on the bytes (whether a style
// has its parent's face follows no pattern): both names lie in their
// records' room of kFaceNameBytes.
bool SameFaceName(const StyleRecordView& a, const StyleRecordView& b) {
    static_assert(kFaceNameBytes % 8 == 0, "whole words");
    uint64_t differ = uint64_t(a.faceNameLength ^ b.faceNameLength);
    for (size_t at = 0; at < kFaceNameBytes; at += 8)
        differ |=
            (ReadU64(a.faceName + at) ^ ReadU64(b.faceName + at)) & BytesBefore(a.faceNameLength, at);
    return differ == 0;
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

// Numbering by listType, bullets by bulletChar; every other type, none
// included, reads as bullets. Chosen without a branch: reductions compare
// the lists of two styles for every style.
ListLook LookOf(uint16_t listType, uint8_t bulletChar) {
    static_assert(
        kLowerAlpha == kDecimal + kLowerAlphaLook && kUpperAlpha == kDecimal + kUpperAlphaLook &&
            kUpperRoman == kDecimal + kUpperRomanLook && kLowerRoman == kDecimal + kLowerRomanLook,
        "the numbered looks in the order of their list types");
    static_assert(kCircleLook + 1 == kSquareLook && kSquareLook + 1 == kDiscLook, "the bullets' order");
    const uint32_t numbered = uint32_t(listType) - kDecimal;  // wraps below kDecimal
    const uint32_t bullet =
        kDiscLook - 2u * (bulletChar == kBulletCircle) - (bulletChar == kBulletSquare);
    return ListLook(numbered <= kLowerRomanLook ? numbered : bullet);
}

}  // namespace

const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar) {
    return kListLookTexts[LookOf(listType, bulletChar)];
}

namespace {

// Whether two lists of one listType come out alike: the same bullet, and
// both hanging or neither.
bool SameListLook(const StyleRecordView& own, const StyleRecordView& parent) {
    return (LookOf(own.listType, own.bulletChar) == LookOf(parent.listType, parent.bulletChar)) &
           ((own.firstLineIndent < 0) == (parent.firstLineIndent < 0));
}

// How a field compares with the parent's, by its reduction in the table of
// fields: Same, or a rule of its own.
namespace rule {

template <typename T>
bool Same(const StyleRecordView& r, const StyleRecordView& parent, T StyleRecordView::*field) {
    return r.*field == parent.*field;
}

// Single spacing is the default whatever the parent says.
bool Spacing(const StyleRecordView& r, const StyleRecordView& parent, uint16_t StyleRecordView::*) {
    return (r.lineSpacing == parent.lineSpacing) | (r.lineSpacing == kSingleSpacing);
}

// The width is written with the sides only, so a width of its own keeps the
// frame even where the sides and the line are the parent's.
bool Frame(const StyleRecordView& r, const StyleRecordView& parent, uint16_t StyleRecordView::*) {
    return (r.frameFlags == parent.frameFlags) & (r.frameWidth == parent.frameWidth);
}

// As a width keeps the frame, a bullet or a hanging first line of its own
// keeps the list. The other list parameters are neither written nor
// compared, so they are not read.
bool List(const StyleRecordView& r, const StyleRecordView& parent, uint16_t StyleRecordView::*) {
    return (r.listType == parent.listType) & SameListLook(r, parent);
}

}  // namespace rule

}  // namespace

// Every test looks at the stored values alone, so the bits do not depend on
// the order in which they are cleared. Each gives its bit without a branch
// (the tests follow no pattern from style to style) and, like the rules,
// evaluates every comparison rather than stopping at the first.
DroppedAttributes InheritedAttributes(const StyleRecordView& r, const StyleRecordView& parent) {
    DroppedAttributes d = DroppedAttributes(SameFaceName(r, parent)) << kDropIndexFaceName;
#define RV12_DROP_TEST(name, Name, type, offset, group, flag, unset, reduction, ...)                 \
    RV12_RECORD_IF_VIEWED(reduction,                                                                 \
                          d |= DroppedAttributes(rule::reduction(r, parent, &StyleRecordView::name)) \
                               << kDropIndex##Name;)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_DROP_TEST)
#undef RV12_DROP_TEST
    return d;
}

}  // namespace rv12

// Running out of memory at any point of an export frees everything it made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "cssom/style_sheet.h"
#include "export/export_harness.h"
#include "export/export_styles.h"

namespace {

long failAfter = -1;  // successful allocations left before one fails; -1: none planned
long liveBlocks = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (failAfter == 0) {
        failAfter = -1;
        throw std::bad_alloc();
    }
    if (failAfter > 0) --failAfter;
    void* p = std::malloc(size != 0 ? size : 1);
    if (!p) throw std::bad_alloc();
    ++liveBlocks;
    return p;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    --liveBlocks;
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

// The other forms go through the two above, so that every block is counted
// and freed the way it was made.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace rv12 {
namespace {

using support::CharacterStyle;
using support::ParagraphStyle;

TEST(ExportOutOfMemory, EveryFailedAllocationLeavesNothingBehind) {
    support::DocumentDef doc;
    doc.styles = {ParagraphStyle("[NORMAL]"),
                  ParagraphStyle("Heading 1").FaceName("Arial").FontHeight(-320).FontWeight(700).LineSpacing(150),
                  CharacterStyle("Strong").Parent(2).FontWeight(700).TextColor(0xFF).BackColor(0x40000000),
                  CharacterStyle(std::string(120, 'L')).FrameFlags(0x4F).FrameWidth(20).ListType(3)};
    const support::BuiltDocument built = support::BuildDocument(doc);
    const StyleList list = testing::RecordsOf(built);

    bool completed = false;
    for (long succeeding = 0; !completed; ++succeeding) {
        ASSERT_LT(succeeding, 100000) << "the export never completed";
        const long before = liveBlocks;
        {
            testing::StringSink sink;
            sink.text.reserve(4096);
            sink.ruleEnds.reserve(16);
            StyleSheet sheet;
            failAfter = succeeding;
            try {
                ExportStyles(list, sheet);
                WriteRules(sheet, sink);
                completed = true;
            } catch (const std::bad_alloc&) {
            }
            failAfter = -1;
            if (completed) {
                EXPECT_EQ(sink.ruleEnds.size(), 3u);
            }
        }
        ASSERT_EQ(liveBlocks, before) << "after failing allocation " << succeeding;
    }
}

}  // namespace
}  // namespace rv12

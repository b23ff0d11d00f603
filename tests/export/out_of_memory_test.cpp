// Running out of memory at any point of an export frees everything it made.
#include <gtest/gtest.h>

#include <new>

#include "export/export_harness.h"
#include "export/export_styles.h"
#include "support/heap_faults.h"

namespace rv12 {
namespace {

using support::CharacterStyle;
using support::ParagraphStyle;

TEST(ExportOutOfMemory, EveryFailedAllocationLeavesNothingBehind) {
    if (!testing::HeapFaultsAvailable())
        GTEST_SKIP() << "operator new belongs to the sanitizer runtime here";
    support::DocumentDef doc;
    doc.styles = {
        ParagraphStyle("[NORMAL]"),
        ParagraphStyle("Heading 1").FaceName("Arial").FontHeight(-320).FontWeight(700).LineSpacing(150),
        CharacterStyle("Strong").Parent(2).FontWeight(700).TextColor(0xFF).BackColor(0x40000000),
        CharacterStyle(std::string(120, 'L')).FrameFlags(0x4F).FrameWidth(20).ListType(3)};
    const support::BuiltDocument built = support::BuildDocument(doc);
    const StyleList list = testing::RecordsOf(built);

    bool completed = false;
    for (long succeeding = 0; !completed; ++succeeding) {
        ASSERT_LT(succeeding, 100000) << "the export never completed";
        const int64_t before = testing::LiveAllocations();
        {
            testing::StringSink sink;
            sink.text.reserve(4096);
            sink.ruleEnds.reserve(16);
            testing::HeapFault fault(uint64_t(succeeding) + 1);
            try {
                SheetWriter styles(list);
                styles.Write(sink);
                completed = true;
            } catch (const std::bad_alloc&) {
            }
            if (completed) {
                EXPECT_EQ(sink.ruleEnds.size(), 3u);
            }
        }
        ASSERT_EQ(testing::LiveAllocations(), before) << "after failing allocation " << succeeding;
    }
}

}  // namespace
}  // namespace rv12

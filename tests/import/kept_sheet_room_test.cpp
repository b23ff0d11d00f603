#include "import/kept_sheet_room.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "keywords/keywords.h"

namespace rv12 {
namespace {

// At least the rules given, and more until the sheet holds the room asked for.
void Fill(StyleSheet& sheet, size_t roomBytes, size_t rules = 1) {
    static const std::string source = "12pt";
    sheet.ViewTextsOf(source);
    for (size_t i = 0; i < rules || sheet.RoomBytes() < roomBytes; ++i) {
        sheet.BeginRule();
        sheet.AddSelector("s" + std::to_string(i));
        sheet.AddDeclaration(prop::FontSize, source);
        sheet.AddDeclaration(prop::Color, "red");
        sheet.KeepRule();
    }
    sheet.FinishBuilding();
    sheet.NameCount();  // the index too
}

// A call after a huge one finds the room kept within the bound, and what it
// took beyond the bound given back; the sheet it finds is empty.
TEST(KeptSheetRoom, KeepsAThreadsRoomUpToTheBound) {
    std::thread([] {
        EXPECT_EQ(KeptSheetRoom::KeptBytes(), 0u) << "a new thread has nothing kept";
        std::unique_ptr<StyleSheet> sheet = KeptSheetRoom::Take();
        Fill(*sheet, 3 * KeptSheetRoom::kMaxKeptBytes);
        const StyleSheet* huge = sheet.get();
        KeptSheetRoom::Return(std::move(sheet));
        const size_t kept = KeptSheetRoom::KeptBytes();
        EXPECT_LE(kept, KeptSheetRoom::kMaxKeptBytes);
        EXPECT_GT(kept, KeptSheetRoom::kMaxKeptBytes / 2) << "the room up to the bound is kept";

        sheet = KeptSheetRoom::Take();
        EXPECT_EQ(sheet.get(), huge) << "the thread's own sheet comes back";
        EXPECT_EQ(KeptSheetRoom::KeptBytes(), 0u) << "nothing is kept while the sheet is taken";
        EXPECT_TRUE(sheet->GetRules().empty());
        EXPECT_EQ(sheet->NameCount(), 0u);
        Fill(*sheet, 1);
        ResolvedStyle style;
        sheet->ResolveInto("s0", style);
        EXPECT_EQ(style.ValueRef(prop::Color), "red");
        EXPECT_EQ(sheet->NameCount(), 1u);
        KeptSheetRoom::Return(std::move(sheet));
        EXPECT_LE(KeptSheetRoom::KeptBytes(), KeptSheetRoom::kMaxKeptBytes);
    }).join();
}

// Threads that import at once each have a sheet of their own; no more than
// kMaxRooms of them keep one, and a thread that took over a room finds its
// own sheet there.
TEST(KeptSheetRoom, ThreadsKeepSheetsOfTheirOwn) {
    constexpr size_t kThreads = KeptSheetRoom::kMaxRooms + 2;
    std::vector<std::unique_ptr<StyleSheet>> taken(kThreads);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&taken, t] { taken[t] = KeptSheetRoom::Take(); });
    for (std::thread& thread : threads) thread.join();
    std::set<const StyleSheet*> distinct;
    for (const auto& sheet : taken) distinct.insert(sheet.get());
    EXPECT_EQ(distinct.size(), kThreads);
    for (auto& sheet : taken) sheet.reset();

    // Each thread keeps a sheet and takes it again; the threads that end
    // leave their rooms to the ones after.
    size_t keptAtOnce = 0;
    for (size_t t = 0; t < kThreads; ++t) {
        std::thread([&keptAtOnce] {
            std::unique_ptr<StyleSheet> sheet = KeptSheetRoom::Take();
            Fill(*sheet, 1 << 16);
            const StyleSheet* mine = sheet.get();
            KeptSheetRoom::Return(std::move(sheet));
            if (KeptSheetRoom::KeptBytes() > 0) ++keptAtOnce;
            sheet = KeptSheetRoom::Take();
            EXPECT_EQ(sheet.get(), mine);
            KeptSheetRoom::Return(std::move(sheet));
        }).join();
    }
    EXPECT_EQ(keptAtOnce, kThreads);
}

}  // namespace
}  // namespace rv12

#include "import/kept_sheet_room.h"

#include <gtest/gtest.h>

#include <atomic>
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
        {
            KeptSheetRoom::Lease huge;
            EXPECT_EQ(huge.Sheet().RoomBytes(), 0u);
            Fill(huge.Sheet(), 3 * KeptSheetRoom::kMaxKeptBytes);
        }
        const size_t kept = KeptSheetRoom::KeptBytes();
        EXPECT_LE(kept, KeptSheetRoom::kMaxKeptBytes);
        EXPECT_GT(kept, KeptSheetRoom::kMaxKeptBytes / 2) << "the room up to the bound is kept";
        {
            KeptSheetRoom::Lease small;
            StyleSheet& sheet = small.Sheet();
            EXPECT_EQ(sheet.RoomBytes(), kept) << "the thread's room comes back";
            EXPECT_EQ(KeptSheetRoom::KeptBytes(), 0u) << "nothing is kept while the room is taken";
            EXPECT_TRUE(sheet.GetRules().empty());
            EXPECT_EQ(sheet.NameCount(), 0u);
            Fill(sheet, 0, 2);
            ResolvedStyle style;
            sheet.ResolveInto("s1", style);
            EXPECT_EQ(style.ValueRef(prop::Color), "red");
            EXPECT_EQ(sheet.NameCount(), 2u);
            // Only an array the bound left out is made anew.
            EXPECT_LE(sheet.RoomBytes(), kept + 4096) << "a small sheet takes little fresh room";
        }
        EXPECT_LE(KeptSheetRoom::KeptBytes(), KeptSheetRoom::kMaxKeptBytes);
        EXPECT_GT(KeptSheetRoom::KeptBytes(), KeptSheetRoom::kMaxKeptBytes / 2);
    }).join();
}

// Threads alive at once keep rooms of their own, no more than kMaxRooms of
// them: the thread that imported least recently gives its room up to a
// newcomer. A thread on its own finds its room again.
TEST(KeptSheetRoom, AtMostFourThreadsKeepRoom) {
    constexpr size_t kThreads = KeptSheetRoom::kMaxRooms + 2;
    std::atomic<size_t> returned{0}, checked{0}, keeping{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            {
                KeptSheetRoom::Lease lease;
                Fill(lease.Sheet(), 1 << 16);
            }
            ++returned;
            while (returned.load() < kThreads) std::this_thread::yield();
            if (KeptSheetRoom::KeptBytes() > 0) ++keeping;
            ++checked;
            // Alive until every thread has looked, so that none takes over
            // the number of one that ended.
            while (checked.load() < kThreads) std::this_thread::yield();
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(keeping.load(), KeptSheetRoom::kMaxRooms);

    std::thread([] {
        {
            KeptSheetRoom::Lease lease;
            Fill(lease.Sheet(), 1 << 16);
        }
        const size_t kept = KeptSheetRoom::KeptBytes();
        EXPECT_GT(kept, 0u);
        KeptSheetRoom::Lease again;
        EXPECT_EQ(again.Sheet().RoomBytes(), kept);
    }).join();
}

}  // namespace
}  // namespace rv12

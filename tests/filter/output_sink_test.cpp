// The buffer's flush policy against a recording target, and the file and
// memory targets on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filter_result.h"
#include "filter/output_sink.h"
#include "support/host_file.h"

#ifndef _WIN32
#include "platform/fault_injection.h"
#endif

namespace rv12::testing {
namespace {

// Feeds rules of chosen sizes through OutputSink into a target that notes the size of each Write
// and joins the text, so both the cuts and the content can be compared. The memory and file
// targets are then driven directly, with Prepare first and the writes after it; the memory output
// ends with Release, which hands over its block. Failures arrive as a thrown FilterError, provoked
// by failNext, by a read-only file or by an injected fault in a platform call. Counts of live
// blocks show who still owns memory.
class RecordingTarget final : public OutputTarget {
public:
    void Write(const char* data, size_t size) override {
        // Throws before anything is recorded, so a refused piece leaves pieces and text as they
        // were. The flag is not cleared here: later writes fail too until the test resets it.
        if (failNext) Fail(FilterResult::OutputError);
        pieces.push_back(size);
        text.append(data, size);
    }
    std::vector<size_t> pieces;
    std::string text;
    bool failNext = false;
};

std::string Rule(size_t size, char fill) { return std::string(size, fill); }

TEST(OutputSink, FlushesBetweenRulesOnceTheThresholdIsReached) {
    struct Case {
        const char* what;
        std::vector<size_t> rules;
        std::vector<size_t> pieces;  // after the last rule and the final flush
    };
    // Two limits show in the numbers: 6000 bytes at the end of a rule, and 8000 bytes at any
    // point. With rules of 5000, 999 and 1000 the buffer holds 5999 after the second and waits,
    // then 6999 after the third and goes out whole. With 5999 and 3000 it fills at 8000 in the
    // middle of the rule; the 999 bytes left over and the next 5 make the last piece of 1004.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"13 rules of 500", std::vector<size_t>(13, 500), {6000, 500}},
        {"just under", {5999}, {5999}},
        {"just at", {6000, 10}, {6000, 10}},
        {"over between rules", {5000, 999, 1000, 7}, {6999, 7}},
        {"a rule that fills the buffer", {5999, 2001, 1}, {8000, 1}},
        {"a piece larger than the buffer", {20000, 3}, {8000, 8000, 4003}},
        {"a rule that runs past the buffer", {5999, 3000, 5}, {8000, 1004}},
        {"a rule that ends at the buffer's end", {5999, 2001}, {8000}},
    };
    // Written in place (Room and Commit) where the sink has the room, the
    // pieces must be the ones Append gives.
    for (const bool inPlace : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (inPlace ? ", in place" : ", appended");
            RecordingTarget target;
            OutputSink sink(target);
            std::string expected;
            char fill = 'a';
            for (size_t size : c.rules) {
                // Each rule gets its own letter, so text that is lost, doubled or out of order
                // shows in the comparison.
                const std::string rule = Rule(size, fill++);
                expected += rule;
                char* room = inPlace ? sink.Room(rule.size()) : nullptr;
                if (room) {
                    rule.copy(room, rule.size());
                    sink.Commit(rule.size());
                } else {
                    // Room may return null only for a rule larger than kRoomBeyondBuffer; up to
                    // that size it must find space however full the buffer is.
                    EXPECT_FALSE(inPlace && size <= OutputSink::kRoomBeyondBuffer) << what;
                    sink.Append(rule.data(), rule.size());
                }
                // The 6000-byte threshold acts here and not inside a rule, which is why a rule of
                // 6000 goes out before the next one of 10 is added.
                sink.RuleEnded();
            }
            // Sends what stayed below the threshold. When the last rule ended exactly at 8000
            // nothing is left, and no empty piece may be added.
            sink.Flush();
            EXPECT_EQ(target.pieces, c.pieces) << what;
            EXPECT_EQ(target.text, expected) << what;
            EXPECT_EQ(sink.TotalWritten(), expected.size()) << what;
        }
    }
}

TEST(OutputSink, FailedFlushCountsNothing) {
    RecordingTarget target;
    OutputSink sink(target);
    sink.Append("abc", 3);
    sink.Flush();
    sink.Append("def", 3);
    target.failNext = true;
    try {
        sink.Flush();
        ADD_FAILURE() << "the target's failure must come through";
    } catch (const FilterError& error) {
        EXPECT_EQ(error.result, FilterResult::OutputError);
    }
    // The 3 bytes of the first flush. Adding the refused 3 would report text the target never
    // took.
    EXPECT_EQ(sink.TotalWritten(), 3u);
}

TEST(MemoryOutput, BlockHoldsTheTextAndOneZeroByte) {
    MemoryOutput output;
    output.Prepare();
    output.Write("abc", 3);
    output.Write("de", 2);
    // An empty write is valid and must change neither the text nor the size.
    output.Write("", 0);
    HGLOBAL block = output.Release();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), 6u);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    // The length is given on both sides so that the closing zero byte is compared as well.
    EXPECT_EQ(std::string(bytes, 6), std::string("abcde\0", 6));
    GlobalUnlock(block);
    // Release gives up ownership: a second call has nothing to return, and the block freed below
    // is not freed again by the output.
    EXPECT_EQ(output.Release(), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);

    MemoryOutput fresh;
    fresh.Prepare();
    HGLOBAL one = fresh.Release();
    // With no text written, the block still holds its zero byte.
    EXPECT_EQ(GlobalSize(one), 1u);
    EXPECT_EQ(*static_cast<const char*>(GlobalLock(one)), '\0');
    GlobalUnlock(one);
    GlobalFree(one);
}

#ifndef _WIN32
// The block grows by doubling, not by each piece, and is cut to the text and
// its zero byte when handed over, whatever its size was.
TEST(MemoryOutput, GrowsGeometricallyAndHandsOverTheExactSize) {
    using faults::Service;
    // The small counts cover the first growths, 1000 the long run: ten doublings multiply a size
    // by 1024, enough to get from one piece of about 6000 bytes to all 1000 of them.
    for (size_t pieces : {size_t(1), size_t(2), size_t(3), size_t(1000)}) {
        faults::Reset();
        MemoryOutput output;
        output.Prepare();
        std::string expected;
        for (size_t i = 0; i < pieces; ++i) {
            const std::string piece = Rule(6000 + i % 7, char('a' + i % 26));
            output.Write(piece.data(), piece.size());
            expected += piece;
        }
        // 1000 pieces of about 6000 bytes: a resize per piece would be 1000.
        EXPECT_LE(faults::CallCount(Service::GlobalReAlloc), 12u) << pieces;
        // Cutting the block is itself a resize, so the calls are counted before this.
        HGLOBAL block = output.Release();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), expected.size() + 1) << pieces;
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, expected.size() + 1), expected + '\0') << pieces;
        GlobalUnlock(block);
        GlobalFree(block);
    }
    faults::Reset();
}

// When the block cannot be cut at hand-over, nothing is handed over and the
// block stays with the output, which frees it.
TEST(MemoryOutput, ABlockThatCannotBeCutStaysWithTheOutput) {
    using faults::Service;
    const size_t before = faults::LiveBlocks();
    {
        MemoryOutput output;
        output.Prepare();
        output.Write("abc", 3);
        output.Write("de", 2);  // the block (8 bytes) is now larger than the text
        faults::Reset();
        // The next resize is the one Release makes to cut 8 bytes down to 6.
        faults::FailNthCall(Service::GlobalReAlloc, 1);
        try {
            output.Release();
            ADD_FAILURE() << "the failed resize must come through";
        } catch (const FilterError& error) {
            EXPECT_EQ(error.result, FilterResult::OutOfMemory);
        }
        faults::Reset();
        // Counted while the output is alive and still holds the block; the count after the scope
        // is taken once its destructor has run.
        EXPECT_EQ(faults::LiveBlocks(), before + 1);
    }
    EXPECT_EQ(faults::LiveBlocks(), before);
}

TEST(MemoryOutput, FreesABlockThatWasNotTakenAndSurvivesFailures) {
    using faults::Service;
    const size_t before = faults::LiveBlocks();
    {
        MemoryOutput output;
        output.Prepare();
        output.Write("abc", 3);
        EXPECT_EQ(faults::LiveBlocks(), before + 1);
        // Three more bytes do not fit the block, so Write has to resize it and lock it, and either
        // step can fail.
        for (Service service : {Service::GlobalReAlloc, Service::GlobalLock}) {
            faults::Reset();
            faults::FailNthCall(service, 1);
            try {
                output.Write("xyz", 3);
                ADD_FAILURE() << "service " << int(service);
            } catch (const FilterError& error) {
                EXPECT_EQ(error.result, FilterResult::OutOfMemory);
            }
        }
        faults::Reset();
        // Neither failed write may have moved the end of the text: this byte must land right after
        // "abc".
        output.Write("d", 1);
        HGLOBAL block = output.Release();
        // After a failed lock the block may have grown, but the text is whole.
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        EXPECT_STREQ(bytes, "abcd");
        GlobalUnlock(block);
        GlobalFree(block);
        // A second block that is never released, left for the destructor to free.
        output.Prepare();
    }
    EXPECT_EQ(faults::LiveBlocks(), before);

    faults::FailNthCall(Service::GlobalAlloc, 1);
    MemoryOutput failing;
    try {
        failing.Prepare();
        ADD_FAILURE();
    } catch (const FilterError& error) {
        EXPECT_EQ(error.result, FilterResult::OutOfMemory);
    }
    faults::Reset();
    // The output is still in scope here, so an equal count means that the failed Prepare left it
    // without a block.
    EXPECT_EQ(faults::LiveBlocks(), before);
}
#endif

TEST(FileOutput, CutsAtThePositionAndWrites) {
    HostFile file("0123456789");
    ASSERT_TRUE(file.Valid());
    // Prepare cuts at the host's current position: 3 keeps "012" and drops the other seven bytes.
    file.Seek(3);
    FileOutput output(file.Handle());
    output.Prepare();
    EXPECT_EQ(file.Contents(), "012");
    output.Write("abc", 3);
    output.Write("de", 2);
    EXPECT_EQ(file.Contents(), "012abcde");

    HostFile readOnly("0123", HostFile::Access::ReadOnly);
    FileOutput refused(readOnly.Handle());
    // Write is tried even though Prepare has failed, because each must report the error by itself.
    for (int step = 0; step < 2; ++step) {
        try {
            if (step == 0)
                refused.Prepare();
            else
                refused.Write("x", 1);
            ADD_FAILURE() << "step " << step;
        } catch (const FilterError& error) {
            EXPECT_EQ(error.result, FilterResult::OutputError);
        }
    }
    EXPECT_EQ(readOnly.Contents(), "0123");
}

}  // namespace
}  // namespace rv12::testing

// The host may call from several threads at once: every call keeps its
// state to itself, so concurrent imports and exports of different inputs
// give exactly the bytes of the same calls made one after another.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "document_builder.h"
#include "global_memory.h"
#include "rv12_css.h"
#include "support/host_file.h"
#include "support/samples.h"
#include "support/style_block_check.h"

namespace rv12::testing {
namespace {

// One call and the bytes it produced: a style block's used part, or the
// exported text; prefixed by the result code so that codes compare too.
struct Job {
    enum class Kind { Import, MemoryExport, FileExport } kind;
    std::vector<uint8_t> input;  // text or document block
};

std::string Perform(const Job& job) {
    std::string result;
    if (job.kind == Job::Kind::Import) {
        void* slot = nullptr;
        const uint16_t code = RV_Ex_Import(0, 0, job.input.data(), &slot, 0, 0);
        result = std::to_string(code) + ":";
        if (slot) {
            const std::vector<uint8_t> block = BlockBytes(slot);
            result.append(block.begin(), block.end());
            GlobalFree(slot);
        }
        return result;
    }
    support::GlobalMemory doc = support::CopyToGlobalMemory(job.input);
    uint32_t length = 0;
    if (job.kind == Job::Kind::MemoryExport) {
        void* slot = nullptr;
        const uint16_t code = RV_Ex_Export(doc.Get(), RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
        result = std::to_string(code) + ":";
        if (slot) {
            const std::vector<uint8_t> text = BlockBytes(slot);
            result.append(text.begin(), text.begin() + std::min<size_t>(length, text.size()));
            GlobalFree(slot);
        }
        return result;
    }
    testing::HostFile file;
    const uint16_t code = RV_Ex_Export(doc.Get(), file.Handle(), nullptr, nullptr, &length);
    return std::to_string(code) + ":" + file.Contents();
}

std::vector<uint8_t> Zero(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> Utf16(const std::string& text) { return rv12::support::Utf16Text(text); }

std::vector<Job> Jobs() {
    std::vector<Job> jobs;
    const std::string sheet = SampleStyleSheet();
    jobs.push_back({Job::Kind::Import, Zero(sheet)});
    jobs.push_back({Job::Kind::Import, Utf16(sheet)});
    jobs.push_back({Job::Kind::Import, Zero(LargeStyleSheet())});
    // Different texts per job, so that crossed state would show.
    for (int i = 0; i < 6; ++i) {
        jobs.push_back({Job::Kind::Import,
                        Zero("p.thread" + std::to_string(i) + " { margin: " + std::to_string(i) +
                             "pt; color: #" + std::to_string(111111 * (i + 1)) + " }\n" + sheet)});
    }
    jobs.push_back({Job::Kind::Import, Zero("/* nothing but a comment */")});
    for (const auto& doc : SampleDocuments()) {
        const std::vector<uint8_t> bytes = support::BuildDocument(doc.definition).bytes;
        jobs.push_back({Job::Kind::MemoryExport, bytes});
        jobs.push_back({Job::Kind::FileExport, bytes});
    }
    for (const auto& doc : RefusedDocuments()) {
        jobs.push_back({Job::Kind::MemoryExport, support::BuildDocument(doc.definition).bytes});
    }
    return jobs;
}

TEST(Concurrency, ParallelCallsGiveTheBytesOfSerialCalls) {
    const std::vector<Job> jobs = Jobs();
    std::vector<std::string> serial;
    for (const Job& job : jobs) serial.push_back(Perform(job));

    constexpr int kThreads = 8;
    constexpr int kRounds = 3;
    std::atomic<int> mismatches{0};
    std::vector<std::string> firstMismatch(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            // Each thread walks the jobs from its own starting point, so that
            // different calls overlap.
            for (int round = 0; round < kRounds; ++round) {
                for (size_t i = 0; i < jobs.size(); ++i) {
                    const size_t j = (i + size_t(t) * 3 + size_t(round)) % jobs.size();
                    if (Perform(jobs[j]) != serial[j] && mismatches.fetch_add(1) == 0)
                        firstMismatch[t] = "job " + std::to_string(j);
                }
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0) << [&] {
        std::string which;
        for (const auto& m : firstMismatch) which += m;
        return which;
    }();
    // The serial results themselves are meaningful: all but the refused ones succeed.
    size_t succeeded = 0;
    for (const auto& r : serial) succeeded += r.compare(0, 2, "0:") == 0;
    EXPECT_GE(succeeded, jobs.size() - RefusedDocuments().size() - 1);
}

}  // namespace
}  // namespace rv12::testing

// Every failing resource, at every point of a representative export (to a
// file and to memory) and import: the call answers the resource's code,
// writes only the slots it may, leaves no block behind and leaks nothing.
// The platform's fault seam exists in the portable build only.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document_builder.h"
#include "global_memory.h"
#include "platform/fault_injection.h"
#include "rv12_css.h"
#include "support/heap_faults.h"
#include "support/host_file.h"
#include "support/samples.h"
#include "support/style_block_check.h"

namespace rv12::testing {
namespace {

using faults::Service;

void* const kSentinel = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
constexpr uint32_t kLengthSentinel = 0xA5A5A5A5;

// What one entry point call did, measured around the call alone so that the
// harness's own allocations and block calls do not count.
struct CallRecord {
    uint16_t code = 0;
    int64_t heapDelta = 0;    // operator new blocks still live
    int64_t blocksDelta = 0;  // global memory blocks still live
    uint64_t serviceCalls = 0;
    uint64_t allocations = 0;
    bool heapFaultFired = false;
};

// The planned fault: the k-th call of a platform service, or (with
// g_countHeap) the k-th heap allocation; k 0 only counts. It applies to
// the entry point call alone.
Service g_service = Service::Count;
uint64_t g_serviceFaultAt = 0;
bool g_countHeap = false;
uint64_t g_heapFaultAt = 0;
CallRecord g_last;

template <typename Call>
uint16_t Record(Call call) {
    CallRecord record;
    const int64_t heap = LiveAllocations();
    const size_t blocks = faults::LiveBlocks();
    faults::Reset();
    if (g_service != Service::Count && g_serviceFaultAt != 0)
        faults::FailNthCall(g_service, g_serviceFaultAt);
    if (g_countHeap) {
        HeapFault fault(g_heapFaultAt);
        record.code = call();
        record.allocations = fault.Allocations();
        record.heapFaultFired = fault.Fired();
    } else {
        record.code = call();
    }
    if (g_service != Service::Count) record.serviceCalls = faults::CallCount(g_service);
    faults::Reset();
    record.heapDelta = LiveAllocations() - heap;
    record.blocksDelta = int64_t(faults::LiveBlocks()) - int64_t(blocks);
    g_last = record;
    return record.code;
}

// One call under test: answers its code, checks what the host sees after
// it, and leaves the output of a success (or what a failure left) in *out.
struct Operation {
    std::string name;
    std::function<uint16_t(std::string* out)> run;
};

Operation MemoryExport(const std::vector<uint8_t>& document) {
    auto doc = std::make_shared<support::GlobalMemory>(support::CopyToGlobalMemory(document));
    return {"memory export", [doc](std::string* out) {
                void* slot = kSentinel;
                uint32_t length = kLengthSentinel;
                const uint16_t code = Record([&] {
                    return RV_Ex_Export(doc->Get(), RV12_MEMORY_OUTPUT, &slot, nullptr, &length);
                });
                out->clear();
                if (code != 0) {
                    EXPECT_EQ(slot, kSentinel) << "a failed export wrote the handle slot";
                    EXPECT_EQ(length, kLengthSentinel) << "a failed export wrote the length slot";
                    return code;
                }
                EXPECT_EQ(CheckExportBlock(slot, length), "");
                const std::vector<uint8_t> bytes = BlockBytes(slot);
                out->assign(bytes.begin(), bytes.begin() + std::min<size_t>(length, bytes.size()));
                EXPECT_EQ(GlobalFree(slot), nullptr);
                return code;
            }};
}

// Into a file that holds the host's own bytes before the position it set.
Operation FileExport(const std::vector<uint8_t>& document) {
    auto doc = std::make_shared<support::GlobalMemory>(support::CopyToGlobalMemory(document));
    return {"file export", [doc](std::string* out) {
                const std::string prefix = "kept by the host";
                testing::HostFile file(prefix + " and text the export cuts off");
                file.Seek(long(prefix.size()));
                uint32_t length = kLengthSentinel;
                const uint16_t code = Record(
                    [&] { return RV_Ex_Export(doc->Get(), file.Handle(), nullptr, nullptr, &length); });
                const std::string contents = file.Contents();
                EXPECT_EQ(contents.compare(0, prefix.size(), prefix), 0)
                    << "the host's bytes were touched";
                if (code != 0) {
                    EXPECT_EQ(length, kLengthSentinel) << "a failed export wrote the length slot";
                } else {
                    EXPECT_EQ(length, contents.size() - prefix.size());
                }
                *out = contents.size() > prefix.size() ? contents.substr(prefix.size()) : std::string();
                return code;
            }};
}

Operation Import(const std::string& name, std::vector<uint8_t> text) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(text));
    return {name, [bytes](std::string* out) {
                void* slot = kSentinel;
                const uint16_t code =
                    Record([&] { return RV_Ex_Import(0, 0, bytes->data(), &slot, 0, 0); });
                out->clear();
                if (code != 0) {
                    EXPECT_EQ(slot, nullptr) << "a failed import left no null handle";
                    return code;
                }
                EXPECT_EQ(CheckStyleBlock(slot), "");
                const std::vector<uint8_t> block = BlockBytes(slot);
                out->assign(block.begin(), block.end());
                EXPECT_EQ(GlobalFree(slot), nullptr);
                return code;
            }};
}

std::vector<uint8_t> Document(const char* name) {
    for (const auto& doc : SampleDocuments()) {
        if (doc.name == name) return support::BuildDocument(doc.definition).bytes;
    }
    ADD_FAILURE() << "no sample document " << name;
    return {};
}

std::vector<uint8_t> Ansi(const std::string& css) {
    std::vector<uint8_t> bytes(css.begin(), css.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> Utf16(const std::string& css) { return rv12::support::Utf16Text(css); }

// What a failed file export leaves is the start of the full text.
void LeavesAPrefix(const std::string& output, const std::string& full) {
    EXPECT_LT(output.size(), full.size());
    EXPECT_EQ(full.compare(0, output.size(), output), 0)
        << "the file holds text that is not the export's";
}

// Refused before the file was cut off.
void LeavesTheFileAsItWas(const std::string& output, const std::string&) {
    EXPECT_EQ(output, " and text the export cuts off");
}

using Expected = std::function<uint16_t(uint64_t k)>;
Expected Always(uint16_t code) {
    return [code](uint64_t) { return code; };
}

class FaultInjection : public ::testing::Test {
protected:
    void TearDown() override {
        g_service = Service::Count;
        g_serviceFaultAt = 0;
        g_countHeap = false;
        g_heapFaultAt = 0;
    }

    // Fails the k-th call of the service for every k the operation makes,
    // expecting the code expected(k); answers how many calls there were.
    static uint64_t Sweep(
        const Operation& op, Service service, const std::string& serviceName, const Expected& expected,
        const std::function<void(const std::string&, const std::string&)>& onFailure = {}) {
        std::string full;
        g_service = service;
        g_serviceFaultAt = 0;
        op.run(&full);  // process-wide state comes into being on first use
        EXPECT_EQ(op.run(&full), 0) << op.name << " fails without a fault";
        const uint64_t calls = g_last.serviceCalls;
        for (uint64_t k = 1; k <= calls; ++k) {
            SCOPED_TRACE(op.name + ", " + serviceName + " call " + std::to_string(k) + " of " +
                         std::to_string(calls));
            std::string output;
            g_serviceFaultAt = k;
            const uint16_t code = op.run(&output);
            EXPECT_EQ(code, expected(k));
            if (code != 0) {
                EXPECT_EQ(g_last.blocksDelta, 0) << "a block was left behind";
                EXPECT_EQ(g_last.heapDelta, 0) << "heap memory leaked";
                if (onFailure) onFailure(output, full);
            }
            if (HasFailure()) break;
        }
        std::string output;
        g_serviceFaultAt = calls + 1;
        EXPECT_EQ(op.run(&output), 0) << op.name << ": a fault past the last call";
        EXPECT_EQ(output, full) << op.name << ": the output differs from an undisturbed call's";
        g_service = Service::Count;
        g_serviceFaultAt = 0;
        return calls;
    }
};

TEST_F(FaultInjection, MemoryExportAnswersOutOfMemoryForEveryFailedBlockCall) {
    // Several flushes, so that the block is locked more than once; it is
    // made at the text's size once, before any text.
    const Operation op = MemoryExport(Document("many-styles"));
    EXPECT_EQ(Sweep(op, Service::GlobalAlloc, "GlobalAlloc", Always(3)), 1u);
    EXPECT_EQ(Sweep(op, Service::GlobalReAlloc, "GlobalReAlloc", Always(3)), 1u);
    // The first lock is the document's: a document that cannot be locked is invalid input.
    EXPECT_GE(Sweep(op, Service::GlobalLock, "GlobalLock",
                    [](uint64_t k) { return uint16_t(k == 1 ? 1 : 3); }),
              3u);
}

TEST_F(FaultInjection, FileExportAnswersOutputErrorForEveryFailedOrShortWrite) {
    const Operation op = FileExport(Document("many-styles"));
    EXPECT_GE(Sweep(op, Service::WriteFile, "WriteFile", Always(5), LeavesAPrefix), 2u);
    EXPECT_GE(Sweep(op, Service::ShortWrite, "short WriteFile", Always(5), LeavesAPrefix), 2u);
    EXPECT_EQ(Sweep(op, Service::SetEndOfFile, "SetEndOfFile", Always(5), LeavesTheFileAsItWas), 1u);
    EXPECT_EQ(Sweep(op, Service::GlobalLock, "GlobalLock", Always(1), LeavesTheFileAsItWas), 1u);
    EXPECT_EQ(Sweep(op, Service::GlobalAlloc, "GlobalAlloc", Always(3)), 0u) << "a file needs no block";
}

TEST_F(FaultInjection, ExportOfANameTheCodePageCannotTakeIsAnInvalidStyleName) {
    // An ASCII name is its own ANSI text and is never converted; these are.
    support::DocumentDef doc;
    doc.styles = {support::ParagraphStyle("\xC3\x9C"
                                          "berschrift")
                      .FontWeight(700),
                  support::CharacterStyle("Zitat \xC3\xBC"
                                          "ber Zeilen")
                      .Italic(1),
                  support::ParagraphStyle("Plain").FontHeight(-240),
                  support::ParagraphStyle("Caf\xC3\xA9 noir").Underline(1),
                  support::CharacterStyle("Stra\xC3\x9F"
                                          "e")
                      .TextColor(0xFF)};
    const Operation op = MemoryExport(support::BuildDocument(doc).bytes);
    EXPECT_GE(Sweep(op, Service::WideCharToMultiByte, "WideCharToMultiByte", Always(11)), 4u);
}

TEST_F(FaultInjection, ImportAnswersOutOfMemoryForEveryFailedBlockCall) {
    // The large sheet outgrows the working buffer: the block grows in pieces
    // and is locked for the duplicate search.
    const Operation large = Import("large import", Ansi(LargeStyleSheet()));
    EXPECT_EQ(Sweep(large, Service::GlobalAlloc, "GlobalAlloc", Always(3)), 1u);
    EXPECT_GE(Sweep(large, Service::GlobalReAlloc, "GlobalReAlloc", Always(3)), 1u);
    EXPECT_GE(Sweep(large, Service::GlobalLock, "GlobalLock", Always(3)), 3u);

    const Operation small = Import("small import", Ansi(SampleStyleSheet()));
    EXPECT_GE(Sweep(small, Service::GlobalAlloc, "GlobalAlloc", Always(3)) +
                  Sweep(small, Service::GlobalReAlloc, "GlobalReAlloc", Always(3)),
              1u);
    EXPECT_GE(Sweep(small, Service::GlobalLock, "GlobalLock", Always(3)), 1u);
}

TEST_F(FaultInjection, ImportOfUtf16ThatCannotBeConvertedIsInvalidInput) {
    const Operation op = Import("UTF-16 import", Utf16(SampleStyleSheet()));
    EXPECT_GE(Sweep(op, Service::WideCharToMultiByte, "WideCharToMultiByte", Always(1)), 1u);
    EXPECT_GE(Sweep(op, Service::GlobalLock, "GlobalLock", Always(3)), 1u);
}

// A name that cannot be widened is stored as an empty name: the block must
// stay well formed (checked inside the operation).
TEST_F(FaultInjection, ImportOfANameTheCodePageCannotWidenStillSucceeds) {
    const Operation op = Import("import", Ansi(SampleStyleSheet()));
    EXPECT_GE(Sweep(op, Service::MultiByteToWideChar, "MultiByteToWideChar", Always(0)), 1u);
}

// Every allocation from the heap fails in turn. Heap exhaustion is a general
// failure; the exception is an allocation the portable GlobalAlloc makes for
// its own bookkeeping (at most three per call), which fails that GlobalAlloc
// and so the call with out of memory.
class HeapExhaustion : public FaultInjection {
protected:
    void SetUp() override {
        if (!HeapFaultsAvailable()) GTEST_SKIP() << "operator new belongs to the sanitizer runtime here";
    }

    static void Sweep(const Operation& op) {
        std::string output;
        op.run(&output);                   // process-wide state comes into being on first use
        g_service = Service::GlobalAlloc;  // counted only
        g_countHeap = true;
        g_heapFaultAt = 0;
        ASSERT_EQ(op.run(&output), 0) << op.name;
        const uint64_t allocations = g_last.allocations;
        const uint64_t blockCalls = g_last.serviceCalls;
        ASSERT_GT(allocations, 0u) << op.name;
        uint64_t outOfMemory = 0;
        for (uint64_t k = 1; k <= allocations; ++k) {
            SCOPED_TRACE(op.name + ", allocation " + std::to_string(k) + " of " +
                         std::to_string(allocations));
            g_heapFaultAt = k;
            const uint16_t code = op.run(&output);
            ASSERT_TRUE(g_last.heapFaultFired) << "the call made fewer allocations than before";
            if (code == 3)
                ++outOfMemory;
            else
                EXPECT_EQ(code, 9);
            EXPECT_EQ(g_last.blocksDelta, 0) << "a block was left behind";
            EXPECT_EQ(g_last.heapDelta, 0) << "heap memory leaked";
            if (HasFailure()) return;
        }
        EXPECT_LE(outOfMemory, 3 * blockCalls)
            << op.name << ": heap exhaustion reported as out of memory";
        g_heapFaultAt = allocations + 1;
        EXPECT_EQ(op.run(&output), 0) << op.name;
    }
};

TEST_F(HeapExhaustion, MemoryExport) {
    Sweep(MemoryExport(Document("typical")));
    Sweep(MemoryExport(Document("many-styles")));
}
TEST_F(HeapExhaustion, FileExport) { Sweep(FileExport(Document("typical"))); }
TEST_F(HeapExhaustion, Import) { Sweep(Import("import", Ansi(SampleStyleSheet()))); }
TEST_F(HeapExhaustion, Utf16Import) { Sweep(Import("UTF-16 import", Utf16(SampleStyleSheet()))); }

}  // namespace
}  // namespace rv12::testing

#endif  // !_WIN32

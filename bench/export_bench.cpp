// RV_Ex_Export end to end through the shared library: a host document block
// in, CSS text out, into a new memory block (freed, as a host would) or into
// a file (rewound before each call; the export cuts it off there). Series:
//   export/{memory,file}/corpus/<file>    the styles an import of each real
//                                         style sheet makes, as a document
//   export/memory/corpus-all-x<k>         those of all files, k times over
//   export/{memory,file}/styles/<N>       generated documents of N styles,
//                                         most of them based on another:
//                                         InputsPerRound(N) of them drawn
//                                         apart, one a call in turn, so that
//                                         a call meets records it has not
//                                         met a moment before
//   export/{memory,file}/one-document/<N> the first of them alone, exported
//                                         again and again
//   export/{memory,file}/repeated/<N>     the 1,000-style document's records
//                                         N / 1,000 times over: its size
//                                         grows, its pattern does not
// Bytes per second count the CSS text written. One more call of each,
// untimed, has its heap metered (peak and blocks asked for).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "heap_meter.h"
#include "host.h"
#include "inputs.h"
#include "rv12_css.h"
#include "summary_reporter.h"

namespace {

using namespace rv12::bench;

// Move-only because of the unique_ptr, so the builders below move it into their caches. The block
// stays alive for as long as the cache holds it.
struct Document {
    std::unique_ptr<HostBlock> block;
    long styles = 0;
};

// The round of distinct documents of styles styles each; the first is the
// document rv12_bench_tool write-documents writes.
const std::vector<Document>& GeneratedOf(int styles) {
    static std::map<int, std::vector<Document>> made;
    auto found = made.find(styles);
    if (found == made.end()) {
        std::vector<Document> docs;
        for (int variant = 0; variant < InputsPerRound(styles); ++variant) {
            docs.push_back(
                {std::make_unique<HostBlock>(GeneratedDocument(styles, uint32_t(variant))), styles});
        }
        found = made.emplace(styles, std::move(docs)).first;
    }
    return found->second;
}

// The 1,000-style document copies times over.
const Document& RepeatedOf(int copies) {
    static std::map<int, Document> made;
    auto found = made.find(copies);
    if (found == made.end()) {
        constexpr int kStyles = 1000;
        Document doc{std::make_unique<HostBlock>(RepeatedDocument(kStyles, copies)),
                     long(kStyles) * copies};
        found = made.emplace(copies, std::move(doc)).first;
    }
    return found->second;
}

// The same cache for real style sheets, keyed by file name. The first request runs an import of
// the file, which therefore happens before the caller's timing loop starts.
const Document& CorpusDocument(const NamedText& file) {
    static std::map<std::string, Document> made;
    auto found = made.find(file.name);
    if (found == made.end()) {
        const Records records = CorpusRecords(file);
        Document doc{std::make_unique<HostBlock>(DocumentFromRecords(records.bytes, records.count)),
                     long(records.count)};
        found = made.emplace(file.name, std::move(doc)).first;
    }
    return found->second;
}

// Holds a single document, built with the copies of the first call; a later call gets that one
// whatever number it passes. Register hands the same number to the memory and the file benchmark,
// which therefore share it.
const Document& CorpusAll(int copies) {
    static Document doc;
    if (!doc.block) {
        const Records all = AllCorpusRecords(copies);
        doc.block = std::make_unique<HostBlock>(DocumentFromRecords(all.bytes, all.count));
        doc.styles = long(all.count);
    }
    return doc;
}

// One more call, untimed, with the heap metered: its peak and its blocks.
// On a thread of its own, which finds no pages of a freed block kept for it
// (natively the pages of the timed calls' text blocks are kept for this
// thread): the text block's memory is taken while it is metered.
void MeterOneCall(benchmark::State& state, const Document& doc, void* file) {
    size_t peak = 0;
    long long allocations = 0;
    void* out = nullptr;
    std::thread([&] {
        HeapMeter meter;
        RV_Ex_Export(doc.block->Handle(), file, file == RV12_MEMORY_OUTPUT ? &out : nullptr, nullptr,
                     nullptr);
        peak = meter.Peak();
        allocations = meter.Allocations();
    }).join();
    if (out != nullptr) GlobalFree(out);
    state.counters[kExportHeapPeak] =
        benchmark::Counter(double(peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters[kAllocations] = double(allocations);
    state.counters["styles"] = double(doc.styles);
}

void Report(benchmark::State& state, const Document& doc, uint64_t written) {
    using benchmark::Counter;
    if (doc.styles > 0 && written == 0) {
        state.SkipWithError("the export wrote no text");
        return;
    }
    const int64_t iterations = std::max<int64_t>(int64_t(state.iterations()), 1);
    state.SetBytesProcessed(int64_t(written));
    state.counters[kPerItem] =
        Counter(double(doc.styles), Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters[kInputBytes] =
        Counter(double(doc.block->Size()), Counter::kDefaults, Counter::kIs1024);
    state.counters[kTextBytes] =
        Counter(double(written) / double(iterations), Counter::kDefaults, Counter::kIs1024);
}

// Each call exports the next of docs, which hold as many styles each.
void ExportToMemory(benchmark::State& state, const Document* docs, size_t count) {
    const Document& doc = docs[0];
    const CpuTimes before = CpuTimes::Now();
    uint64_t written = 0;
    size_t next = 0;
    for (auto _ : state) {
        void* out = nullptr;
        uint32_t length = 0;
        const uint16_t code =
            RV_Ex_Export(docs[next].block->Handle(), RV12_MEMORY_OUTPUT, &out, nullptr, &length);
        next = next + 1 == count ? 0 : next + 1;
        if (code != 0) {
            state.SkipWithError(("export failed with code " + std::to_string(code)).c_str());
            return;
        }
        written += length;
        GlobalFree(out);
    }
    ReportCpuPerItem(state, before, double(doc.styles));
    Report(state, doc, written);
    MeterOneCall(state, doc, RV12_MEMORY_OUTPUT);
}

void ExportToMemory(benchmark::State& state, const Document& doc) { ExportToMemory(state, &doc, 1); }

void ExportToFile(benchmark::State& state, const Document* docs, size_t count) {
    const Document& doc = docs[0];
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/rv12_bench_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        state.SkipWithError("cannot make a temporary file");
        return;
    }
    unlink(path.c_str());
    const CpuTimes before = CpuTimes::Now();
    uint64_t written = 0;
    size_t next = 0;
    for (auto _ : state) {
        lseek(fd, 0, SEEK_SET);
        uint32_t length = 0;
        const uint16_t code =
            RV_Ex_Export(docs[next].block->Handle(), reinterpret_cast<void*>(intptr_t(fd)), nullptr,
                         nullptr, &length);
        next = next + 1 == count ? 0 : next + 1;
        if (code != 0) {
            state.SkipWithError(("export failed with code " + std::to_string(code)).c_str());
            break;
        }
        written += length;
    }
    if (!state.error_occurred()) {
        ReportCpuPerItem(state, before, double(doc.styles));
        Report(state, doc, written);
        lseek(fd, 0, SEEK_SET);
        MeterOneCall(state, doc, reinterpret_cast<void*>(intptr_t(fd)));
    }
    close(fd);
}

void ExportToFile(benchmark::State& state, const Document& doc) { ExportToFile(state, &doc, 1); }

// Real time rather than CPU time is used, so waiting on file writes counts too.
template <typename Fn>
void Add(const std::string& name, Fn fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Register() {
    for (const NamedText& file : CorpusFiles()) {
        const NamedText* f = &file;
        Add("export/memory/corpus/" + file.name,
            [f](benchmark::State& state) { ExportToMemory(state, CorpusDocument(*f)); });
        Add("export/file/corpus/" + file.name,
            [f](benchmark::State& state) { ExportToFile(state, CorpusDocument(*f)); });
    }
    const int copies = CorpusCopies();
    if (copies > 0) {
        Add("export/memory/corpus-all-x" + std::to_string(copies),
            [copies](benchmark::State& state) { ExportToMemory(state, CorpusAll(copies)); });
        Add("export/file/corpus-all-x" + std::to_string(copies),
            [copies](benchmark::State& state) { ExportToFile(state, CorpusAll(copies)); });
    }
    // Each size beside the way it was measured before, one document alone,
    // so that both meet the same load.
    for (const int styles : kGeneratedStyleCounts) {
        const std::string n = std::to_string(styles);
        Add("export/memory/styles/" + n, [styles](benchmark::State& state) {
            ExportToMemory(state, GeneratedOf(styles).data(), GeneratedOf(styles).size());
        });
        Add("export/memory/one-document/" + n,
            [styles](benchmark::State& state) { ExportToMemory(state, GeneratedOf(styles).front()); });
        Add("export/file/styles/" + n, [styles](benchmark::State& state) {
            ExportToFile(state, GeneratedOf(styles).data(), GeneratedOf(styles).size());
        });
        Add("export/file/one-document/" + n,
            [styles](benchmark::State& state) { ExportToFile(state, GeneratedOf(styles).front()); });
    }
    for (const int copies : kRepeatedCopies) {
        const std::string styles = std::to_string(1000 * copies);
        Add("export/memory/repeated/" + styles,
            [copies](benchmark::State& state) { ExportToMemory(state, RepeatedOf(copies)); });
        Add("export/file/repeated/" + styles,
            [copies](benchmark::State& state) { ExportToFile(state, RepeatedOf(copies)); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    return RunWithSummary(argc, argv, "style", 1.15);
}

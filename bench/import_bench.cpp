// RV_Ex_Import end to end through the shared library: CSS text in, style
// block out (and freed, as a host would). Series:
//   import/corpus/<file>        each real style sheet of tests/data
//   import/corpus-all-x<k>      all of them, concatenated k times (>= 8 MiB)
//   import/small-sheet          the first generated rules that make 1 KB: a call's fixed cost
//   import/rules/<N>            generated sheets of N rules, N distinct names:
//                               InputsPerRound(N) of them drawn apart, one
//                               a call in turn
//   import/one-sheet/<N>        the first of them alone, imported again and
//                               again
//   baseline/{scan,memcpy}/...  the per-byte scanning loop and a copy, for scale
// Besides time and bytes/s, every benchmark makes one more, untimed import
// with the heap metered (on a new thread, so that the working memory kept
// between calls is made while metered) and reports its peak beside the text
// and block sizes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "heap_meter.h"
#include "host.h"
#include "inputs.h"
#include "rv12_css.h"
#include "summary_reporter.h"

namespace {

using namespace rv12::bench;

const int kRuleCounts[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 1000000};

// The round of distinct sheets of rules rules each; the first is the sheet
// rv12_bench_tool write-rules writes.
const std::vector<std::string>& SheetsOf(int rules) {
    static std::map<int, std::vector<std::string>> made;
    auto found = made.find(rules);
    if (found == made.end()) {
        std::vector<std::string> sheets;
        for (int variant = 0; variant < InputsPerRound(rules); ++variant)
            sheets.push_back(GeneratedSheet(rules, uint32_t(variant)));
        found = made.emplace(rules, std::move(sheets)).first;
    }
    return found->second;
}

// The first generated rules that make at least 1 KB.
const std::string& SmallSheet() {
    static const std::string text = [] {
        for (int rules = 1;; ++rules) {
            std::string sheet = GeneratedSheet(rules);
            if (sheet.size() >= 1024) return sheet;
        }
    }();
    return text;
}

const std::string& Concatenation() {
    static const std::string text = CorpusConcatenation(kConcatenationBytes);
    return text;
}

// Each call imports the next of count texts, which hold as many rules each;
// the heap is metered on the first.
void Import(benchmark::State& state, const std::string* texts, size_t count, long rules) {
    const std::string& text = texts[0];
    const CpuTimes before = CpuTimes::Now();
    uint64_t bytes = 0;
    size_t next = 0;
    for (auto _ : state) {
        void* slot = nullptr;
        const uint16_t code = RV_Ex_Import(0, 0, texts[next].c_str(), &slot, 0, 0);
        if (code != 0) {
            state.SkipWithError(("import failed with code " + std::to_string(code)).c_str());
            return;
        }
        GlobalFree(slot);
        bytes += texts[next].size();
        next = next + 1 == count ? 0 : next + 1;
    }
    ReportCpuPerItem(state, before, double(rules));
    state.SetBytesProcessed(int64_t(bytes));
    if (rules > 0) {
        state.counters[kPerItem] = benchmark::Counter(
            double(rules), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    // Allocations are counted on a call like the timed ones, which finds
    // the working memory kept by the call before. The peak is metered on a
    // thread of its own, which finds no sheet kept for it: the room it keeps
    // between calls is made while it is metered. (The text's kept room is
    // the library's, found made.)
    long long allocations = 0;
    {
        void* warm = nullptr;
        HeapMeter meter;
        RV_Ex_Import(0, 0, text.c_str(), &warm, 0, 0);
        allocations = meter.Allocations();
        GlobalFree(warm);
    }
    size_t peak = 0;
    void* slot = nullptr;
    std::thread([&] {
        HeapMeter meter;
        RV_Ex_Import(0, 0, text.c_str(), &slot, 0, 0);
        peak = meter.Peak();
    }).join();
    const uint32_t block = StyleBlockUsedSize(slot);
    const uint32_t records = StyleBlockRecordCount(slot);
    GlobalFree(slot);
    // Every generated rule has its own name and usable declarations, so each
    // must come back as a record; anything else is not worth timing.
    if (rules > 0 && records != uint32_t(rules)) {
        state.SkipWithError(
            ("expected " + std::to_string(rules) + " records, got " + std::to_string(records)).c_str());
        return;
    }
    using benchmark::Counter;
    state.counters[kInputBytes] = Counter(double(text.size()), Counter::kDefaults, Counter::kIs1024);
    state.counters[kBlockBytes] = Counter(double(block), Counter::kDefaults, Counter::kIs1024);
    state.counters[kHeapPeak] = Counter(double(peak), Counter::kDefaults, Counter::kIs1024);
    state.counters[kAllocations] = double(allocations);
    state.counters["records"] = double(records);
}

void Import(benchmark::State& state, const std::string& text, long rules) {
    Import(state, &text, 1, rules);
}

// What the import's target is measured against: the scanner's per-byte work
// alone (cut at "{", "}" and ";", copy the non-whitespace bytes into one
// reused buffer) and a plain copy, on the same bytes.
void ScanBaseline(benchmark::State& state, const std::string& text) {
    // 1 cut, 2 whitespace, 0 a byte to keep.
    static const auto kClass = [] {
        std::array<uint8_t, 256> table{};
        for (const unsigned char c : {'{', '}', ';'}) table[c] = 1;
        for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = 2;
        return table;
    }();
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        char* out = buffer.data();
        size_t pieces = 0;
        for (const char c : text) {
            const uint8_t kind = kClass[uint8_t(c)];
            if (kind == 1) {
                benchmark::DoNotOptimize(out);
                out = buffer.data();
                ++pieces;
            } else {
                *out = c;
                out += kind == 0;
            }
        }
        benchmark::DoNotOptimize(pieces);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void CopyBaseline(benchmark::State& state, const std::string& text) {
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Register() {
    for (const NamedText& file : CorpusFiles()) {
        const std::string* text = &file.text;
        benchmark::RegisterBenchmark(("import/corpus/" + file.name).c_str(),
                                     [text](benchmark::State& state) { Import(state, *text, 0); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The copy count for the name, without building the text yet.
    size_t once = 0;
    for (const NamedText& file : CorpusFiles()) once += file.text.size() + 1;
    const int copies = int((kConcatenationBytes + once - 1) / once);
    benchmark::RegisterBenchmark(("import/corpus-all-x" + std::to_string(copies)).c_str(),
                                 [](benchmark::State& state) { Import(state, Concatenation(), 0); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("baseline/scan/corpus-all-x" + std::to_string(copies)).c_str(),
                                 [](benchmark::State& state) { ScanBaseline(state, Concatenation()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("baseline/memcpy/corpus-all-x" + std::to_string(copies)).c_str(),
                                 [](benchmark::State& state) { CopyBaseline(state, Concatenation()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // A call's fixed cost: a sheet of about 1 KB, set against its bytes at
    // the large sheets' rate.
    benchmark::RegisterBenchmark("import/small-sheet",
                                 [](benchmark::State& state) { Import(state, SmallSheet(), 0); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    // Each size beside the way it was measured before, one sheet alone, so
    // that both meet the same load.
    for (const int rules : kRuleCounts) {
        benchmark::RegisterBenchmark(("import/rules/" + std::to_string(rules)).c_str(),
                                     [rules](benchmark::State& state) {
                                         const std::vector<std::string>& sheets = SheetsOf(rules);
                                         Import(state, sheets.data(), sheets.size(), rules);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("import/one-sheet/" + std::to_string(rules)).c_str(),
            [rules](benchmark::State& state) { Import(state, SheetsOf(rules).front(), rules); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    return RunWithSummary(argc, argv, "rule", 1.15);
}

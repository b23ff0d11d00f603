// What rv12css explain and preview take for large sheets: the peak heap
// against the text's size, and the size of the page the preview writes.
// explain hands each finding on as soon as nothing can stand before it (here
// to a counter, as the command hands them to its report), so its peak is
// the import's and not the findings'; preview draws at most
// kMostDrawnStyles styles, so its page stops growing there while its counts
// still cover every style.
#include <benchmark/benchmark.h>

#include <string>

#include "explain/explain.h"
#include "heap_meter.h"
#include "inputs.h"
#include "preview/preview.h"
#include "text/text_input.h"

namespace {

using rv12::bench::GeneratedSheet;
using rv12::bench::HeapMeter;
using rv12::bench::NamesSheet;

rv12css::CssText AsText(const std::string& sheet) {
    return rv12css::ReadCssText(std::vector<uint8_t>(sheet.begin(), sheet.end()), std::nullopt);
}

void Report(benchmark::State& state, size_t input, size_t peak, size_t output) {
    using benchmark::Counter;
    state.counters["input_bytes"] = Counter(double(input), Counter::kDefaults, Counter::kIs1024);
    state.counters["heap_peak"] = Counter(double(peak), Counter::kDefaults, Counter::kIs1024);
    state.counters["peak_per_input_byte"] = double(peak) / double(input);
    state.counters["output_bytes"] = Counter(double(output), Counter::kDefaults, Counter::kIs1024);
}

// The findings counted as they come.
class Counter : public rv12css::FindingSink {
public:
    size_t count = 0;
    void Put(rv12css::Finding&&) override { ++count; }
};

size_t CountFindings(const rv12css::CssText& text) {
    Counter counter;
    rv12css::Explain(text, counter);
    return counter.count;
}

void Explain(benchmark::State& state, const std::string& sheet) {
    const rv12css::CssText text = AsText(sheet);
    size_t findings = 0;
    for (auto _ : state) findings = CountFindings(text);
    size_t peak = 0;
    {
        HeapMeter meter;
        findings = CountFindings(text);
        peak = meter.Peak();
    }
    Report(state, sheet.size(), peak, 0);
    state.counters["findings"] = double(findings);
}

void Preview(benchmark::State& state, const std::string& sheet) {
    const rv12css::CssText text = AsText(sheet);
    size_t page = 0;
    for (auto _ : state) page = rv12css::PreviewPage(text, "bench.css").size();
    size_t peak = 0;
    {
        HeapMeter meter;
        page = rv12css::PreviewPage(text, "bench.css").size();
        peak = meter.Peak();
    }
    Report(state, sheet.size(), peak, page);
}

void Register() {
    for (const int rules : {1000, 4000, 16000, 65535}) {
        const std::string generated = GeneratedSheet(rules);
        const std::string names = NamesSheet(rules);
        benchmark::RegisterBenchmark(("explain/rules/" + std::to_string(rules)).c_str(),
                                     [generated](benchmark::State& s) { Explain(s, generated); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("preview/rules/" + std::to_string(rules)).c_str(),
                                     [generated](benchmark::State& s) { Preview(s, generated); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("preview/names/" + std::to_string(rules)).c_str(),
                                     [names](benchmark::State& s) { Preview(s, names); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The import's byte-level work alone, on the 8.8 MB corpus, linked against
// the parser's own archive rather than the shared library:
//   parser/scan/<k>      the rule scanner's steps over the text, nothing built
//   parser/read/<k>      the steps and every block read into the
//                        declarations of a rule, dropped at once; the
//                        selectors not built
//   parser/observed/<k>  the same with an observer that listens to nothing,
//                        the path the tool's explain takes
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "cssom/style_sheet.h"
#include "inputs.h"
#include "parser/declaration_reader.h"
#include "parser/parse_observer.h"
#include "parser/rule_scanner.h"

namespace {

using namespace rv12;

const std::string& Corpus() {
    static const std::string text = bench::CorpusConcatenation(bench::kConcatenationBytes);
    return text;
}

void Scan(benchmark::State& state) {
    const std::string& text = Corpus();
    for (auto _ : state) {
        RuleScanner scanner(text);
        size_t gathered = 0;
        while (!scanner.AtEnd() && scanner.Step()) gathered += scanner.Gathered().text.size();
        benchmark::DoNotOptimize(gathered);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Read(benchmark::State& state, ParseObserver* observer) {
    const std::string& text = Corpus();
    DeclarationReader reader;
    for (auto _ : state) {
        StyleSheet sheet;
        sheet.ViewTextsOf(text);
        RuleScanner scanner(text, observer);
        size_t declarations = 0;
        while (!scanner.AtEnd() && scanner.Step()) {
            if (scanner.State() != ScannerState::RuleComplete) continue;
            const ScannedText& block = scanner.Gathered();
            sheet.BeginRule();
            if (block.inPlace)
                reader.ReadInPlace(block.text, block.offset, sheet, observer);
            else
                reader.Read(block.text, sheet, observer,
                            observer != nullptr ? &scanner.BlockOffsets() : nullptr);
            declarations += sheet.PendingDeclarations().size();
            sheet.DropRule();
        }
        benchmark::DoNotOptimize(declarations);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

ParseObserver* Listener() {
    static ParseObserver nobody;
    return &nobody;
}

BENCHMARK(Scan)->Name("parser/scan/corpus")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Read, plain, nullptr)
    ->Name("parser/read/corpus")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Read, observed, Listener())
    ->Name("parser/observed/corpus")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

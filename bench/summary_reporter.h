// The console reporter of Google Benchmark, followed by tables that the
// per-benchmark lines cannot give:
//   - throughput: MB/s and time per item of every benchmark;
//   - series: for names "<series>/<N>", the time per item at the largest N
//     divided by that at the smallest (1.0 is perfectly linear), and the
//     same for user and for system time where the benchmark reports them;
//   - memory: peak heap beside text and block sizes, for benchmarks that
//     report the counters heap_peak, input_bytes and block_bytes (and
//     allocations, the number of heap blocks the call asked for); for the
//     export, export_heap_peak beside the text written.
// With repetitions the median is used.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace rv12::bench {

// Counter names shared by the benchmark programs and the reporter.
inline constexpr const char* kPerItem = "per_item";
inline constexpr const char* kHeapPeak = "heap_peak";
inline constexpr const char* kTextBytes = "text_bytes";
inline constexpr const char* kBlockBytes = "block_bytes";
inline constexpr const char* kInputBytes = "input_bytes";
inline constexpr const char* kAllocations = "allocations";
// The export's peak heap, set against the text it wrote (text_bytes).
inline constexpr const char* kExportHeapPeak = "export_heap_peak";
// The process's user and system (kernel) time per item over the timed loop.
inline constexpr const char* kUserPerItem = "user_per_item";
inline constexpr const char* kSystemPerItem = "system_per_item";

// The process's user and system time so far, in seconds.
struct CpuTimes {
    double user = 0;
    double system = 0;
    static CpuTimes Now();
};

// Sets kUserPerItem and kSystemPerItem from the times since before, over
// the state's iterations of items each.
void ReportCpuPerItem(benchmark::State& state, const CpuTimes& before, double items);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // itemName: "rule" or "style", for the headings. linearLimit: the largest
    // accepted ratio of the series table.
    SummaryReporter(std::string itemName, double linearLimit);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Result {
        std::string name;
        double seconds = 0;  // real time per iteration
        std::map<std::string, double> counters;
        bool median = false;
    };

    void PrintThroughput(std::ostream& out) const;
    void PrintSeries(std::ostream& out) const;
    void PrintMemory(std::ostream& out) const;
    void PrintExportMemory(std::ostream& out) const;

    std::string itemName_;
    double linearLimit_;
    std::vector<Result> results_;  // in the order first reported
};

// Runs the registered benchmarks with the summary reporter; the usual
// command-line flags (filter, repetitions, --benchmark_out) apply.
int RunWithSummary(int argc, char** argv, const char* itemName, double linearLimit);

}  // namespace rv12::bench

#include "summary_reporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <sys/resource.h>

namespace rv12::bench {

namespace {

// pattern must hold exactly one conversion, for a double. Text beyond 63 characters is cut.
std::string Format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// 1.23 us, 456 ns: time per item.
std::string Duration(double seconds) {
    // A missing counter arrives here as 0 and shows as a dash.
    if (seconds <= 0) return "-";
    // The largest unit is tested first, since 0.002 s would pass the microsecond test too; it
    // prints as 2 ms.
    if (seconds >= 1e-3) return Format("%.3g ms", seconds * 1e3);
    if (seconds >= 1e-6) return Format("%.3g us", seconds * 1e6);
    return Format("%.3g ns", seconds * 1e9);
}

// Decimal megabytes: 8 MiB, or 8,388,608 bytes, prints as 8.39.
std::string Megabytes(double bytes) { return Format("%.2f", bytes / 1e6); }

double CounterOr(const std::map<std::string, double>& counters, const char* name, double fallback = 0) {
    const auto found = counters.find(name);
    return found != counters.end() ? found->second : fallback;
}

// "import/rules/128000" -> series "import/rules", n 128000; false without a number.
bool SplitSeries(const std::string& name, std::string* series, long* n) {
    // The last slash splits, so the series name may itself contain slashes.
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos || slash + 1 >= name.size()) return false;
    char* end = nullptr;
    const long value = std::strtol(name.c_str() + slash + 1, &end, 10);
    // The number must fill the whole last part and be positive: "corpus", "12ab" and "0" are
    // refused. The outputs are written only after this test.
    if (end == nullptr || *end != 0 || value <= 0) return false;
    *series = name.substr(0, slash);
    *n = value;
    return true;
}

}  // namespace

SummaryReporter::SummaryReporter(std::string itemName, double linearLimit)
    : benchmark::ConsoleReporter(OO_Tabular),
      itemName_(std::move(itemName)),
      linearLimit_(linearLimit) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run has no usable time, so it gets no row.
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate;
        // Other aggregates, such as mean and stddev, would otherwise overwrite the result.
        if (median && run.aggregate_name != "median") continue;
        Result result;
        // function_name lacks the suffixes the library appends, such as "/real_time", so a series'
        // N must be part of the registered name.
        result.name = run.run_name.function_name;
        // The library reports time summed over the iterations; max guards against a division by
        // zero.
        result.seconds = run.real_accumulated_time / double(std::max<int64_t>(run.iterations, 1));
        for (const auto& [key, counter] : run.counters) result.counters[key] = counter.value;
        result.median = median;
        auto same = std::find_if(results_.begin(), results_.end(),
                                 [&](const Result& r) { return r.name == result.name; });
        // Replacing in place keeps the row's position. Single runs of 10, 12 and 15 ns leave 15,
        // then their median puts 12 there.
        if (same == results_.end()) {
            results_.push_back(result);
        } else if (median || !same->median) {
            *same = result;  // a median replaces single runs; the last single run wins otherwise
        }
    }
}

void SummaryReporter::Finalize() {
    benchmark::ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    PrintThroughput(out);
    PrintSeries(out);
    PrintMemory(out);
    PrintExportMemory(out);
    out.flush();
}

void SummaryReporter::PrintThroughput(std::ostream& out) const {
    if (results_.empty()) return;
    out << "\n| benchmark | input MB | output MB | MB/s | time | per " << itemName_ << " |\n"
        << "|---|---:|---:|---:|---:|---:|\n";
    for (const Result& r : results_) {
        const double input = CounterOr(r.counters, kInputBytes);
        const double output = CounterOr(r.counters, kTextBytes);
        out << "| " << r.name << " | " << (input > 0 ? Megabytes(input) : "-") << " | "
            << (output > 0 ? Megabytes(output) : "-") << " | "
            << Format("%.1f", CounterOr(r.counters, "bytes_per_second") / 1e6) << " | "
            << Duration(r.seconds) << " | " << Duration(CounterOr(r.counters, kPerItem)) << " |\n";
    }
}

void SummaryReporter::PrintSeries(std::ostream& out) const {
    struct Point {
        long n;
        double perItem;
        double user;
        double system;
    };
    std::vector<std::pair<std::string, std::vector<Point>>> series;
    for (const Result& r : results_) {
        std::string name;
        long n = 0;
        const double perItem = CounterOr(r.counters, kPerItem);
        if (perItem <= 0 || !SplitSeries(r.name, &name, &n)) continue;
        auto found =
            std::find_if(series.begin(), series.end(), [&](const auto& s) { return s.first == name; });
        if (found == series.end()) found = series.insert(series.end(), {name, {}});
        found->second.push_back({n, perItem, CounterOr(r.counters, kUserPerItem, -1),
                                 CounterOr(r.counters, kSystemPerItem, -1)});
    }
    if (series.empty()) return;
    out << "\n| series | smallest N | per " << itemName_ << " | largest N | per " << itemName_
        << " | ratio | target <= " << Format("%.2f", linearLimit_)
        << " | user, smallest | user, largest | user ratio | system, smallest | system, largest |\n"
        << "|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|\n";
    for (auto& [name, points] : series) {
        std::sort(points.begin(), points.end(),
                  [](const Point& a, const Point& b) { return a.n < b.n; });
        const Point& first = points.front();
        const Point& last = points.back();
        const double ratio = last.perItem / first.perItem;
        out << "| " << name << " | " << first.n << " | " << Duration(first.perItem) << " | " << last.n
            << " | " << Duration(last.perItem) << " | " << Format("%.2f", ratio) << " | "
            << (points.size() < 2       ? "one point"
                : ratio <= linearLimit_ ? "holds"
                                        : "MISSED")
            << " | " << Duration(first.user) << " | " << Duration(last.user) << " | "
            << (first.user > 0 && last.user > 0 ? Format("%.2f", last.user / first.user) : "-") << " | "
            << Duration(first.system) << " | " << Duration(last.system) << " |\n";
    }
}

void SummaryReporter::PrintMemory(std::ostream& out) const {
    bool any = false;
    for (const Result& r : results_) any = any || r.counters.count(kHeapPeak) != 0;
    if (!any) return;
    // The metered call follows the timed ones on the same text, so a copy
    // that fits the room the library keeps was made before the meter ran:
    // it is added back, as memory the call holds all the same.
    constexpr double kKeptRoom = 32.0 * 1024 * 1024;
    out << "\n| import | text MB | block MB | peak heap MB | with the kept copy MB | budget MB (1.5 x "
           "(text + "
           "block)) | peak / budget | allocations | per KB of text |\n"
        << "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const Result& r : results_) {
        if (r.counters.count(kHeapPeak) == 0) continue;
        const double text = CounterOr(r.counters, kInputBytes);
        const double block = CounterOr(r.counters, kBlockBytes);
        const double measured = CounterOr(r.counters, kHeapPeak);
        const double peak = measured + (text <= kKeptRoom ? text : 0);
        const double budget = 1.5 * (text + block);
        out << "| " << r.name << " | " << Megabytes(text) << " | " << Megabytes(block) << " | "
            << Megabytes(measured) << " | " << Megabytes(peak) << " | " << Megabytes(budget) << " | "
            << Format("%.2f", peak / budget) << (peak <= budget ? "" : " MISSED") << " | "
            << Format("%.0f", CounterOr(r.counters, kAllocations)) << " | "
            << Format("%.1f", CounterOr(r.counters, kAllocations) / (text / 1024)) << " |\n";
    }
}

void SummaryReporter::PrintExportMemory(std::ostream& out) const {
    bool any = false;
    for (const Result& r : results_) any = any || r.counters.count(kExportHeapPeak) != 0;
    if (!any) return;
    constexpr double kAllowance = 1024 * 1024;
    out << "\n| export | text MB | peak heap MB | budget MB (text + 1 MB) | peak / budget | allocations "
           "| per style |\n"
        << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const Result& r : results_) {
        if (r.counters.count(kExportHeapPeak) == 0) continue;
        const double text = CounterOr(r.counters, kTextBytes);
        const double peak = CounterOr(r.counters, kExportHeapPeak);
        const double budget = text + kAllowance;
        const double allocations = CounterOr(r.counters, kAllocations);
        const double styles = CounterOr(r.counters, "styles");
        out << "| " << r.name << " | " << Megabytes(text) << " | " << Megabytes(peak) << " | "
            << Megabytes(budget) << " | " << Format("%.2f", peak / budget)
            << (peak <= budget ? "" : " MISSED") << " | " << Format("%.0f", allocations) << " | "
            << (styles > 0 ? Format("%.3f", allocations / styles) : "-") << " |\n";
    }
}

CpuTimes CpuTimes::Now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

void ReportCpuPerItem(benchmark::State& state, const CpuTimes& before, double items) {
    const CpuTimes after = CpuTimes::Now();
    const double count =
        double(std::max<int64_t>(int64_t(state.iterations()), 1)) * std::max(items, 1.0);
    state.counters[kUserPerItem] = (after.user - before.user) / count;
    state.counters[kSystemPerItem] = (after.system - before.system) / count;
}

int RunWithSummary(int argc, char** argv, const char* itemName, double linearLimit) {
    // The first calls of a process are slower (the heap grows, pages arrive
    // from the system), and a large input fits the default 0.5 s only once:
    // warm up, then time for 2 s. Flags given on the command line come later
    // and win.
    std::vector<char*> args(argv, argv + argc);
    // argv holds char*, which a string literal cannot become in C++, hence the writable arrays.
    static char warmUp[] = "--benchmark_min_warmup_time=0.5";
    static char minTime[] = "--benchmark_min_time=2";
    // Inserted right after the program name, ahead of the caller's flags.
    args.insert(args.begin() + (argc > 0 ? 1 : 0), {warmUp, minTime});
    args.push_back(nullptr);
    // The closing null is not counted. args must not grow after data() is taken, or argv would
    // dangle.
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so a leftover argument ends the program before
    // anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter(itemName, linearLimit);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace rv12::bench

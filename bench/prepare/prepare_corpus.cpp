// What preparing does to a folder of real sheets, and how fast it runs:
// the refused values before and after (explain's refused values and values
// refused in conversion, every property but content and cursor, which have
// no place in the host; a declaration that preparing removes counts as
// refused still), the flag bits and attribute entries the import sets, per
// field the styles that carry it, the check that nothing the host held gets
// worse, and MB/s of preparing against MB/s of importing.
//
//   rv12_bench_prepare [FOLDER] [--repeat N] [--changes]   (FOLDER: tests/data by default;
//   --changes lists on standard error the fields a named rewrite changed)
//
// Exit 1 when a field changes that no rewrite names, or when the changes a
// rewrite names reach 2 % of the fields held before.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calls/filter_calls.h"
#include "explain/explain.h"
#include "prepare/prepare_sheet.h"
#include "prepared/prepare_check.h"
#include "prepared/prepare_command.h"
#include "text/text_input.h"

#ifndef RV12_BENCH_DATA_DIR
#define RV12_BENCH_DATA_DIR "tests/data"
#endif

namespace {

using namespace rv12css;
using Clock = std::chrono::steady_clock;

size_t Refused(const std::vector<Finding>& findings) {
    size_t n = 0;
    for (const Finding& f : findings)
        if ((f.kind == FindingKind::RefusedValue || f.kind == FindingKind::RefusedInConversion) &&
            f.property != "content" && f.property != "cursor")
            ++n;
    return n;
}

// Declarations preparing removed, for properties that count.
size_t Removed(const std::vector<PlacedRewrite>& rewrites) {
    size_t n = 0;
    for (const PlacedRewrite& p : rewrites) {
        const auto& r = p.rewrite;
        if (r.kind == rv12::prepare::RewriteKind::Rewritten && !r.property.empty() && r.after.empty() &&
            r.property != "content" && r.property != "cursor")
            ++n;
    }
    return n;
}

// The best of some runs, in seconds.
template <typename Run>
double Best(int repeat, Run run) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

std::string Percent(double part, double whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100 * part / whole : 0.0);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = RV12_BENCH_DATA_DIR;
    int repeat = 5;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--changes") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else {
            folder = argv[i];
        }
    }
    std::vector<std::filesystem::path> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".css")
            sheets.push_back(entry.path());
    std::sort(sheets.begin(), sheets.end());
    if (sheets.empty()) {
        std::fprintf(stderr, "rv12_bench_prepare: no .css file in %s\n", folder.c_str());
        return 2;
    }

    size_t refusedBefore = 0, refusedAfter = 0, bytes = 0, fields = 0, named = 0, unexplained = 0;
    size_t flagsBefore = 0, flagsAfter = 0, entriesBefore = 0, entriesAfter = 0, stylesBefore = 0,
           stylesAfter = 0;
    std::map<std::string, std::pair<size_t, size_t>> carriers;
    double prepareSeconds = 0, importSeconds = 0;
    std::printf("%-28s %9s %9s %9s %9s %9s %8s\n", "sheet", "bytes", "refused", "after", "flags",
                "after", "changed");
    for (const auto& path : sheets) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const std::string text = content.str();
        const std::vector<uint8_t> data(text.begin(), text.end());
        CssText original;
        try {
            original = ReadCssText(data, std::nullopt);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", path.filename().string().c_str(), e.what());
            continue;
        }
        const PreparedCss prepared = PrepareCss(data, original, {});
        const size_t before = Refused(Explain(original));
        const size_t after = Refused(Explain(prepared.text)) + Removed(prepared.rewrites);
        PrepareComparison c;
        try {
            c = ComparePrepared(original, prepared);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: the import fails: %s\n", path.filename().string().c_str(),
                         e.what());
            continue;
        }
        for (const std::string& lost : c.unexplained)
            std::fprintf(stderr, "%s: %s\n", path.filename().string().c_str(), lost.c_str());
        if (verbose)
            for (const std::string& change : c.changes)
                std::fprintf(stderr, "%s: changed by a rewrite: %s\n", path.filename().string().c_str(),
                             change.c_str());
        std::printf("%-28s %9zu %9zu %9zu %9zu %9zu %8zu\n", path.filename().string().c_str(),
                    text.size(), before, after, c.before.flagBits + c.before.entries,
                    c.after.flagBits + c.after.entries, c.changedByRewrite);
        refusedBefore += before;
        refusedAfter += after;
        bytes += text.size();
        fields += c.fieldsBefore;
        named += c.changedByRewrite;
        unexplained += c.unexplained.size();
        flagsBefore += c.before.flagBits;
        flagsAfter += c.after.flagBits;
        entriesBefore += c.before.entries;
        entriesAfter += c.after.entries;
        stylesBefore += c.before.styles;
        stylesAfter += c.after.styles;
        for (const auto& [field, n] : c.before.carriers) carriers[field].first += n;
        for (const auto& [field, n] : c.after.carriers) carriers[field].second += n;

        prepareSeconds += Best(repeat, [&] { (void)rv12::prepare::PrepareSheet(text); });
        importSeconds += Best(repeat, [&] {
            ImportedBlock block;
            (void)ImportCss(original.filterText, block);
        });
    }

    const double mb = bytes / 1e6;
    std::printf("\n%zu sheets, %.2f MB; styles %zu before, %zu after\n", sheets.size(), mb, stylesBefore,
                stylesAfter);
    std::printf(
        "refused values (refused and refused in conversion, without content and cursor): %zu -> %zu, "
        "cut %s\n",
        refusedBefore, refusedAfter,
        Percent(double(refusedBefore) - refusedAfter, refusedBefore).c_str());
    std::printf("flag bits and attribute entries: %zu + %zu = %zu -> %zu + %zu = %zu, %.2fx\n",
                flagsBefore, entriesBefore, flagsBefore + entriesBefore, flagsAfter, entriesAfter,
                flagsAfter + entriesAfter,
                double(flagsAfter + entriesAfter) / std::max<size_t>(1, flagsBefore + entriesBefore));
    std::printf("styles carrying each field, before -> after:\n");
    for (const auto& [field, n] : carriers)
        std::printf("  %-18s %7zu -> %7zu\n", field.c_str(), n.first, n.second);
    std::printf(
        "nothing readable gets worse: %zu fields held before; %zu changed by a named rewrite (%s), %zu "
        "changed unnamed\n",
        fields, named, Percent(named, fields).c_str(), unexplained);
    std::printf("speed: prepare %.1f MB/s, import %.1f MB/s (best of %d runs per sheet)\n",
                mb / prepareSeconds, mb / importSeconds, repeat);
    return unexplained == 0 && named * 50 < fields ? 0 : 1;
}

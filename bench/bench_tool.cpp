// Helper for compare.sh and scripts/snapshot: writes the benchmark inputs to
// files, so that the peers read the very bytes the import reads and two
// builds can be compared on them, and times imports of a file.
//
//   rv12_bench_tool write-corpus PATH          the corpus, concatenated to >= 8 MiB
//   rv12_bench_tool write-rules N PATH         a generated sheet of N rules
//   rv12_bench_tool write-names N PATH         N short rules, N distinct names
//   rv12_bench_tool write-documents DIR        the export series' documents:
//       styles-N.doc (generated, N styles), corpus-FILE.doc (the records of
//       one corpus file's import), corpus-all-xK.doc (all of them K times)
//   rv12_bench_tool time-import PATH WARMUP RUNS
//       WARMUP untimed imports, then RUNS timed ones; prints one JSON line
//       {"bytes":..,"records":..,"median_s":..,"runs_s":[..]}
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"
#include "inputs.h"
#include "rv12_css.h"
#ifdef _WIN32
#include <windows.h>  // the system's GlobalAlloc family
#endif

namespace {

using namespace rv12::bench;

int Usage() {
    std::fprintf(stderr,
                 "usage: rv12_bench_tool write-corpus PATH\n"
                 "       rv12_bench_tool write-rules N PATH\n"
                 "       rv12_bench_tool write-names N PATH\n"
                 "       rv12_bench_tool write-documents DIR\n"
                 "       rv12_bench_tool time-import PATH WARMUP RUNS\n");
    return 2;
}

int Write(const void* data, size_t size, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), size);
    return 0;
}

int Write(const std::string& text, const std::string& path) {
    return Write(text.data(), text.size(), path);
}

int Write(const std::vector<uint8_t>& bytes, const std::string& path) {
    return Write(bytes.data(), bytes.size(), path);
}

std::string Stem(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

int WriteDocuments(const std::string& dir) {
    int status = 0;
    for (const int styles : kGeneratedStyleCounts) {
        status |= Write(GeneratedDocument(styles), dir + "/styles-" + std::to_string(styles) + ".doc");
    }
    for (const NamedText& file : CorpusFiles()) {
        const Records records = CorpusRecords(file);
        status |= Write(DocumentFromRecords(records.bytes, records.count),
                        dir + "/corpus-" + Stem(file.name) + ".doc");
    }
    if (const int copies = CorpusCopies()) {
        const Records all = AllCorpusRecords(copies);
        status |= Write(DocumentFromRecords(all.bytes, all.count),
                        dir + "/corpus-all-x" + std::to_string(copies) + ".doc");
    }
    return status;
}

// One import; answers the number of records, exits on failure.
uint32_t ImportOnce(const std::string& text) {
    void* slot = nullptr;
    const uint16_t code = RV_Ex_Import(0, 0, text.c_str(), &slot, 0, 0);
    if (code != 0 || slot == nullptr) {
        std::fprintf(stderr, "import failed with code %u\n", code);
        std::exit(1);
    }
    const uint32_t records = StyleBlockRecordCount(slot);
    GlobalFree(slot);
    return records;
}

int TimeImport(const char* path, int warmup, int runs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    uint32_t records = 0;
    for (int i = 0; i < warmup; ++i) records = ImportOnce(text);
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        records = ImportOnce(text);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("{\"bytes\":%zu,\"records\":%u,\"median_s\":%.9f,\"runs_s\":[", text.size(), records,
                median);
    for (size_t i = 0; i < seconds.size(); ++i) std::printf("%s%.9f", i ? "," : "", seconds[i]);
    std::printf("]}\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write-corpus") == 0) {
        return Write(CorpusConcatenation(kConcatenationBytes), argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "write-rules") == 0) {
        return Write(GeneratedSheet(std::atoi(argv[2])), argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "write-names") == 0) {
        return Write(NamesSheet(std::atoi(argv[2])), argv[3]);
    }
    if (argc == 5 && std::strcmp(argv[1], "time-import") == 0) {
        return TimeImport(argv[2], std::atoi(argv[3]), std::max(1, std::atoi(argv[4])));
    }
    if (argc == 3 && std::strcmp(argv[1], "write-documents") == 0) {
        return WriteDocuments(argv[2]);
    }
    return Usage();
}

// rv12_web_batch: the web module's calls made natively, on many files in one
// run, so that a test can hold the WebAssembly module's answers against the
// native build's without a process per input.
//
//   rv12_web_batch FILE|FOLDER...
//   rv12_web_batch --time ROUNDS FILE|FOLDER...
//
// A folder stands for its files, in name order. Per file, the line
// "file NAME" (NAME without its folder), then one record per call:
//   import          rv12_web_import, no encoding given
//   explain         rv12_web_explain under NAME
//   preview         rv12_web_preview under NAME
//   export-block    rv12_web_export of the import's block   } under NAME, when
//   export-json     rv12_web_export of the import's report  } the import succeeded
//   prepare         rv12_web_prepare under NAME, the command's defaults
//   import-prepared rv12_web_import of the text prepared
// A record is the line "CALL STATUS OUTPUT BYTES MESSAGE" (the status and
// the three sizes in bytes), then those bytes: what the call printed, the
// bytes it made (a style block, a prepared sheet), its message.
//
// With --time, nothing but the median time of ROUNDS calls of rv12_web_import
// and of rv12_web_preview, in milliseconds, a line per file: "NAME IMPORT
// PREVIEW" (what they print goes to /dev/null), for bench/web/run.mjs.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "web_api.h"

namespace {

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> Inputs(int first, int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = first; i < argc; ++i) {
        const std::string path = argv[i];
        DIR* dir = opendir(path.c_str());
        if (!dir) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inside;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') inside.push_back(path + "/" + entry->d_name);
        }
        closedir(dir);
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

std::string ReadAll(std::FILE* file) {
    std::string bytes;
    char chunk[1 << 16];
    std::rewind(file);
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    return bytes;
}

// Runs a call with standard output caught, and writes its record.
template <typename Call>
std::string Record(const char* name, Call call) {
    std::fflush(stdout);
    std::FILE* caught = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    if (!caught || saved < 0 || dup2(fileno(caught), STDOUT_FILENO) < 0) {
        std::perror("rv12_web_batch");
        std::exit(2);
    }
    const int status = call();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    const std::string output = ReadAll(caught);
    std::fclose(caught);
    const std::string made(reinterpret_cast<const char*>(rv12_web_bytes()), rv12_web_bytes_size());
    const std::string message = rv12_web_message();
    std::string record = std::string(name) + " " + std::to_string(status) + " " +
                         std::to_string(output.size()) + " " + std::to_string(made.size()) + " " +
                         std::to_string(message.size()) + "\n";
    std::fputs(record.c_str(), stdout);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fwrite(made.data(), 1, made.size(), stdout);
    std::fwrite(message.data(), 1, message.size(), stdout);
    return output;
}

const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "rv12_web_batch: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The median of rounds runs of a call, in milliseconds.
template <typename Call>
double MedianMs(int rounds, Call call) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int Time(int rounds, const std::vector<std::string>& files) {
    std::FILE* timings = fdopen(dup(STDOUT_FILENO), "w");
    if (!timings || !std::freopen("/dev/null", "w", stdout)) return 2;
    for (const std::string& path : files) {
        const std::string text = ReadFile(path), name = BaseName(path);
        const double import = MedianMs(rounds, [&] { rv12_web_import(Data(text), text.size(), "", 0); });
        const double preview =
            MedianMs(rounds, [&] { rv12_web_preview(Data(text), text.size(), "", name.c_str(), 0); });
        std::fprintf(timings, "%s %.4f %.4f\n", name.c_str(), import, preview);
    }
    return std::fclose(timings) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool timed = argc > 1 && std::strcmp(argv[1], "--time") == 0;
    const int rounds = timed && argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc < 2 || (timed && (argc < 4 || rounds < 1))) {
        std::fputs(
            "usage: rv12_web_batch FILE|FOLDER...\n       rv12_web_batch --time ROUNDS FILE|FOLDER...\n",
            stderr);
        return 2;
    }
    if (timed) return Time(rounds, Inputs(3, argc, argv));
    for (const std::string& path : Inputs(1, argc, argv)) {
        const std::string text = ReadFile(path);
        const std::string name = BaseName(path);
        std::fputs(("file " + name + "\n").c_str(), stdout);
        std::string block;
        const std::string report = Record("import", [&] {
            const int status = rv12_web_import(Data(text), text.size(), "", 0);
            block.assign(reinterpret_cast<const char*>(rv12_web_bytes()), rv12_web_bytes_size());
            return status;
        });
        Record("explain",
               [&] { return rv12_web_explain(Data(text), text.size(), "", name.c_str(), 0); });
        Record("preview",
               [&] { return rv12_web_preview(Data(text), text.size(), "", name.c_str(), 0); });
        if (!block.empty()) {
            Record("export-block",
                   [&] { return rv12_web_export(Data(block), block.size(), name.c_str()); });
            Record("export-json",
                   [&] { return rv12_web_export(Data(report), report.size(), name.c_str()); });
        }
        Record("prepare", [&] {
            return rv12_web_prepare(Data(text), text.size(), "", name.c_str(), "screen", 16, 1280, 800);
        });
        Record("import-prepared", [&] { return rv12_web_import(Data(text), text.size(), "", 1); });
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// rv12_snapshot: the bare results of the filter's exported calls, written to
// files so that two builds can be compared byte for byte (scripts/snapshot).
// Nothing is decoded or interpreted.
//
//   rv12_snapshot import OUTDIR FILE...
//       RV_Ex_Import of each file: OUTDIR/NAME.block holds the style block's
//       used part (header and records) when the call succeeds
//   rv12_snapshot export OUTDIR FILE...
//       RV_Ex_Export of each file as a document block: OUTDIR/NAME.memory.css
//       (memory output) and OUTDIR/NAME.file.css (file output)
//
// NAME is the file's name without its folder. For every call one line goes
// to standard output: NAME, the kind of call, the result code and, for an
// export, the length the filter reports.
#include <cstdio>
#include <string>
#include <vector>

#include "calls/filter_calls.h"
#include "calls/input_files.h"
#include "calls/output_file.h"
#include "calls/tool_error.h"

namespace rv12css {
namespace {

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Report(const std::string& line) { std::fputs((line + "\n").c_str(), stdout); }

void WriteFile(const std::string& path, const void* data, size_t size) {
    OutputFile out(path);
    out.Write(data, size);
    out.Commit();
}

void Import(const std::string& dir, const std::string& path) {
    const std::string name = BaseName(path);
    ImportedBlock block;
    const uint16_t code = ImportCss(FilterText(ReadInput(path)), block);
    if (code == 0) WriteFile(dir + "/" + name + ".block", block.Data(), block.Size());
    Report(name + " import " + std::to_string(code));
}

void Export(const std::string& dir, const std::string& path) {
    const std::string name = BaseName(path);
    const std::vector<uint8_t> document = ReadInput(path);

    std::string css;
    const uint16_t memoryCode = ExportToMemory(document, css);
    if (memoryCode == 0) WriteFile(dir + "/" + name + ".memory.css", css.data(), css.size());
    Report(name + " export-memory " + std::to_string(memoryCode) + " " + std::to_string(css.size()));

    // The file starts empty; the filter cuts it at its start and writes. It
    // is kept whatever the result, as the filter leaves it.
    OutputFile file(dir + "/" + name + ".file.css");
    uint32_t length = 0;
    const uint16_t fileCode = ExportToOutput(document, file, length);
    file.Commit();
    Report(name + " export-file " + std::to_string(fileCode) + " " + std::to_string(length));
}

int Usage() {
    std::fprintf(stderr,
                 "usage: rv12_snapshot import OUTDIR FILE...\n"
                 "       rv12_snapshot export OUTDIR FILE...\n");
    return 2;
}

int Main(int argc, char** argv) {
    UseBinaryStandardStreams();
    if (argc < 3) return Usage();
    const std::string verb = argv[1], dir = argv[2];
    if (verb != "import" && verb != "export") return Usage();
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        try {
            if (verb == "import") {
                Import(dir, argv[i]);
            } else {
                Export(dir, argv[i]);
            }
        } catch (const FileFailure& f) {
            Report(BaseName(argv[i]) + " " + verb + " failed: " + f.file + ": " + f.message);
            status = 1;
        } catch (const ToolError& e) {
            // Said on standard output too, so that a snapshot shows it.
            Report(BaseName(argv[i]) + " " + verb + " failed: " + e.what());
            status = 1;
        }
    }
    return status;
}

}  // namespace
}  // namespace rv12css

int main(int argc, char** argv) { return rv12css::Main(argc, argv); }

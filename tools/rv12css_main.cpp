// rv12css: what the filter makes of a CSS file or a set of host styles,
// without writing a host.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include <CLI/CLI.hpp>

#include "documents.h"
#include "explain.h"
#include "filter_calls.h"
#include "hostformat/byte_io.h"
#include "input_files.h"
#include "json_text.h"
#include "preview.h"
#include "result_text.h"
#include "rv12_css_formats.h"
#include "style_description.h"
#include "tool_error.h"

namespace rv12css {
namespace {

// Exit status for a failed step, and also for explain with --exit-code when it found something.
constexpr int kFailed = 1;
// Exit status for a command line that does not parse or names an unknown command.
constexpr int kUsage = 2;

// A failure that names the file it concerns.
struct FileFailure {
    std::string file;
    std::string message;
};

// Runs one step for a file, naming the file in whatever fails.
template <typename Step>
auto ForFile(const std::string& path, Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const ToolError& e) {
        throw FileFailure{DisplayName(path), e.what()};
    }
}

std::vector<uint8_t> Read(const std::string& path) {
    return ForFile(path, [&] { return ReadInput(path); });
}

void Write(const std::string& path, const std::string& text) {
    ForFile(path, [&] { WriteOutput(path, text.data(), text.size()); });
}

void Print(const std::string& text) { Write("-", text); }

std::vector<uint8_t> Import(const std::string& path) {
    const std::vector<uint8_t> text = FilterText(Read(path));
    std::vector<uint8_t> block;
    const uint16_t code = ForFile(path, [&] { return ImportCss(text, block); });
    if (code != 0) throw FileFailure{DisplayName(path), FailureText(code, Call::Import)};
    return block;
}

// Memory output for standard output, file output for a named file.
void Export(const ExportInput& input, const std::string& path, const std::string& output) {
    uint16_t code;
    std::string css;
    const bool toStandardOutput = output.empty() || IsStandardStream(output);
    if (toStandardOutput) {
        code = ForFile(path, [&] { return ExportToMemory(input.document, css); });
    } else {
        uint32_t length = 0;
        code = ForFile(output, [&] { return ExportToFile(input.document, output, length); });
    }
    if (code != 0) {
        std::string message = FailureText(code, Call::Export);
        if (code == 11 && !input.unwritableName.empty()) message += " (\"" + input.unwritableName + "\")";
        throw FileFailure{DisplayName(path), message};
    }
    if (toStandardOutput) Print(css);
}

void RunImport(const std::string& path, bool json, const std::string& blockPath) {
    const std::vector<uint8_t> block = Import(path);
    if (!blockPath.empty())
        ForFile(blockPath, [&] { WriteOutput(blockPath, block.data(), block.size()); });
    // The block alone on standard output, so that it can be piped.
    if (IsStandardStream(blockPath)) return;
    const std::vector<StyleLines> styles = DescribeStyles(ForFile(path, [&] { return DecodeBlock(block); }));
    Print(json ? JsonText(StylesJson(styles, block.size())) : StylesText(styles, block.size()));
}

void RunExport(const std::string& path, const std::string& output) {
    const std::vector<uint8_t> input = Read(path);
    Export(ForFile(path, [&] { return DocumentFromInput(input); }), path, output);
}

void RunRoundtrip(const std::string& path, const std::string& output) {
    const std::vector<uint8_t> block = Import(path);
    Export(ForFile(path, [&] { return DocumentFromBlock(block); }), path, output);
}

void RunExplain(const std::string& path, bool json) {
    const std::vector<uint8_t> bytes = Read(path);
    const std::string text = ForFile(path, [&] { return ParserText(bytes); });
    const std::vector<Finding> findings = Explain(text);
    const std::string name = DisplayName(path);
    Print(json ? JsonText(FindingsJson(findings, name)) : FindingsText(findings, name));
}

void RunPreview(const std::string& path, const std::string& output) {
    const std::vector<uint8_t> bytes = Read(path);
    const std::string page = ForFile(path, [&] { return PreviewPage(bytes, DisplayName(path)); });
    Write(output.empty() ? "-" : output, page);
}

void RunInfo(bool json) {
    const std::vector<uint8_t> info = FilterInfo();
    const uint8_t* record = info.data();
    const uint32_t filled = rv12::ReadU32(record + RV12_FILTER_INFO_FILLED),
                   lowest = rv12::ReadU32(record + RV12_FILTER_INFO_LOWEST_VERSION),
                   highest = rv12::ReadU32(record + RV12_FILTER_INFO_HIGHEST_VERSION),
                   interface = rv12::ReadU32(record + RV12_FILTER_INFO_INTERFACE);
    const unsigned constant = rv12::ReadU16(record + RV12_FILTER_INFO_INTERFACE_CONSTANT);
    if (json) {
        Print(JsonText({{"size", filled},
                        {"lowestFormatVersion", lowest},
                        {"highestFormatVersion", highest},
                        {"interface", interface},
                        {"interfaceConstant", constant}}));
        return;
    }
    Print("filter description record (GetFilterInfo)\n"
          "  bytes filled            " + std::to_string(filled) + "\n"
          "  lowest format version   " + std::to_string(lowest) + "\n"
          "  highest format version  " + std::to_string(highest) + "\n"
          "  interface (offset 12)   " + std::to_string(interface) + "\n"
          "  interface (offset 22)   " + std::to_string(constant) + "\n");
}

// Builds a help footer: the text starts with an empty line to set it off, and each example is
// indented by two blanks.
std::string Examples(std::initializer_list<const char*> lines) {
    std::string text = "\nExamples:\n";
    for (const char* line : lines) text += std::string("  ") + line + "\n";
    return text;
}

int Main(int argc, char** argv) {
    UseBinaryStandardStreams();
    CLI::App app{"What the rv12_css filter makes of CSS text and of host styles.\n"
                 "FILE may be - for standard input.",
                 "rv12css"};
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "rv12css: " + std::string(e.what()) + " (see --help)\n";
    });
    // Paths start with "/" on Wine and in MSYS shells: no "/option" forms.
    app.allow_windows_style_options(false);
    app.require_subcommand(1, 1);
    app.footer(Examples({"rv12css import examples/document.css",
                         "rv12css import --json examples/document.css > styles.json",
                         "rv12css export styles.json -o styles.css",
                         "rv12css roundtrip examples/document.css",
                         "rv12css explain examples/explain.css",
                         "rv12css preview examples/document.css -o preview.html",
                         "rv12css info"}));

    std::string file, output;
    bool json = false;

    CLI::App* import = app.add_subcommand(
        "import", "Import CSS text (ANSI, or UTF-16 with a byte-order mark) and show every style record made");
    import->add_option("FILE", file, "CSS file")->required();
    import->add_flag("--json", json, "Print the records as JSON (what export reads back)");
    import->add_option("-o,--output", output, "Also write the raw style block to this file (- for standard output, then alone)");
    import->footer(Examples({"rv12css import examples/document.css",
                             "rv12css import --json examples/document.css",
                             "rv12css import -o document.block examples/document.css",
                             "cat styles.css | rv12css import -"}));

    CLI::App* exportCommand = app.add_subcommand(
        "export", "Export host styles to CSS: FILE is a JSON description, a style block or a document block");
    exportCommand->add_option("FILE", file, "Styles as JSON (see import --json), or a raw block")->required();
    exportCommand->add_option("-o,--output", output, "Write the CSS to this file (the filter's file output)");
    exportCommand->footer(Examples({"rv12css export examples/styles.json",
                                    "rv12css export examples/styles.json -o styles.css",
                                    "rv12css import --json examples/document.css | rv12css export -",
                                    "rv12css export document.block"}));

    CLI::App* roundtrip = app.add_subcommand(
        "roundtrip", "Import CSS, export the styles again: the CSS a host would write back");
    roundtrip->add_option("FILE", file, "CSS file")->required();
    roundtrip->add_option("-o,--output", output, "Write the CSS to this file (the filter's file output)");
    roundtrip->footer(Examples({"rv12css roundtrip examples/document.css",
                                "rv12css roundtrip examples/document.css -o back.css"}));

    CLI::App* explain = app.add_subcommand(
        "explain", "List, by line and column, every piece of the CSS text the import drops, and why");
    explain->add_option("FILE", file, "CSS file")->required();
    explain->add_flag("--json", json, "Print the findings as JSON");
    explain->footer(Examples({"rv12css explain examples/explain.css",
                              "rv12css explain --json examples/explain.css"}));

    CLI::App* preview = app.add_subcommand(
        "preview", "Write an HTML page that shows each style as written beside what the host keeps of it");
    preview->add_option("FILE", file, "CSS file")->required();
    preview->add_option("-o,--output", output, "Write the page to this file (standard output without -o)");
    preview->footer(Examples({"rv12css preview examples/document.css -o preview.html",
                              "rv12css preview tests/data/bootstrap.css -o bootstrap.html",
                              "cat styles.css | rv12css preview - > preview.html"}));

    CLI::App* info = app.add_subcommand("info", "Show the filter's description record (GetFilterInfo)");
    info->add_flag("--json", json, "Print the record as JSON");
    info->footer(Examples({"rv12css info", "rv12css info --json"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : kUsage;
    }

    try {
        if (import->parsed()) RunImport(file, json, output);
        if (exportCommand->parsed()) RunExport(file, output);
        if (roundtrip->parsed()) RunRoundtrip(file, output);
        if (explain->parsed()) RunExplain(file, json);
        if (preview->parsed()) RunPreview(file, output);
        if (info->parsed()) RunInfo(json);
    } catch (const FileFailure& f) {
        std::cerr << "rv12css: " << f.file << ": " << f.message << "\n";
        return kFailed;
    } catch (const std::bad_alloc&) {
        std::cerr << "rv12css: out of memory\n";
        return kFailed;
    } catch (const std::exception& e) {
        std::cerr << "rv12css: " << e.what() << "\n";
        return kFailed;
    }
    return 0;
}

}  // namespace
}  // namespace rv12css

int main(int argc, char** argv) { return rv12css::Main(argc, argv); }

#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>
#include <unordered_map>

#include "calls/filter_calls.h"
#include "calls/input_files.h"
#include "calls/output_file.h"
#include "calls/same_file.h"
#include "calls/tool_error.h"
#include "calls/visible_text.h"
#include "diagnostics/host_bytes.h"
#include "explain/explain.h"
#include "explain/findings_report.h"
#include "explain/round_trip.h"
#include "prepared/prepare_command.h"
#include "prepared_preview.h"
#include "preview/preview.h"
#include "preview/preview_page.h"
#include "rv12_css.h"
#include "rv12_css_formats.h"
#include "styles/documents.h"
#include "styles/json_text.h"
#include "styles/style_description.h"
#include "text/html_text.h"
#include "text/pretty_css.h"
#include "text/result_text.h"
#include "text/text_input.h"

namespace rv12css {
namespace {

// Runs one step for a file, naming the file in whatever fails.
template <typename Step>
auto ForFile(const std::string& name, Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const ToolError& e) {
        throw FileFailure{name, e.what()};
    }
}

void Warn(const std::string& file, const std::string& text) { Complain(file + ": " + text); }

CssText ReadCss(const std::string& path, std::optional<Encoding> encoding) {
    const std::vector<uint8_t> bytes = ReadInput(path);
    return ForFile(InputName(path), [&] { return ReadCssText(bytes, encoding); });
}

rv12::prepare::PrepareOptions PreparingOf(const Options& o) {
    rv12::prepare::PrepareOptions options = o.preparing;
    options.medium = o.medium == "print" ? rv12::prepare::Medium::Print : rv12::prepare::Medium::Screen;
    return options;
}

// The file as read, or, with --prepare, as prepared.
CssText ReadCss(const std::string& path, const Options& o) {
    CssText text;
    if (!o.prepare) {
        text = ReadCss(path, o.GivenEncoding());
    } else {
        const std::vector<uint8_t> bytes = ReadInput(path);
        text = ForFile(InputName(path), [&] {
            return PrepareCss(bytes, ReadCssText(bytes, o.GivenEncoding()), PreparingOf(o)).text;
        });
    }
    text.quiet = o.quiet;
    return text;
}

ImportedBlock Import(const std::string& path, const CssText& text) {
    ImportedBlock block;
    const uint16_t code = ForFile(InputName(path), [&] { return ImportCss(text.filterText, block); });
    if (code != 0) throw FileFailure{InputName(path), FailureText(code, Call::Import)};
    return block;
}

// Memory output for standard output, a device or a pretty text; otherwise
// the filter's file output into a new file beside the destination, which
// replaces it only when everything succeeded.
void Export(const ExportInput& input, const std::string& path, const std::string& destination,
            bool pretty, bool quiet) {
    for (const std::string& warning : input.warnings) Warn(InputName(path), warning);
    if (!quiet)
        for (const std::string& note : input.notes) Warn(InputName(path), note);
    // The filter's bytes, unless they go to a terminal.
    OutputFile output(destination.empty() ? "-" : destination, Shown::VisibleOnTerminal);
    uint16_t code;
    if (pretty) {
        std::string css;
        code = ForFile(InputName(path), [&] { return ExportToMemory(input.document, css); });
        // For reading: the code page's characters as UTF-8, like every other report.
        if (code == 0) output.Write(PrettyCss(AnsiToUtf8(css)));
    } else {
        uint32_t length = 0;
        code = ForFile(output.Name(), [&] { return ExportToOutput(input.document, output, length); });
    }
    if (code != 0) {
        std::string message = FailureText(code, Call::Export);
        if (code == 11 && !input.unwritableName.empty())
            message += " (\"" + input.unwritableName + "\")";
        throw FileFailure{InputName(path), message};
    }
    output.Commit();
}

// Without --json, -o writes the raw block beside the report (alone on
// standard output for "-", so that it can be piped, but never onto a
// terminal); with --json, -o says where the JSON goes.
int RunImport(const Options& o) {
    const std::string& path = o.files[0];
    if (IsStandardOutput(o.output) && !o.json && StandardOutputIsTerminal()) {
        Complain(
            "<stdout>: a style block is binary and standard output is a terminal: name a file (-o "
            "FILE), "
            "pipe it, or ask for JSON (--json)");
        return kUsage;
    }
    const CssText text = ReadCss(path, o);
    const ImportedBlock block = Import(path, text);
    std::optional<OutputFile> blockFile;
    // "-o -" with --json asks for the JSON alone on standard output.
    const bool jsonAlone = o.json && IsStandardOutput(o.output);
    if (!o.output.empty() && !jsonAlone) {
        blockFile.emplace(o.output);
        blockFile->Write(block.Data(), block.Size());
    }
    if (o.json || !IsStandardOutput(o.output)) {
        const StyleBlockRecords records =
            ForFile(InputName(path), [&] { return StyleBlockRecords(block.Data(), block.Size()); });
        OutputFile out("-", o.json ? Shown::AsBytes : Shown::Visible);
        WriteStylesReport(records, text, o.json, out);
        out.Commit();
    }
    if (blockFile) blockFile->Commit();
    return 0;
}

int RunExport(const Options& o) {
    const std::string& path = o.files[0];
    const std::vector<uint8_t> bytes = ReadInput(path);
    const ExportInput input = ForFile(InputName(path), [&] { return DocumentFromInput(bytes, path); });
    Export(input, path, o.output, o.pretty, o.quiet);
    return 0;
}

int RunRoundtrip(const Options& o) {
    const std::string& path = o.files[0];
    const CssText text = ReadCss(path, o);
    const std::string note = GuessNote(text);
    if (!note.empty()) Warn(InputName(path), "read as " + note);
    ExportInput input;
    {
        const ImportedBlock block = Import(path, text);
        input = ForFile(InputName(path), [&] { return DocumentFromBlock(block.Data(), block.Size()); });
    }
    Export(input, path, o.output, o.pretty, o.quiet);
    if (!o.quiet) {
        const size_t losses = ForFile(InputName(path), [&] {
            StyleLosses found;
            RoundTripLosses(text, found);
            return found.Size();
        });
        if (losses > 0)
            Warn(InputName(path),
                 std::to_string(losses) + (losses == 1 ? " thing" : " things") +
                     " the host keeps of the styles the export does not write back as kept "
                     "(rv12css explain names each, as not-written-back)");
    }
    return 0;
}

// Each file in turn; one that cannot be read is named on standard error and
// the others are still explained.
int RunExplain(const Options& o) {
    OutputFile out("-", o.json ? Shown::AsBytes : Shown::Visible);
    int failed = 0;
    bool found = false;
    size_t written = 0;
    FindingCounts total;
    const bool several = o.files.size() > 1;
    if (o.json && several) out.Write("[");
    for (const std::string& path : o.files) {
        // Prepared, the findings stand in the prepared sheet, not in the file.
        const std::string name = InputName(path) + (o.prepare ? " (prepared)" : "");
        CssText text;
        const std::string lead = o.json && several ? (written ? ",\n  " : "\n  ") : "";
        FindingsWriter report(name, text, o.json, several ? 2 : 0, out, lead);
        try {
            text = ReadCss(path, o);
            // Written as they are found: a large text's findings are never held at once.
            ForFile(name, [&] { Explain(text, report); });
        } catch (const FileFailure& f) {
            out.Commit();
            Complain(f.file + ": " + f.message);
            failed = std::max(failed, f.exitCode);
            continue;
        }
        report.Finish();
        if (o.json && !several) out.Write("\n");
        for (const auto& [kind, count] : report.Counts()) {
            total[kind] += count;
            found = found || count > 0;
        }
        ++written;
    }
    if (o.json && several) out.Write(written ? "\n]\n" : "]\n");
    if (!o.json && several)
        out.Write(std::to_string(o.files.size()) + " files: " + SummaryText(total) + "\n");
    out.Commit();
    if (failed) return failed;
    return o.exitCode && found ? kFailed : 0;
}

int RunPreview(const Options& o) {
    const std::string& path = o.files[0];
    std::string page;
    if (o.prepare) {
        // The page of the prepared sheet, each style with what preparing changed for it.
        const std::vector<uint8_t> bytes = ReadInput(path);
        page = ForFile(InputName(path), [&] {
            return PreparedPreviewPage(bytes, ReadCssText(bytes, o.GivenEncoding()), PreparingOf(o),
                                       InputName(path), o.previewStyles);
        });
    } else {
        const CssText text = ReadCss(path, o);
        page = ForFile(InputName(path),
                       [&] { return PreviewPage(text, InputName(path), o.previewStyles); });
    }
    OutputFile out(o.output.empty() ? "-" : o.output);
    out.Write(page);
    out.Commit();
    return 0;
}

int RunPrepare(const Options& o) {
    const std::string& path = o.files[0];
    const std::vector<uint8_t> bytes = ReadInput(path);
    const CssText text = ForFile(InputName(path), [&] { return ReadCssText(bytes, o.GivenEncoding()); });
    const PreparedCss prepared =
        ForFile(InputName(path), [&] { return PrepareCss(bytes, text, PreparingOf(o)); });
    std::optional<OutputFile> sheet;
    if (!o.output.empty()) {
        sheet.emplace(o.output);
        sheet->Write(prepared.bytes.data(), prepared.bytes.size());
    }
    // The sheet alone on standard output, so that it can be piped.
    if (!IsStandardOutput(o.output)) {
        OutputFile out("-");
        if (o.json) {
            WriteRewritesJson(prepared.rewrites, InputName(path), text, out);
        } else {
            WriteRewritesText(prepared.rewrites, InputName(path), out);
        }
        out.Commit();
    }
    if (sheet) sheet->Commit();
    return 0;
}

struct InfoRecord {
    uint32_t filled, lowest, highest, interface;
    unsigned constant;
};

InfoRecord ReadFilterInfo() {
    const std::vector<uint8_t> info = FilterInfo();
    const uint8_t* record = info.data();
    using rv12::diagnostics::ReadU16;
    using rv12::diagnostics::ReadU32;
    return {ReadU32(record + RV12_FILTER_INFO_FILLED), ReadU32(record + RV12_FILTER_INFO_LOWEST_VERSION),
            ReadU32(record + RV12_FILTER_INFO_HIGHEST_VERSION),
            ReadU32(record + RV12_FILTER_INFO_INTERFACE),
            ReadU16(record + RV12_FILTER_INFO_INTERFACE_CONSTANT)};
}

int RunInfo(const Options& o) {
    const InfoRecord r = ReadFilterInfo();
    OutputFile out("-");
    if (o.json) {
        out.Write(JsonText({{"size", r.filled},
                            {"lowestFormatVersion", r.lowest},
                            {"highestFormatVersion", r.highest},
                            {"interface", r.interface},
                            {"interfaceConstant", r.constant}}));
    } else {
        out.Write(
            "filter description record (GetFilterInfo)\n"
            "  bytes filled            " +
            std::to_string(r.filled) +
            "\n"
            "  lowest format version   " +
            std::to_string(r.lowest) +
            "\n"
            "  highest format version  " +
            std::to_string(r.highest) +
            "\n"
            "  interface (offset 12)   " +
            std::to_string(r.interface) +
            "\n"
            "  interface (offset 22)   " +
            std::to_string(r.constant) + "\n");
    }
    out.Commit();
    return 0;
}

CLI::Option* AddEncoding(CLI::App* command, Options& o) {
    return command
        ->add_option("--encoding", o.encodingName,
                     "How the file is written: " + EncodingNames() +
                         " (default: a byte-order mark, else guessed from the bytes)")
        ->check(CLI::IsMember({"ansi", "utf-8", "utf-16le", "utf-16be"}));
}

void AddQuiet(CLI::App& command, Options& o) {
    command.add_flag("-q,--quiet", o.quiet,
                     "No notes (such as how the encoding was guessed); warnings stay");
}

void AddPrepareFlag(CLI::App& command, Options& o) {
    command.add_flag(
        "--prepare", o.prepare,
        "Prepare the sheet in memory first, as the prepare command writes it (its default options)");
}

void DeclarePrepare(CLI::App& prepare, Options& o) {
    prepare.add_option("FILE", o.files, "CSS file")->required()->expected(1);
    prepare.add_option(
        "-o,--output", o.output,
        "Write the prepared sheet to this file (- for standard output, then alone), in the "
        "file's encoding; it is replaced only when preparing succeeds");
    prepare.add_flag("--json", o.json, "Print the rewrites as JSON");
    prepare
        .add_option("--root-font-size", o.preparing.rootFontSize,
                    "The root font size in CSS pixels, for rem and em (default 16)")
        ->check(CLI::Range(1.0, 1000.0));
    prepare
        .add_option("--media", o.medium,
                    "The medium whose @media rules apply: screen (default) or print")
        ->check(CLI::IsMember({"screen", "print"}));
    prepare
        .add_option("--view-width", o.preparing.viewportWidth,
                    "The width of the view in CSS pixels, for vw and @media widths (default 1280)")
        ->check(CLI::Range(1.0, 100000.0));
    AddEncoding(&prepare, o);
    prepare.footer(Examples({"rv12css prepare document.css -o document.prepared.css",
                             "rv12css prepare --json document.css -o prepared.css",
                             "rv12css prepare --media print --root-font-size 14 document.css -o -",
                             "rv12css explain --prepare document.css"}));
}

void DeclareImport(CLI::App& import, Options& o) {
    import.add_option("FILE", o.files, "CSS file")->required()->expected(1);
    import.add_flag("--json", o.json, "Print the records as JSON (what export reads back)");
    import.add_option(
        "-o,--output", o.output,
        "Also write the raw style block to this file (- for standard output, then alone, never "
        "onto a terminal; with --json, - is the JSON alone); the file is replaced only when the "
        "import succeeds");
    AddEncoding(&import, o);
    AddQuiet(import, o);
    AddPrepareFlag(import, o);
    import.footer(
        Examples({"rv12css import document.css", "rv12css import --json document.css",
                  "rv12css import -o document.block document.css",
                  "rv12css import --encoding ansi explain.css", "cat document.css | rv12css import -"}));
}

void DeclareExport(CLI::App& exportCommand, Options& o) {
    exportCommand.add_option("FILE", o.files, "Styles as JSON (see import --json), or a raw block")
        ->required()
        ->expected(1);
    exportCommand.add_option(
        "-o,--output", o.output,
        "Write the CSS to this file (the filter's file output); it is replaced only "
        "when the export succeeds");
    exportCommand.add_flag("--pretty", o.pretty, "One declaration per line, LF line ends (for reading)");
    AddQuiet(exportCommand, o);
    exportCommand.footer(Examples(
        {"rv12css export styles.json", "rv12css export styles.json -o styles.css",
         "rv12css export --pretty styles.json", "rv12css import --json document.css | rv12css export -",
         "rv12css import -o document.block document.css", "rv12css export document.block"}));
}

void DeclareRoundtrip(CLI::App& roundtrip, Options& o) {
    roundtrip.add_option("FILE", o.files, "CSS file")->required()->expected(1);
    roundtrip.add_option(
        "-o,--output", o.output,
        "Write the CSS to this file (the filter's file output); it is replaced only when "
        "both steps succeed");
    roundtrip.add_flag("--pretty", o.pretty, "One declaration per line, LF line ends (for reading)");
    AddEncoding(&roundtrip, o);
    AddQuiet(roundtrip, o);
    AddPrepareFlag(roundtrip, o);
    roundtrip.footer(
        Examples({"rv12css roundtrip document.css", "rv12css roundtrip --pretty document.css",
                  "rv12css roundtrip document.css -o back.css"}));
}

void DeclareExplain(CLI::App& explain, Options& o) {
    explain.add_option("FILE", o.files, "CSS files")->required();
    explain.add_flag("--json", o.json, "Print the findings as JSON");
    explain.add_flag("--exit-code", o.exitCode, "Exit with 1 when anything was found (to gate a build)");
    AddEncoding(&explain, o);
    AddQuiet(explain, o);
    AddPrepareFlag(explain, o);
    explain.footer(Examples({"rv12css explain explain.css", "rv12css explain --json explain.css",
                             "rv12css explain --exit-code document.css explain.css"}));
}

void DeclarePreview(CLI::App& preview, Options& o) {
    preview.add_option("FILE", o.files, "CSS file")->required()->expected(1);
    preview.add_option(
        "-o,--output", o.output,
        "Write the page to this file (standard output without -o); it is replaced only when "
        "the page is made");
    preview.add_option("--styles", o.previewStyles, "Draw at most this many styles (default 5000)")
        ->check(CLI::PositiveNumber);
    AddEncoding(&preview, o);
    AddQuiet(preview, o);
    AddPrepareFlag(preview, o);
    preview.footer(Examples({"rv12css preview document.css -o preview.html",
                             "rv12css preview explain.css -o explain.html",
                             "cat document.css | rv12css preview - > preview.html"}));
}

void DeclareInfo(CLI::App& info, Options& o) {
    info.add_flag("--json", o.json, "Print the record as JSON");
    info.footer(Examples({"rv12css info", "rv12css info --json"}));
}

void DeclareHelp(CLI::App& help, Options& o) {
    help.add_option("COMMAND", o.helpTopic, "A command");
    help.footer(Examples({"rv12css help", "rv12css help import"}));
}

const CLI::App* FindCommand(const CLI::App& app, const std::string& name) {
    const std::vector<const CLI::App*> found =
        app.get_subcommands([&](const CLI::App* c) { return c->get_name() == name; });
    return found.empty() ? nullptr : found.front();
}

int RunHelp(const Options& o) {
    const CLI::App& app = *o.app;
    if (o.helpTopic.empty()) {
        std::cout << app.help();
        return 0;
    }
    const CLI::App* topic = FindCommand(app, o.helpTopic);
    if (!topic) return UnknownCommand(app, o.helpTopic);
    std::cout << topic->help(app.get_name());
    return 0;
}

}  // namespace

// The tool's version is the library's.
std::string VersionText() {
    const InfoRecord r = ReadFilterInfo();
    return std::string("rv12css ") + RV12_CSS_VERSION +
           "; filter description record: " + std::to_string(r.filled) + " bytes, format versions " +
           std::to_string(r.lowest) + " to " + std::to_string(r.highest) + ", interface " +
           std::to_string(r.interface) + " and " + std::to_string(r.constant);
}

std::string Examples(std::initializer_list<const char*> lines) {
    std::string text = "\nExamples:\n";
    for (const char* line : lines) text += std::string("  ") + line + "\n";
    return text;
}

int UnknownCommand(const CLI::App& app, const std::string& name) {
    std::string commandList;
    for (const CLI::App* c : app.get_subcommands(std::function<bool(const CLI::App*)>()))
        commandList += (commandList.empty() ? "" : ", ") + c->get_name();
    std::cerr << "rv12css: unknown command \"" << name << "\"; the commands are " << commandList
              << " (see --help)\n";
    return kUsage;
}

void Complain(const std::string& line) { std::cerr << VisibleText("rv12css: " + line) << "\n"; }

const char* const kExampleFiles =
    "\ndocument.css, explain.css and styles.json are in share/doc/rv12_css/examples of an installed "
    "tree\n"
    "(examples/ of the Windows ZIP).\n";

int RefuseOutputOverInput(const Options& o) {
    if (o.output.empty()) return 0;
    for (const std::string& input : o.files) {
        if (!SameFile(input, o.output)) continue;
        Complain(OutputName(o.output) + ": -o names the input " + InputName(input) +
                 ", which the output would replace: choose another file");
        return kUsage;
    }
    return 0;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"import", "Import CSS text (UTF-8, UTF-16 or ANSI) and show every style record made",
         DeclareImport, RunImport},
        {"export",
         "Export host styles to CSS: FILE is a JSON description, a style block or a document block",
         DeclareExport, RunExport},
        {"roundtrip", "Import CSS, export the styles again: the CSS a host would write back",
         DeclareRoundtrip, RunRoundtrip},
        {"explain",
         "List, by line and column, everything of the CSS text that does not reach the host's styles "
         "as written, and why",
         DeclareExplain, RunExplain},
        {"preview",
         "Write an HTML page that shows each style as written beside what the host keeps of it",
         DeclarePreview, RunPreview},
        {"prepare",
         "Rewrite what the import cannot read of a CSS file into what it reads, and say what changed",
         DeclarePrepare, RunPrepare},
        {"info", "Show the filter's description record (GetFilterInfo)", DeclareInfo, RunInfo},
        {"help", "Show the help of a command", DeclareHelp, RunHelp},
    };
    return commands;
}

}  // namespace rv12css

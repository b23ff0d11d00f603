// The tool's commands: one row each, with what it reads from the command
// line and the function that runs it. rv12css_main.cpp makes the command
// line from this table; a new command is a new row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "calls/tool_error.h"
#include "prepare/prepare_sheet.h"
#include "preview/preview_page.h"
#include "text/text_input.h"

namespace rv12css {

constexpr int kFailed = kExitFailed;
constexpr int kUsage = kExitUsage;

// What the commands read from the command line; each takes the fields its
// options fill.
struct Options {
    std::vector<std::string> files;
    std::string output;
    std::string encodingName;
    bool json = false;
    bool pretty = false;
    bool exitCode = false;
    bool quiet = false;
    size_t previewStyles = kMostDrawnStyles;  // preview --styles
    std::string helpTopic;
    bool prepare = false;  // --prepare: the sheet prepared in memory first
    rv12::prepare::PrepareOptions preparing;
    std::string medium = "screen";
    // The whole command line, for help.
    const CLI::App* app = nullptr;

    std::optional<Encoding> GivenEncoding() const {
        return encodingName.empty() ? std::nullopt : EncodingNamed(encodingName);
    }
};

struct Command {
    const char* name;
    const char* summary;
    // Its options, arguments and examples.
    void (*declare)(CLI::App& command, Options& o);
    // The exit status; failures are thrown (FileFailure and the rest).
    int (*run)(const Options& o);
};

// In the order --help lists them.
const std::vector<Command>& Commands();

// "Examples:" and the lines, for a help footer.
std::string Examples(std::initializer_list<const char*> lines);

// The version line of --version: the tool's and the filter's.
std::string VersionText();

// The message for a command that is not in the table, on standard error.
int UnknownCommand(const CLI::App& app, const std::string& name);

// One line on standard error, "rv12css: " first; text from a sheet or a
// description shows its control characters as escapes.
void Complain(const std::string& line);

// Where the files the help's examples read are: installed with the tool.
extern const char* const kExampleFiles;

// 2, after saying so, when -o names one of the inputs (another path to it,
// a link to it): the output would replace the text it is made from.
// Otherwise 0.
int RefuseOutputOverInput(const Options& o);

}  // namespace rv12css

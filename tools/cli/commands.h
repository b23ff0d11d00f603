// The tool's commands: one row each, with what it reads from the command
// line and the function that runs it. rv12css_main.cpp makes the command
// line from this table; a new command is a new row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "prepare/prepare_sheet.h"
#include "text/text_input.h"

namespace rv12css {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// What the commands read from the command line; each takes the fields its
// options fill.
struct Options {
    std::vector<std::string> files;
    std::string output;
    std::string encodingName;
    bool json = false;
    bool pretty = false;
    bool exitCode = false;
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

}  // namespace rv12css

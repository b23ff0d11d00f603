// rv12css: what the filter makes of a CSS file or a set of host styles,
// without writing a host. The command line is made from the table of
// commands (commands.h); this file only parses it and runs the one named.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "calls/input_files.h"
#include "calls/tool_error.h"
#include "commands.h"

namespace rv12css {
namespace {

int Main(int argc, char** argv) {
    UseBinaryStandardStreams();
    Options o;
    CLI::App app{
        "What the rv12_css filter makes of CSS text and of host styles.\n"
        "FILE may be - for standard input.",
        "rv12css"};
    o.app = &app;
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "rv12css: " + std::string(e.what()) + " (see --help)\n";
    });
    // Paths start with "/" on Wine and in MSYS shells: no "/option" forms.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", VersionText,
                         "Show the tool's version and the filter's description record");
    app.require_subcommand(1, 1);
    app.footer(
        Examples({"rv12css import document.css", "rv12css import --json document.css > styles.json",
                  "rv12css export styles.json -o styles.css", "rv12css roundtrip --pretty document.css",
                  "rv12css explain explain.css", "rv12css preview document.css -o preview.html",
                  "rv12css prepare styles.css -o prepared.css", "rv12css help explain"}) +
        kExampleFiles);

    std::vector<std::pair<const Command*, CLI::App*>> made;
    for (const Command& c : Commands()) {
        CLI::App* command = app.add_subcommand(c.name, c.summary);
        c.declare(*command, o);
        made.emplace_back(&c, command);
    }
    // A first word that is no option names the command.
    const auto named = [&](const std::string& name) {
        for (const Command& c : Commands())
            if (name == c.name) return true;
        return false;
    };
    if (argc > 1 && argv[1][0] != '-' && !named(argv[1])) return UnknownCommand(app, argv[1]);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : kUsage;
    }

    if (const int refused = RefuseOutputOverInput(o)) return refused;

    try {
        for (const auto& [command, parsed] : made)
            if (parsed->parsed()) return command->run(o);
    } catch (const FileFailure& f) {
        Complain(f.file + ": " + f.message);
        return f.exitCode;
    } catch (const std::bad_alloc&) {
        Complain("out of memory");
        return kFailed;
    } catch (const std::exception& e) {
        Complain(e.what());
        return kFailed;
    }
    return 0;
}

}  // namespace
}  // namespace rv12css

int main(int argc, char** argv) { return rv12css::Main(argc, argv); }

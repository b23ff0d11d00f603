#include "web_api.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "calls/filter_calls.h"
#include "calls/output_file.h"
#include "calls/tool_error.h"
#include "cli/prepared_preview.h"
#include "explain/explain.h"
#include "explain/findings_report.h"
#include "prepared/prepare_command.h"
#include "preview/preview.h"
#include "styles/documents.h"
#include "styles/style_description.h"
#include "text/result_text.h"
#include "text/text_input.h"

// The module comes in two: with prepare and, smaller, without it
// (RV12_WEB_PREPARE 0), where the calls that would prepare refuse to.
#ifndef RV12_WEB_PREPARE
#define RV12_WEB_PREPARE 1
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define RV12_WEB_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define RV12_WEB_EXPORT
#endif

namespace rv12css {
namespace {

// What the last call left besides its output.
struct Reply {
    std::vector<uint8_t> bytes;
    std::string message;
};

Reply& LastReply() {
    static Reply reply;
    return reply;
}

// A refusal with the tool's words for it.
struct Refusal {
    int status;
    std::string message;
};

std::vector<uint8_t> Bytes(const uint8_t* bytes, size_t size) {
    return size == 0 ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + size);
}

std::optional<Encoding> GivenEncoding(const char* encoding) {
    if (!encoding || !*encoding) return std::nullopt;
    const std::optional<Encoding> given = EncodingNamed(encoding);
    if (!given)
        throw ToolError(std::string("unknown encoding \"") + encoding + "\"; the encodings are " +
                        EncodingNames());
    return given;
}

#if !RV12_WEB_PREPARE
constexpr const char* kNoPrepare = "this module has no prepare: rv12css-prepare.wasm has";
#endif

// The text as the commands read a file: as it stands, or with --prepare as
// prepared.
CssText ReadText(const uint8_t* bytes, size_t size, const char* encoding, int prepare) {
    const std::vector<uint8_t> file = Bytes(bytes, size);
    CssText text = ReadCssText(file, GivenEncoding(encoding));
    if (prepare) {
#if RV12_WEB_PREPARE
        text = PrepareCss(file, text, rv12::prepare::PrepareOptions()).text;
#else
        throw ToolError(kNoPrepare);
#endif
    }
    return text;
}

ImportedBlock Import(const CssText& text) {
    ImportedBlock block;
    const uint16_t code = ImportCss(text.filterText, block);
    if (code != 0) throw Refusal{code, FailureText(code, Call::Import)};
    return block;
}

// Runs one call: its failures become the status and the message the tool
// prints for them.
template <typename Step>
int Run(Step step) {
    Reply& reply = LastReply();
    reply = Reply();
    try {
        step(reply);
        return RV12_WEB_DONE;
    } catch (const Refusal& r) {
        reply.message = r.message;
        return r.status;
    } catch (const ToolError& e) {
        reply.message = e.what();
    } catch (const FileFailure& f) {
        reply.message = f.message;
    } catch (const std::bad_alloc&) {
        reply.message = "out of memory";
    } catch (const std::exception& e) {
        reply.message = e.what();
    }
    reply.bytes.clear();
    return RV12_WEB_REFUSED;
}

}  // namespace
}  // namespace rv12css

using namespace rv12css;

extern "C" {

RV12_WEB_EXPORT int rv12_web_import(const uint8_t* bytes, size_t size, const char* encoding,
                                    int prepare) {
    return Run([&](Reply& reply) {
        const CssText text = ReadText(bytes, size, encoding, prepare);
        const ImportedBlock block = Import(text);
        const StyleBlockRecords records(block.Data(), block.Size());
        OutputFile out("-");
        WriteStylesReport(records, text, true, out);
        out.Commit();
        reply.bytes.assign(block.Data(), block.Data() + block.Size());
    });
}

RV12_WEB_EXPORT int rv12_web_export(const uint8_t* bytes, size_t size, const char* file) {
    return Run([&](Reply& reply) {
        const ExportInput input = DocumentFromInput(Bytes(bytes, size), file);
        OutputFile out("-");
        uint32_t length = 0;
        const uint16_t code = ExportToOutput(input.document, out, length);
        if (code != 0) {
            std::string message = FailureText(code, Call::Export);
            if (code == 11 && !input.unwritableName.empty())
                message += " (\"" + input.unwritableName + "\")";
            throw Refusal{code, message};
        }
        out.Commit();
        for (const std::string& warning : input.warnings) reply.message += warning + "\n";
        // The tool says its notes too, unless told to be quiet.
        for (const std::string& note : input.notes) reply.message += note + "\n";
    });
}

RV12_WEB_EXPORT int rv12_web_explain(const uint8_t* bytes, size_t size, const char* encoding,
                                     const char* file, int prepare) {
    return Run([&](Reply&) {
        const CssText text = ReadText(bytes, size, encoding, prepare);
        // Prepared, the findings stand in the prepared sheet, as the command says.
        const std::string name = std::string(file) + (prepare ? " (prepared)" : "");
        OutputFile out("-");
        FindingsWriter report(name, text, true, 0, out);
        Explain(text, report);
        report.Finish();
        out.Write("\n");
        out.Commit();
    });
}

RV12_WEB_EXPORT int rv12_web_preview(const uint8_t* bytes, size_t size, const char* encoding,
                                     const char* file, int prepare) {
    return Run([&](Reply&) {
        std::string page;
        if (prepare) {
#if RV12_WEB_PREPARE
            const std::vector<uint8_t> input = Bytes(bytes, size);
            page = PreparedPreviewPage(input, ReadCssText(input, GivenEncoding(encoding)),
                                       rv12::prepare::PrepareOptions(), file);
#else
            ReadText(bytes, size, encoding, prepare);  // refuses
#endif
        } else {
            page = PreviewPage(ReadText(bytes, size, encoding, 0), file);
        }
        OutputFile out("-");
        out.Write(page);
        out.Commit();
    });
}

RV12_WEB_EXPORT int rv12_web_prepare(const uint8_t* bytes, size_t size, const char* encoding,
                                     const char* file, const char* medium, double rootFontSize,
                                     double viewportWidth, double viewportHeight) {
#if RV12_WEB_PREPARE
    return Run([&](Reply& reply) {
        rv12::prepare::PrepareOptions options;
        const std::string mediumName = medium ? medium : "";
        if (mediumName != "screen" && mediumName != "print")
            throw ToolError("unknown medium \"" + mediumName + "\"; the media are screen and print");
        options.medium =
            mediumName == "print" ? rv12::prepare::Medium::Print : rv12::prepare::Medium::Screen;
        options.rootFontSize = rootFontSize;
        options.viewportWidth = viewportWidth;
        options.viewportHeight = viewportHeight;
        const std::vector<uint8_t> input = Bytes(bytes, size);
        const CssText text = ReadCssText(input, GivenEncoding(encoding));
        PreparedCss prepared = PrepareCss(input, text, options);
        OutputFile out("-");
        WriteRewritesJson(prepared.rewrites, file, text, out);
        out.Commit();
        reply.bytes = std::move(prepared.bytes);
    });
#else
    (void)viewportHeight;
    return Run([&](Reply&) {
        (void)bytes, (void)size, (void)encoding, (void)file, (void)medium, (void)rootFontSize,
            (void)viewportWidth;
        throw ToolError(kNoPrepare);
    });
#endif
}

RV12_WEB_EXPORT const uint8_t* rv12_web_bytes(void) { return LastReply().bytes.data(); }

RV12_WEB_EXPORT size_t rv12_web_bytes_size(void) { return LastReply().bytes.size(); }

RV12_WEB_EXPORT const char* rv12_web_message(void) { return LastReply().message.c_str(); }

}  // extern "C"

// The tool's commands as calls on bytes, for the WebAssembly module (the npm
// package and the playground load it) and for a native program that makes
// the same calls, so that the two builds can be compared byte for byte.
//
// Each call writes what the tool's command prints to standard output: the
// module's loader catches those bytes, the native program reads them back.
// What else a call leaves (the bytes it made, a message) stays until the next
// call. One call at a time. prepare, where a call takes it, is the
// commands' --prepare: the text prepared in memory first, as the prepare
// command prepares it with its default options.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What a call answers.
enum {
    RV12_WEB_DONE = 0,     // done; anything above is the filter's result code
    RV12_WEB_REFUSED = -1  // the tool refused the input (rv12_web_message says why)
};

// `rv12css import --json`: the report on standard output, the style block
// (what `import -o` writes) in rv12_web_bytes. encoding is "ansi", "utf-8",
// "utf-16le" or "utf-16be", or empty for a byte-order mark or a guess.
int rv12_web_import(const uint8_t* bytes, size_t size, const char* encoding, int prepare);

// `rv12css export FILE`: the CSS text on standard output. The bytes are a
// JSON description of styles, a style block or a document block; file names
// them in a message. A description's warnings are rv12_web_message, one a
// line.
int rv12_web_export(const uint8_t* bytes, size_t size, const char* file);

// `rv12css explain --json FILE`: the findings of one file, file being the
// name they are reported under.
int rv12_web_explain(const uint8_t* bytes, size_t size, const char* encoding, const char* file,
                     int prepare);

// `rv12css preview FILE`: the page.
int rv12_web_preview(const uint8_t* bytes, size_t size, const char* encoding, const char* file,
                     int prepare);

// `rv12css prepare --json FILE`: the rewrites on standard output, the
// prepared sheet (what `prepare -o` writes, in the file's encoding) in
// rv12_web_bytes. medium is "screen" or "print"; the sizes are CSS pixels
// (the command's defaults: 16, 1280, 800).
int rv12_web_prepare(const uint8_t* bytes, size_t size, const char* encoding, const char* file,
                     const char* medium, double rootFontSize, double viewportWidth,
                     double viewportHeight);

// The bytes the last call made besides what it printed: an import's style
// block, a prepared sheet; none (size 0) after a failure or another call.
const uint8_t* rv12_web_bytes(void);
size_t rv12_web_bytes_size(void);

// Why the last call failed, as the tool says it after "rv12css: FILE: "; a
// successful export's warnings. UTF-8, ending in a zero byte.
const char* rv12_web_message(void);

#ifdef __cplusplus
}
#endif

#include "input_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tool_error.h"

namespace rv12css {
namespace {

std::string SystemError() { return std::strerror(errno); }

// Closes the stream unless it is a standard one.
class File {
public:
    File(const std::string& path, const char* mode, std::FILE* standard)
        : file_(IsStandardStream(path) ? standard : std::fopen(path.c_str(), mode)),
          owned_(!IsStandardStream(path)) {}
    ~File() {
        if (file_ && owned_) std::fclose(file_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* Get() const { return file_; }
    // Closes an owned stream, reporting whether everything reached the file.
    bool Close() {
        if (!owned_) return std::fflush(file_) == 0;
        std::FILE* file = file_;
        file_ = nullptr;
        return std::fclose(file) == 0;
    }

private:
    std::FILE* file_;
    // Standard input belongs to the process and stays open.
    bool owned_;
};

}  // namespace

bool IsStandardStream(const std::string& path) { return path == "-"; }

std::string DisplayName(const std::string& path) {
    return IsStandardStream(path) ? "<stdin>" : path;
}

std::vector<uint8_t> ReadInput(const std::string& path) {
    File file(path, "rb", stdin);
    if (!file.Get()) throw ToolError("cannot open: " + SystemError());
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.Get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(file.Get())) throw ToolError("cannot read: " + SystemError());
    return bytes;
}

void WriteOutput(const std::string& path, const void* data, size_t size) {
    File file(path, "wb", stdout);
    if (!file.Get()) throw ToolError("cannot open for writing: " + SystemError());
    const bool written = size == 0 || std::fwrite(data, 1, size, file.Get()) == size;
    if (!file.Close() || !written) throw ToolError("cannot write: " + SystemError());
}

void UseBinaryStandardStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool HasUtf16Mark(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 2 &&
           ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
}

// Three bytes become seven: two units holding text, one zero unit and a spare byte.
std::vector<uint8_t> FilterText(std::vector<uint8_t> bytes) {
    // An odd length puts the first zero byte into the last unit; three more
    // make a whole zero unit after it.
    bytes.insert(bytes.end(), 4, 0);
    return bytes;
}

}  // namespace rv12css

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

// Closes the stream unless it is standard input.
class InputFile {
public:
    explicit InputFile(const std::string& path)
        : file_(IsStandardInput(path) ? stdin : std::fopen(path.c_str(), "rb")),
          owned_(!IsStandardInput(path)) {}
    ~InputFile() {
        if (file_ && owned_) std::fclose(file_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    std::FILE* Get() const { return file_; }

private:
    std::FILE* file_;
    bool owned_;
};

}  // namespace

bool IsStandardInput(const std::string& path) { return path == "-"; }

std::string InputName(const std::string& path) { return IsStandardInput(path) ? "<stdin>" : path; }

std::vector<uint8_t> ReadInput(const std::string& path) {
    InputFile file(path);
    if (!file.Get()) throw FileFailure{InputName(path), "cannot open: " + SystemError(), kExitUsage};
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.Get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (std::ferror(file.Get()))
        throw FileFailure{InputName(path), "cannot read: " + SystemError(), kExitUsage};
    return bytes;
}

void UseBinaryStandardStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

std::vector<uint8_t> FilterText(std::vector<uint8_t> bytes) {
    // An odd length puts the first zero byte into the last unit; three more
    // make a whole zero unit after it.
    bytes.insert(bytes.end(), kFilterTextEnd, 0);
    return bytes;
}

}  // namespace rv12css

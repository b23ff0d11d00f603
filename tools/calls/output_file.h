// Where a command's output goes: standard output ("-"), or a file that is
// replaced only when the command has succeeded, so that a failed run leaves
// whatever stood there before.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rv12css {

// "-" is standard output.
bool IsStandardOutput(const std::string& path);
// The name messages use: the path, or "<stdout>".
std::string OutputName(const std::string& path);

// Output written piece by piece. A regular file (or a path that does not
// exist yet) is written as a new file beside it, which Commit moves over it
// (its permissions kept, a symbolic link followed); dropped uncommitted, the
// new file is removed and the destination stays as it was. A destination
// that is no regular file (a device, a pipe) and standard output are written
// in place; a file in a folder that takes no new file is written in place at
// Commit. Every failure throws FileFailure naming the destination.
// What a text may hold where it is shown: the bytes as they are (a block,
// JSON, CSS into a file), or control characters made visible (VisibleText)
// always (a text report) or when the destination is a terminal (CSS).
enum class Shown { AsBytes, VisibleOnTerminal, Visible };

class OutputFile {
public:
    explicit OutputFile(const std::string& path, Shown shown = Shown::AsBytes);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Buffered; the buffer goes out whenever it holds enough and at Commit.
    void Write(std::string_view bytes);
    void Write(const void* data, size_t size) {
        Write(std::string_view(static_cast<const char*>(data), size));
    }

    // The new file's handle for the filter's file output (a file descriptor
    // natively), positioned at its start; null when the destination is
    // written in place. Nothing may be written through Write as well.
    void* FilterHandle() const;

    // Everything written reaches the destination.
    void Commit();

    const std::string& Name() const { return name_; }

    // The destination is a terminal (standard output or a device).
    bool IsTerminal() const;

private:
    void Open(const std::string& path);
    void Flush();
    void Append(std::string_view bytes);
    // Empties a file written in place at Commit.
    void Truncate();
    [[noreturn]] void Fail(const std::string& what) const;

    std::string name_;         // for messages
    std::string destination_;  // the file replaced (a link's target)
    std::string temporary_;    // the new file beside it; empty when in place
    std::string buffer_;
    // The start of a character that the next Write completes, while the
    // text is made visible.
    std::string pending_;
    Shown shown_ = Shown::AsBytes;
    bool visible_ = false;
    bool standard_ = false;
    // The destination itself, written only at Commit: no new file can be
    // made beside it (its folder is not writable, the file is).
    bool deferred_ = false;
    bool committed_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;  // HANDLE
#else
    int fd_ = -1;
#endif
};

}  // namespace rv12css

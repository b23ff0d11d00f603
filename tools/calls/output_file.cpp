#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

#include "tool_error.h"
#include "windows_api.h"

namespace rv12css {
namespace {

constexpr size_t kFlushSize = 1 << 16;
constexpr const char* kNewFileMark = ".rv12css-";

#ifdef _WIN32
std::string SystemErrorText() {
    const DWORD code = GetLastError();
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.'))
        --length;
    const std::string number = "Windows error " + std::to_string(code);
    return length == 0 ? number : std::string(text, length) + " (" + number + ")";
}
#else
std::string SystemErrorText() { return std::strerror(errno); }
#endif

}  // namespace

bool IsStandardOutput(const std::string& path) { return path == "-"; }

std::string OutputName(const std::string& path) { return IsStandardOutput(path) ? "<stdout>" : path; }

void OutputFile::Fail(const std::string& what) const { throw FileFailure{name_, what}; }

void OutputFile::Write(std::string_view bytes) {
    buffer_.append(bytes.data(), bytes.size());
    if (buffer_.size() >= kFlushSize && !deferred_) Flush();
}

#ifdef _WIN32

OutputFile::OutputFile(const std::string& path) : name_(OutputName(path)), destination_(path) {
    if (IsStandardOutput(path)) {
        standard_ = true;
        return;
    }
    // A device or a pipe is written where it is.
    HANDLE existing = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            handle_ = existing;
            return;
        }
        CloseHandle(existing);
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = path + kNewFileMark + std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(attempt);
        HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = file;
            temporary_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (GetLastError() != ERROR_ACCESS_DENIED) Fail("cannot open for writing: " + SystemErrorText());
    // No new file can go beside it: the file itself is written, but only at
    // Commit, so that a failed run still leaves it as it was.
    handle_ = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        handle_ = nullptr;
        Fail("cannot open for writing: " + SystemErrorText());
    }
    deferred_ = true;
}

OutputFile::~OutputFile() {
    if (handle_) CloseHandle(handle_);
    if (!temporary_.empty() && !committed_) DeleteFileA(temporary_.c_str());
}

void* OutputFile::FilterHandle() const { return temporary_.empty() ? nullptr : handle_; }

void OutputFile::Truncate() {
    if (SetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(handle_))
        Fail("cannot write: " + SystemErrorText());
}

void OutputFile::Flush() {
    if (buffer_.empty()) return;
    if (standard_) {
        const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size();
        buffer_.clear();
        if (!written || std::fflush(stdout) != 0) Fail("cannot write: " + std::string(std::strerror(errno)));
        return;
    }
    size_t done = 0;
    while (done < buffer_.size()) {
        DWORD written = 0;
        const DWORD piece = DWORD(std::min<size_t>(buffer_.size() - done, 1u << 30));
        if (!WriteFile(handle_, buffer_.data() + done, piece, &written, nullptr) || written == 0)
            Fail("cannot write: " + SystemErrorText());
        done += written;
    }
    buffer_.clear();
}

void OutputFile::Commit() {
    if (deferred_) Truncate();
    Flush();
    if (!standard_) {
        HANDLE file = handle_;
        handle_ = nullptr;
        if (!CloseHandle(file)) Fail("cannot write: " + SystemErrorText());
        if (!temporary_.empty() &&
            !MoveFileExA(temporary_.c_str(), destination_.c_str(), MOVEFILE_REPLACE_EXISTING))
            Fail("cannot replace the file: " + SystemErrorText());
    }
    committed_ = true;
}

#else

namespace {

// The permissions a new file gets from open(2) with 0666.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : name_(OutputName(path)), destination_(path) {
    if (IsStandardOutput(path)) {
        standard_ = true;
        return;
    }
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // The link stays; the file it leads to is replaced.
        char target[PATH_MAX];
        if (realpath(path.c_str(), target) != nullptr) destination_ = target;
    }
    mode_t mode = NewFileMode();
    if (stat(destination_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) Fail("cannot open for writing: " + std::string(std::strerror(EISDIR)));
        if (!S_ISREG(info.st_mode)) {
            // A device or a pipe is written where it is.
            fd_ = open(destination_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) Fail("cannot open for writing: " + SystemErrorText());
            return;
        }
        mode = info.st_mode & 07777;
    }
    std::string candidate = destination_ + kNewFileMark + "XXXXXX";
    fd_ = mkstemp(&candidate[0]);
    if (fd_ >= 0) {
        if (fchmod(fd_, mode) != 0) {
            // No destructor runs for a constructor that throws.
            const std::string why = SystemErrorText();
            close(fd_);
            unlink(candidate.c_str());
            Fail("cannot open for writing: " + why);
        }
        temporary_ = candidate;
        return;
    }
    if (errno != EACCES) Fail("cannot open for writing: " + SystemErrorText());
    // No new file can go beside it: the file itself is written, but only at
    // Commit, so that a failed run still leaves it as it was.
    fd_ = open(destination_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd_ < 0) Fail("cannot open for writing: " + SystemErrorText());
    deferred_ = true;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty() && !committed_) unlink(temporary_.c_str());
}

void* OutputFile::FilterHandle() const {
    return temporary_.empty() ? nullptr : reinterpret_cast<void*>(static_cast<intptr_t>(fd_));
}

void OutputFile::Truncate() {
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) Fail("cannot write: " + SystemErrorText());
}

void OutputFile::Flush() {
    if (buffer_.empty()) return;
    if (standard_) {
        const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size();
        buffer_.clear();
        if (!written || std::fflush(stdout) != 0) Fail("cannot write: " + SystemErrorText());
        return;
    }
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t written = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail("cannot write: " + SystemErrorText());
        done += size_t(written);
    }
    buffer_.clear();
}

void OutputFile::Commit() {
    if (deferred_) Truncate();
    Flush();
    if (!standard_) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) Fail("cannot write: " + SystemErrorText());
        if (!temporary_.empty() && rename(temporary_.c_str(), destination_.c_str()) != 0)
            Fail("cannot replace the file: " + SystemErrorText());
    }
    committed_ = true;
}

#endif

}  // namespace rv12css

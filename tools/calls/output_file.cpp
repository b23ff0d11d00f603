#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

#ifdef _WIN32
#include <io.h>
#endif

#include "interrupt_cleanup.h"
#include "tool_error.h"
#include "visible_text.h"
#include "windows_api.h"

namespace rv12css {
namespace {

constexpr size_t kFlushSize = 1 << 16;
constexpr const char* kNewFileMark = ".rv12css-";

#ifdef _WIN32
std::string SystemErrorText() {
    const DWORD code = GetLastError();
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  code, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.'))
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
    if (!visible_) {
        Append(bytes);
        return;
    }
    std::string text = pending_;
    text.append(bytes.data(), bytes.size());
    pending_.clear();
    // A character cut at the end waits for the rest of it.
    size_t start = text.size();
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const uint8_t b = uint8_t(text[text.size() - back]);
        if ((b & 0xC0) == 0x80) continue;
        const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back) start = text.size() - back;
        break;
    }
    // So does a CR, which may be the start of a line end.
    if (start == text.size() && !text.empty() && text.back() == '\r') start = text.size() - 1;
    pending_ = text.substr(start);
    Append(VisibleText(std::string_view(text).substr(0, start)));
}

void OutputFile::Append(std::string_view bytes) {
    buffer_.append(bytes.data(), bytes.size());
    if (buffer_.size() >= kFlushSize && !deferred_) Flush();
}

bool OutputFile::IsTerminal() const {
#ifdef _WIN32
    return standard_ ? _isatty(_fileno(stdout)) != 0 : false;
#else
    return standard_ ? isatty(STDOUT_FILENO) != 0 : fd_ >= 0 && temporary_.empty() && isatty(fd_) != 0;
#endif
}

// Whether the text must be made visible here; called once the destination is open.
static bool MakesVisible(Shown shown, const OutputFile& file) {
    return shown == Shown::Visible || (shown == Shown::VisibleOnTerminal && file.IsTerminal());
}

#ifdef _WIN32

OutputFile::OutputFile(const std::string& path, Shown shown)
    : name_(OutputName(path)), destination_(path), shown_(shown) {
    Open(path);
    visible_ = MakesVisible(shown_, *this);
}

void OutputFile::Open(const std::string& path) {
    if (IsStandardOutput(path)) {
        standard_ = true;
        return;
    }
    // A device or a pipe is written where it is.
    HANDLE existing = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            handle_ = existing;
            return;
        }
        // A file of several names (hard links) is written in place, at
        // Commit, so that every name reads the new text.
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(existing, &info) && info.nNumberOfLinks > 1) {
            handle_ = existing;
            deferred_ = true;
            return;
        }
        CloseHandle(existing);
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            path + kNewFileMark + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
        HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = file;
            temporary_ = candidate;
            RemoveOnInterrupt(temporary_.c_str());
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
    if (!temporary_.empty()) Forget(temporary_.c_str());
}

void* OutputFile::FilterHandle() const { return temporary_.empty() ? nullptr : handle_; }

void OutputFile::Truncate() {
    if (SetFilePointer(handle_, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !SetEndOfFile(handle_))
        Fail("cannot write: " + SystemErrorText());
}

void OutputFile::Flush() {
    if (buffer_.empty()) return;
    if (standard_) {
        const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size();
        buffer_.clear();
        if (!written || std::fflush(stdout) != 0)
            Fail("cannot write: " + std::string(std::strerror(errno)));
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
    if (!pending_.empty()) Append(VisibleText(pending_));
    pending_.clear();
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

// Where a symbolic link that leads to no file points, through every link
// of a chain: the file an output through it makes.
std::string DanglingTarget(const std::string& link) {
    std::string at = link;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        char target[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
        if (length < 0) return at;
        std::string next(target, size_t(length));
        const size_t slash = at.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = at.substr(0, slash + 1) + next;
        at = next;
    }
    return at;
}

// The permissions a new file gets from open(2) with 0666.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path, Shown shown)
    : name_(OutputName(path)), destination_(path), shown_(shown) {
    Open(path);
    visible_ = MakesVisible(shown_, *this);
}

void OutputFile::Open(const std::string& path) {
    if (IsStandardOutput(path)) {
        standard_ = true;
        return;
    }
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // The link stays; the file it leads to is replaced, or made when the
        // link leads nowhere yet.
        char target[PATH_MAX];
        if (realpath(path.c_str(), target) != nullptr)
            destination_ = target;
        else
            destination_ = DanglingTarget(path);
    }
    mode_t mode = NewFileMode();
    if (stat(destination_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            Fail("cannot open for writing: " + std::string(std::strerror(EISDIR)));
        if (!S_ISREG(info.st_mode)) {
            // A device or a pipe is written where it is.
            fd_ = open(destination_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) Fail("cannot open for writing: " + SystemErrorText());
            return;
        }
        mode = info.st_mode & 07777;
        // A file of several names (hard links) is written in place, at
        // Commit, so that every name reads the new text.
        if (info.st_nlink > 1) {
            fd_ = open(destination_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) Fail("cannot open for writing: " + SystemErrorText());
            deferred_ = true;
            return;
        }
    }
    std::string candidate = destination_ + kNewFileMark + "XXXXXX";
    const InterruptsHeld held;  // until the new file is registered for removal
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
        RemoveOnInterrupt(temporary_.c_str());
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
    if (!temporary_.empty()) Forget(temporary_.c_str());
}

void* OutputFile::FilterHandle() const {
    return temporary_.empty() ? nullptr : reinterpret_cast<void*>(static_cast<intptr_t>(fd_));
}

void OutputFile::Truncate() {
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0)
        Fail("cannot write: " + SystemErrorText());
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
    if (!pending_.empty()) Append(VisibleText(pending_));
    pending_.clear();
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

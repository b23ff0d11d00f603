#include "same_file.h"

#ifdef _WIN32
#include "windows_api.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "input_files.h"
#include "output_file.h"

namespace rv12css {

#ifdef _WIN32

namespace {

// The volume and the file's index on it; false for anything but a file on
// a disk (a pipe, a device), which can be replaced by nothing.
bool Identity(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    return file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(file, &info) != 0;
}

bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = Identity(file, info);
    CloseHandle(file);
    return known;
}

}  // namespace

bool SameFile(const std::string& input, const std::string& output) {
    if (IsStandardOutput(output)) return false;
    BY_HANDLE_FILE_INFORMATION in{}, out{};
    const bool known =
        IsStandardInput(input) ? Identity(GetStdHandle(STD_INPUT_HANDLE), in) : IdentityOf(input, in);
    if (!known || !IdentityOf(output, out)) return false;
    return in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
           in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
}

#else

bool SameFile(const std::string& input, const std::string& output) {
    if (IsStandardOutput(output)) return false;
    struct stat in, out;
    const int known = IsStandardInput(input) ? fstat(STDIN_FILENO, &in) : stat(input.c_str(), &in);
    if (known != 0 || stat(output.c_str(), &out) != 0) return false;
    // Only a file can be replaced; a device or a pipe is written where it is.
    return S_ISREG(in.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

#endif

}  // namespace rv12css

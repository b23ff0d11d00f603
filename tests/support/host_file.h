// A temporary file opened the way a host opens its output file, handed to
// the filter as a platform file handle (a descriptor natively).
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace rv12::testing {

class HostFile {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit HostFile(const std::string& contents = "", Access access = Access::ReadWrite) {
#ifdef _WIN32
        char dir[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        GetTempFileNameA(dir, "rv1", 0, name);
        path_ = name;
#else
        char name[] = "/tmp/rv12_host_XXXXXX";
        const int created = mkstemp(name);
        if (created >= 0) close(created);
        path_ = name;
#endif
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << contents;
#ifdef _WIN32
        const DWORD rights = access == Access::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        handle_ = CreateFileA(path_.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        const int fd = open(path_.c_str(), access == Access::ReadWrite ? O_RDWR : O_RDONLY);
        handle_ = reinterpret_cast<HANDLE>(intptr_t(fd));
#endif
    }
    ~HostFile() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
        if (handle_ != INVALID_HANDLE_VALUE) close(int(reinterpret_cast<intptr_t>(handle_)));
#endif
        std::remove(path_.c_str());
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return handle_; }

    // Where the host wants the filter's text to start.
    void Seek(long position) {
#ifdef _WIN32
        SetFilePointer(handle_, position, nullptr, FILE_BEGIN);
#else
        lseek(int(reinterpret_cast<intptr_t>(handle_)), position, SEEK_SET);
#endif
    }

    // Reads through a separate stream opened by path, so the handle's position stays where Seek()
    // or the filter left it.
    std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace rv12::testing

// Reads a Windows binary's version resource back through the system's own
// calls, as Explorer and installers read it, and holds it to the version
// the public header names.
//   rv12_version_check FILE DESCRIPTION
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rv12_css.h"

namespace {

int failures = 0;

void Expect(bool ok, const char* file, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "version_resource: %s: %s\n", file, what.c_str());
    ++failures;
}

// A string of the US English, UTF-16 table; empty when there is none.
std::string StringValue(const std::vector<char>& info, const char* name) {
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr)
        return std::string();
    return std::string(value, strnlen(value, length));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rv12_version_check FILE DESCRIPTION\n");
        return 2;
    }
    const char* file = argv[1];
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0) {
        std::fprintf(stderr, "version_resource: %s: no version resource (error %lu)\n", file,
                     GetLastError());
        return 1;
    }
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(file, 0, size, info.data())) {
        std::fprintf(stderr, "version_resource: %s: the version resource cannot be read\n", file);
        return 1;
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    Expect(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedLength) &&
               fixed != nullptr && fixedLength >= sizeof *fixed,
           file, "no fixed part");
    if (fixed != nullptr) {
        const DWORD high = DWORD(RV12_CSS_VERSION_MAJOR) << 16 | RV12_CSS_VERSION_MINOR;
        const DWORD low = DWORD(RV12_CSS_VERSION_PATCH) << 16;
        Expect(fixed->dwSignature == 0xFEEF04BD, file, "the fixed part's signature is wrong");
        Expect(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low, file,
               "the fixed file version is not " RV12_CSS_VERSION ".0");
        Expect(fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low, file,
               "the fixed product version is not " RV12_CSS_VERSION ".0");
        const bool dll = std::strstr(file, ".dll") != nullptr;
        Expect(fixed->dwFileType == DWORD(dll ? VFT_DLL : VFT_APP), file,
               "the file type is not that of the file");
    }

    const char* base = std::strrchr(file, '/') ? std::strrchr(file, '/') + 1 : file;
    const struct {
        const char* name;
        std::string wanted;
    } strings[] = {
        {"FileVersion", RV12_CSS_VERSION},
        {"ProductVersion", RV12_CSS_VERSION},
        {"ProductName", "rv12_css"},
        {"FileDescription", argv[2]},
        {"OriginalFilename", base},
        {"LegalCopyright", "Copyright (c) 2026 The rv12_css developers; MIT License"},
    };
    for (const auto& s : strings) {
        const std::string got = StringValue(info, s.name);
        Expect(got == s.wanted, file,
               std::string(s.name) + " is \"" + got + "\", not \"" + s.wanted + "\"");
    }
    if (failures == 0) std::printf("%s: version %s, \"%s\"\n", file, RV12_CSS_VERSION, argv[2]);
    return failures == 0 ? 0 : 1;
}

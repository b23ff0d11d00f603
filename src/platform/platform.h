// The few Win32 services the filter uses. On Windows this is the real API;
// elsewhere the same names are portable stand-ins (platform_posix.cpp).
// Only this header may include <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else

// The memory-block functions are part of the library's exported API.
#include "rv12_css.h"

typedef void* HGLOBAL;
typedef void* HANDLE;
typedef void* HCURSOR;
typedef void* HINSTANCE;
typedef int BOOL;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef size_t SIZE_T;
typedef uintptr_t UINT_PTR;
typedef char16_t WCHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* LPWSTR;

#define TRUE 1
#define FALSE 0
#define GMEM_DISCARDABLE 0x0100
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define CP_ACP 0
#define COLOR_WINDOW 5
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define IDC_ARROW ((LPCSTR)(uintptr_t)32512)
#define IDC_WAIT ((LPCSTR)(uintptr_t)32514)

// Internal stand-ins (hidden in the shared object).
BOOL WriteFile(HANDLE file, const void* data, DWORD bytes, DWORD* written, void* overlapped);
BOOL SetEndOfFile(HANDLE file);
BOOL IsBadReadPtr(const void* p, UINT_PTR bytes);
BOOL IsBadWritePtr(void* p, UINT_PTR bytes);
BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR maxChars);
// Windows-1252 without best fit, whatever the flags: a unit without a byte
// of its own becomes the default character, each unit of a surrogate pair
// on its own, as Windows converts with WC_NO_BEST_FIT_CHARS.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR out, int outBytes,
                        LPCSTR defaultChar, BOOL* usedDefault);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int byteCount, LPWSTR out,
                        int outUnits);
int lstrlenA(LPCSTR s);
int lstrlenW(LPCWSTR s);
LPSTR CharLowerA(LPSTR s);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
DWORD GetSysColor(int index);
// Nonzero, and distinct among the threads that run at once.
DWORD GetCurrentThreadId();

#endif  // _WIN32

namespace rv12 {
// UTF-16 text in the platform's own unit type (wchar_t on Windows).
using WideString = std::basic_string<WCHAR>;

// True when the range can be both read and written, as IsBadReadPtr and
// IsBadWritePtr tell of it, asked in as few probes as the system allows.
#if defined(_WIN32) || defined(__wasm__)
inline bool ReadableAndWritable(void* p, size_t bytes) {
    return !IsBadReadPtr(p, bytes) && !IsBadWritePtr(p, bytes);
}
#else
bool ReadableAndWritable(void* p, size_t bytes);
#endif
}  // namespace rv12

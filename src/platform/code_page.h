// Text between UTF-16 and the system's ANSI code page, the one way every
// part of the filter converts. A character without an exact ANSI form
// becomes the code page's default character ("?"), never a look-alike: a
// full-width ";" or "{" must not turn into CSS syntax, nor a "/" into one
// that a style name may not hold. Both builds give the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace rv12 {

// The count units (or bytes) at the pointer, a zero among them converted
// like any other. False, with an empty result, when the system refuses the
// conversion.
bool ToAnsi(const WCHAR* units, size_t count, std::string& ansi);
bool ToWide(const char* bytes, size_t count, WideString& wide);
// The text up to and including its terminating zero.
bool ToWide(const char* zeroTerminated, WideString& wide);

// UTF-8 bytes to UTF-16 units, the same in both builds (the system's own
// conversion differs between versions). Each ill-formed sequence (a stray
// byte, a cut or overlong form, a surrogate, a value past U+10FFFF) becomes
// U+FFFD, one for each maximal part of it as Unicode recommends: a broken
// byte costs that character alone, never the syntax after it.
void Utf8ToWide(const char* bytes, size_t count, WideString& wide);

// Offsets of the units that have no exact ANSI form, in order: where ToAnsi
// puts the default character.
std::vector<size_t> UnitsWithoutAnsiForm(const WCHAR* units, size_t count);

}  // namespace rv12

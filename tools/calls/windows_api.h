// <windows.h> for the tool's Windows parts (the memory-block functions, files
// and their errors), without min/max macros and the rarely used APIs. Empty
// elsewhere, where rv12_css.h declares the memory-block functions.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

/* rv12_css: CSS <-> host style records format filter, the host's view.
 *
 * Every conversion entry returns one of the RV12_* result codes below.
 * Nothing is written to the caller's slots on failure, and no block is left
 * behind.
 *
 * Windows: the 32-bit stdcall exports of rv12_css.dll (ordinals 1, 2, 5, 6,
 * 7); memory blocks are the system's own GlobalAlloc family, with the
 * GMEM_* flags of <windows.h>.
 * Elsewhere: librv12_css.so also exports the memory-block functions, with the
 * Win32 names and semantics, so that a host can hand over a document and
 * free a result. A file handle is a POSIX descriptor cast to void*;
 * RV12_MEMORY_OUTPUT (all bits set) asks for a memory block instead.
 */
#ifndef RV12_CSS_H
#define RV12_CSS_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define RV12_CALL __stdcall
#define RV12_EXPORT
#else
#define RV12_CALL
#define RV12_EXPORT __attribute__((visibility("default")))
#endif

/* The library's version; the shared object's major version is the first. */
#define RV12_CSS_VERSION "1.0.0"
#define RV12_CSS_VERSION_MAJOR 1
#define RV12_CSS_VERSION_MINOR 0
#define RV12_CSS_VERSION_PATCH 0

/* Result codes of RV_Import, RV_Export, RV_Ex_Import and RV_Ex_Export. */
#define RV12_OK 0
/* Export: no document, or not a block the filter accepts. Import: no text,
 * an empty one, unreadable ANSI text, or UTF-16 the ANSI code page cannot
 * carry. */
#define RV12_ERR_INVALID_INPUT 1
/* A memory block for the result cannot be allocated, grown or locked. */
#define RV12_ERR_OUT_OF_MEMORY 3
/* Export: the output file cannot be cut off or written, or memory output
 * without a writable slot for the handle. */
#define RV12_ERR_OUTPUT 5
/* RV_Import, always. */
#define RV12_ERR_NOT_SUPPORTED 8
/* Anything else: the heap is exhausted; import: an unusable result slot,
 * text the parser rejects, or text without rules. */
#define RV12_ERR_GENERAL 9
/* Export: the document's format version is newer than the filter reads. */
#define RV12_ERR_VERSION_TOO_NEW 10
/* Export: a style name holds one of the characters # { } / @ \ . */
#define RV12_ERR_INVALID_STYLE_NAME 11

/* The file argument of RV_Export and RV_Ex_Export that asks for the text in
 * a new memory block. */
#define RV12_MEMORY_OUTPUT ((void*)(intptr_t)-1)

#ifdef __cplusplus
extern "C" {
#endif

/* Fills the 56-byte description record, or the prefix of it that the size
 * in its first 32-bit field asks for (nothing when that size is below 4). */
RV12_EXPORT void RV12_CALL GetFilterInfo(void* info);

/* Not supported: always RV12_ERR_NOT_SUPPORTED. */
RV12_EXPORT uint16_t RV12_CALL RV_Import(uintptr_t a1, uintptr_t a2, uintptr_t a3);

/* RV_Ex_Export without host data and without the length slot. */
RV12_EXPORT uint16_t RV12_CALL RV_Export(void* doc, void* file, void** outSlot);

/* doc: the document block's handle (the filter locks it, never writes it).
 * file: the output file, positioned by the host, cut off there and written;
 *       or RV12_MEMORY_OUTPUT, and on success *outSlot receives a new
 *       moveable block holding the CSS text and a zero byte (the host frees it).
 * hostData: at least 450 readable bytes or null; only checked.
 * outLen: null, or receives the number of text bytes on success. */
RV12_EXPORT uint16_t RV12_CALL RV_Ex_Export(void* doc, void* file, void** outSlot, const void* hostData,
                                            uint32_t* outLen);

/* text: zero-terminated ANSI text, or UTF-16 after a byte-order mark ending
 * in a zero unit. *slot receives the style block's handle (the host frees
 * it), or null when the call fails. a1, a2, a5 and a6 are not used. */
RV12_EXPORT uint16_t RV12_CALL RV_Ex_Import(uintptr_t a1, uintptr_t a2, const void* text, void** slot,
                                            uintptr_t a5, uintptr_t a6);

#if !defined(_WIN32)
/* Global memory blocks with the Win32 meaning of their flags: a
 * GMEM_FIXED block's handle is its address, a GMEM_MOVEABLE block's is not
 * and its locks are counted; GMEM_MODIFY makes GlobalReAlloc leave size and
 * bytes alone. GlobalFree answers null on success, GlobalUnlock nonzero
 * while a moveable block stays locked. What is not supported (the README
 * lists it) fails with null and leaves the block as it was. A handle the
 * library did not make, or one already freed, makes them fail instead of
 * crashing: GlobalLock and GlobalReAlloc answer null, GlobalSize 0,
 * GlobalUnlock 0, GlobalFree the handle itself. The flags have their Win32
 * values (on Windows they come from <windows.h>). */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
RV12_EXPORT void* GlobalAlloc(unsigned int flags, size_t bytes);
RV12_EXPORT void* GlobalReAlloc(void* mem, size_t bytes, unsigned int flags);
RV12_EXPORT void* GlobalLock(void* mem);
RV12_EXPORT int GlobalUnlock(void* mem);
RV12_EXPORT void* GlobalFree(void* mem);
RV12_EXPORT size_t GlobalSize(void* mem);
#endif

#ifdef __cplusplus
}
#endif

#endif /* RV12_CSS_H */

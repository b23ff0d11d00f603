// The description record GetFilterInfo fills, and the checks of the
// caller's buffer.
#include "filter/filter_info.h"

#include <cstring>

#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"
#include "platform/platform.h"

namespace rv12 {
namespace {
// Offsets in the record.
constexpr size_t kSize = RV12_FILTER_INFO_FILLED;                     // u32
constexpr size_t kLowestVersion = RV12_FILTER_INFO_LOWEST_VERSION;    // u32
constexpr size_t kHighestVersion = RV12_FILTER_INFO_HIGHEST_VERSION;  // u32
constexpr size_t kInterface = RV12_FILTER_INFO_INTERFACE;             // u32, the host's constant 1
constexpr size_t kInterfaceConstant =
    RV12_FILTER_INFO_INTERFACE_CONSTANT;  // u16, the host's constant 15
constexpr uint32_t kSmallestFill = RV12_FILTER_INFO_SMALLEST_FILL;
}  // namespace

// Starts from all zero bytes, so whatever the five writes below do not cover reads as zero.
std::array<uint8_t, kFilterInfoSize> MakeFilterInfo(uint32_t fillSize) {
    std::array<uint8_t, kFilterInfoSize> info{};
    WriteU32(&info[kSize], fillSize);
    WriteU32(&info[kLowestVersion], kLowestFormatVersion);
    WriteU32(&info[kHighestVersion], kHighestFormatVersion);
    WriteU32(&info[kInterface], RV12_FILTER_INTERFACE);
    WriteU16(&info[kInterfaceConstant], RV12_FILTER_INTERFACE_CONSTANT);
    return info;
}

void FillFilterInfo(void* buffer) {
    // Only the size field is probed here, since how much more of the buffer exists is not known
    // until it has been read.
    if (!buffer || IsBadReadPtr(buffer, sizeof(uint32_t))) return;
    uint8_t size[4];
    // Copied out bytewise, so the caller's buffer need not be aligned.
    std::memcpy(size, buffer, sizeof size);
    const uint32_t bufferSize = ReadU32(size);
    if (bufferSize < kSmallestFill) return;
    // A caller that says 100 gets 56 bytes, one that says 20 gets the first 20; the size field
    // then holds the count really filled, not the one asked for.
    const uint32_t fill = bufferSize >= kFilterInfoSize ? uint32_t(kFilterInfoSize) : bufferSize;
    // Just the bytes about to be written must be writable, so a short buffer is not refused for
    // what lies after it.
    if (IsBadWritePtr(buffer, fill)) return;
    // The record is built whole in a local array and cut by the copy, so no field write can land
    // past a short buffer.
    const auto info = MakeFilterInfo(fill);
    std::memcpy(buffer, info.data(), fill);
}

}  // namespace rv12

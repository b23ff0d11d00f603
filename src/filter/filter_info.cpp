#include "filter/filter_info.h"

#include <cstring>

#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"
#include "platform/platform.h"

namespace rv12 {
namespace {
// Offsets in the record.
constexpr size_t kSize = 0;            // u32
constexpr size_t kLowestVersion = 4;   // u32
constexpr size_t kHighestVersion = 8;  // u32
constexpr size_t kInterfaceA = 12;     // u32, the host's constant 1
constexpr size_t kInterfaceB = 22;     // u16, the host's constant 15
constexpr uint32_t kInterfaceAValue = 1;
constexpr uint16_t kInterfaceBValue = 15;
constexpr uint32_t kSmallestFill = 4;
}  // namespace

std::array<uint8_t, kFilterInfoSize> MakeFilterInfo(uint32_t fillSize) {
    std::array<uint8_t, kFilterInfoSize> info{};
    WriteU32(&info[kSize], fillSize);
    WriteU32(&info[kLowestVersion], kLowestFormatVersion);
    WriteU32(&info[kHighestVersion], kHighestFormatVersion);
    WriteU32(&info[kInterfaceA], kInterfaceAValue);
    WriteU16(&info[kInterfaceB], kInterfaceBValue);
    return info;
}

void FillFilterInfo(void* buffer) {
    if (!buffer || IsBadReadPtr(buffer, sizeof(uint32_t))) return;
    uint8_t size[4];
    std::memcpy(size, buffer, sizeof size);
    const uint32_t bufferSize = ReadU32(size);
    if (bufferSize < kSmallestFill) return;
    const uint32_t fill = bufferSize >= kFilterInfoSize ? uint32_t(kFilterInfoSize) : bufferSize;
    if (IsBadWritePtr(buffer, fill)) return;
    const auto info = MakeFilterInfo(fill);
    std::memcpy(buffer, info.data(), fill);
}

}  // namespace rv12

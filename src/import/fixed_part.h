// The fixed part of the record being made (record::kFixedSize bytes). Fields are written
// little-endian at their offsets, never through a struct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"

namespace rv12 {

class FixedPart {
public:
    // Zeroes every field, then sets the import's defaults: the name size,
    // no background, and the background's flag.
    void Reset(uint16_t nameSize) {
        bytes_.fill(0);
        SetU16(record::kNameSize, nameSize);
        SetU32(record::kBackColor, record::kNoBackground);
        SetU32(record::kCharFlags, record::cf::BackColor);
    }

    void SetU8(size_t offset, uint8_t value) { bytes_[offset] = value; }
    void SetU16(size_t offset, uint16_t value) { WriteU16(&bytes_[offset], value); }
    void SetI16(size_t offset, int16_t value) { SetU16(offset, uint16_t(value)); }
    void SetU32(size_t offset, uint32_t value) { WriteU32(&bytes_[offset], value); }

    uint16_t U16(size_t offset) const { return ReadU16(&bytes_[offset]); }
    uint32_t U32(size_t offset) const { return ReadU32(&bytes_[offset]); }

    void AddCharFlags(uint32_t bits) { SetU32(record::kCharFlags, U32(record::kCharFlags) | bits); }
    void AddParaFlags(uint32_t bits) { SetU32(record::kParaFlags, U32(record::kParaFlags) | bits); }

    uint8_t* Bytes() { return bytes_.data(); }
    const uint8_t* Bytes() const { return bytes_.data(); }
    static constexpr size_t Size() { return record::kFixedSize; }

private:
    std::array<uint8_t, record::kFixedSize> bytes_{};
};

}  // namespace rv12

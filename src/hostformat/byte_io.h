// Little-endian reads and writes at any offset (the record has 16-bit fields
// at odd offsets, so never cast a struct over host bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rv12 {

inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t ReadI16(const uint8_t* p) { return int16_t(ReadU16(p)); }
inline uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t ReadI32(const uint8_t* p) { return int32_t(ReadU32(p)); }
inline uint64_t ReadU64(const uint8_t* p) { return ReadU32(p) | (uint64_t(ReadU32(p + 4)) << 32); }
inline void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
// count 16-bit values in a row, as WriteU16 writes each: a little-endian
// machine's own bytes, copied at once.
template <class Unit>
inline void WriteU16s(uint8_t* p, const Unit* units, size_t count) {
    static_assert(sizeof(Unit) == 2, "16-bit units");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (count != 0) std::memcpy(p, units, 2 * count);
#else
    for (size_t i = 0; i < count; ++i) WriteU16(p + 2 * i, uint16_t(units[i]));
#endif
}

// A field of a record by its stored type, for code made from the tables of
// fields.
template <typename T>
T ReadField(const uint8_t* p);
template <>
inline uint8_t ReadField<uint8_t>(const uint8_t* p) {
    return p[0];
}
template <>
inline uint16_t ReadField<uint16_t>(const uint8_t* p) {
    return ReadU16(p);
}
template <>
inline int16_t ReadField<int16_t>(const uint8_t* p) {
    return ReadI16(p);
}
template <>
inline uint32_t ReadField<uint32_t>(const uint8_t* p) {
    return ReadU32(p);
}
inline void WriteField(uint8_t* p, uint8_t v) { p[0] = v; }
inline void WriteField(uint8_t* p, uint16_t v) { WriteU16(p, v); }
inline void WriteField(uint8_t* p, int16_t v) { WriteU16(p, uint16_t(v)); }
inline void WriteField(uint8_t* p, uint32_t v) { WriteU32(p, v); }

}  // namespace rv12

// Little-endian reads over a byte span the caller owns. Every read is
// bounds-checked: a read past the end yields nothing instead of touching
// memory outside the span.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace quorvel {

using Bytes = std::span<const std::uint8_t>;

// True when width bytes from offset lie inside b. Comparing width with size minus offset, rather
// than offset plus width with size, keeps large values from wrapping. With a 10-byte span, offset
// 8 and width 4 fail because only 2 bytes remain, while offset 10 and width 0 pass.
inline bool HasBytes(Bytes b, std::int64_t offset, std::int64_t width) {
    return offset >= 0 && width >= 0 && offset <= static_cast<std::int64_t>(b.size()) &&
           width <= static_cast<std::int64_t>(b.size()) - offset;
}

inline std::optional<std::uint8_t> ReadU8(Bytes b, std::int64_t off) {
    if (!HasBytes(b, off, 1)) return std::nullopt;
    return b[static_cast<std::size_t>(off)];
}

inline std::optional<std::uint16_t> ReadU16(Bytes b, std::int64_t off) {
    if (!HasBytes(b, off, 2)) return std::nullopt;
    auto p = b.data() + off;
    // Low byte first: the bytes 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::optional<std::int16_t> ReadI16(Bytes b, std::int64_t off) {
    auto v = ReadU16(b, off);
    if (!v) return std::nullopt;
    // The same bits taken as signed, so 0xFFFF reads as -1.
    return static_cast<std::int16_t>(*v);
}

inline std::optional<std::uint32_t> ReadU32(Bytes b, std::int64_t off) {
    if (!HasBytes(b, off, 4)) return std::nullopt;
    auto p = b.data() + off;
    // Each byte is widened to 32 bits before its shift, so the top byte's shift by 24 stays
    // unsigned.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::optional<std::int32_t> ReadI32(Bytes b, std::int64_t off) {
    auto v = ReadU32(b, off);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

inline std::optional<float> ReadF32(Bytes b, std::int64_t off) {
    auto v = ReadU32(b, off);
    if (!v) return std::nullopt;
    float f;
    std::uint32_t u = *v;
    // The bits are copied rather than converted, giving the float whose bit pattern the four bytes
    // hold.
    std::memcpy(&f, &u, 4);
    return f;
}

// Unchecked forms for callers that have already checked the whole range.
inline std::uint16_t PeekU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int16_t PeekI16(const std::uint8_t* p) { return static_cast<std::int16_t>(PeekU16(p)); }
// The caller must already know that four bytes are readable at p, because nothing here checks.
inline std::uint32_t PeekU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t PeekI32(const std::uint8_t* p) { return static_cast<std::int32_t>(PeekU32(p)); }
inline float PeekF32(const std::uint8_t* p) {
    float f;
    std::uint32_t u = PeekU32(p);
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace quorvel

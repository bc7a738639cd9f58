#pragma once
// CRC-8 of the binary recorder blocks (polynomial 0x69, most significant bit
// first, start 0xFF, no reflection, no final XOR), and the byte-order swaps of
// the recorder's big-endian memory images. A receiver runs the CRC over the
// data and the received CRC byte and accepts the block when it comes out 0.
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t kBlockCrcStart = 0xFF;

[[nodiscard]] uint8_t UpdateBlockCrc8(uint8_t crc, uint8_t byte) noexcept;
[[nodiscard]] uint8_t BlockCrc8(const uint8_t* bytes, size_t count, uint8_t crc = kBlockCrcStart) noexcept;

[[nodiscard]] constexpr uint32_t SwapBytes32(uint32_t v) noexcept {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
[[nodiscard]] constexpr uint16_t SwapBytes16(uint16_t v) noexcept { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// Big-endian numbers of the memory images.
[[nodiscard]] inline uint16_t ReadBe16(const uint8_t* p) noexcept { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
[[nodiscard]] inline uint32_t ReadBe32(const uint8_t* p) noexcept {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

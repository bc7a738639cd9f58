/*
 * Computes the block CRC bit by bit; passing a result back in continues it over further bytes.
 */
#include "drivers/norvik/link/BlockCrc.h"

uint8_t UpdateBlockCrc8(uint8_t crc, uint8_t byte) noexcept {
  for (int bit = 0; bit < 8; ++bit) {
    // A byte equal to the running CRC never sets this, so eight shifts leave 0.
    const bool top = ((crc ^ byte) & 0x80) != 0;
    crc = static_cast<uint8_t>(crc << 1);
    if (top) crc ^= 0x69;
    byte = static_cast<uint8_t>(byte << 1);
  }
  return crc;
}

uint8_t BlockCrc8(const uint8_t* bytes, size_t count, uint8_t crc) noexcept {
  for (size_t i = 0; i < count; ++i) crc = UpdateBlockCrc8(crc, bytes[i]);
  return crc;
}

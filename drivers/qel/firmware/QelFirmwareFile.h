#pragma once
// A firmware file of the Qel instruments and their bus devices: a 512-byte
// header (device code, CRC-32 of the rest) and the enciphered image. Checked
// whole before any byte goes to a device.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

inline constexpr int kErrFirmwareHeader = -1005;  // header not readable, or no image
inline constexpr int kErrFirmwareCrc = -1006;
inline constexpr int kErrFirmwareDevice = -1004;  // device code not in the table
inline constexpr uint32_t kFirmwareHeaderSize = 512;
inline constexpr uint32_t kFirmwareBlockSize = 128;
// The block count travels in 16 bits: a larger image cannot be programmed.
inline constexpr uint32_t kFirmwareMaxImage = 65535u * kFirmwareBlockSize;

// The type code of a four-byte device code (zero-filled), 0 when unknown.
int FirmwareDeviceType(const uint8_t code[4]);
// The name of a type code; empty when unknown.
std::string FirmwareDeviceName(int type);

// The key the images are enciphered with.
const uint8_t* FirmwareKey();

struct SQelFirmware {
  int type = 0;
  uint32_t crc = 0;             // of the image as programmed
  std::vector<uint8_t> image;   // deciphered
};

// Checks the file's bytes (header, CRC-32 of everything after byte 511, the
// device code, an image that fits the block count) and deciphers the image
// in blocks of 8 bytes (a short last block as it is). step, when given, is
// called after each 4 KB with the bytes done and may answer false to stop:
// the answer is then -11.
int ReadFirmware(const std::string& file, SQelFirmware& out, bool (*step)(void*, size_t, size_t) = nullptr,
                 void* context = nullptr);

// The enciphering that a maker's tool applies: what a test or the simulator
// makes a firmware file with.
std::string MakeFirmwareFile(const char code[4], const std::vector<uint8_t>& image);

}  // namespace qel

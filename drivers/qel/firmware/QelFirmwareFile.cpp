/*
 * Turns a firmware file into the plain image for a device, and builds such files in the other
 * direction. The CRC in the header covers the enciphered bytes, so reading checks it before
 * deciphering and writing computes it after enciphering. Both directions share one key and must
 * treat a tail shorter than 8 bytes alike.
 */
#include "drivers/qel/firmware/QelFirmwareFile.h"

#include <cstring>

#include "core/text/Checksum.h"
#include "igc/security/Rc5.h"

namespace qel {

namespace {

constexpr size_t kStepBytes = 4096;

// The top byte is widened before its shift, since shifting a promoted int by 24 could reach the
// sign bit. Bytes 78 56 34 12 (hex) give 0x12345678.
uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

void Load(const uint8_t* p, uint32_t w[2]) { w[0] = Little32(p), w[1] = Little32(p + 4); }
void Store(const uint32_t w[2], uint8_t* p) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(w[i / 4] >> (8 * (i % 4)));
}

}  // namespace

// The bytes sit in a function-level static, so they are made once and the returned pointer stays
// valid.
const uint8_t* FirmwareKey() {
  // Made when first asked for rather than kept as one constant in the file.
  static const auto key = [] {
    struct {
      uint8_t bytes[16];
    } k{};
    uint32_t x = 0x51454C31u;  // "QEL1"
    for (uint8_t& b : k.bytes) {
      x = x * 1103515245u + 12345u;
      b = uint8_t(x >> 16);
    }
    return k;
  }();
  return key.bytes;
}

int ReadFirmware(const std::string& file, SQelFirmware& out, bool (*step)(void*, size_t, size_t), void* context) {
  out = SQelFirmware();
  // Exactly 512 bytes is refused as well, as no image follows; the subtraction below therefore
  // cannot wrap.
  if (file.size() <= kFirmwareHeaderSize) return kErrFirmwareHeader;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  const size_t length = file.size() - kFirmwareHeaderSize;
  if (length > kFirmwareMaxImage) return kErrFirmwareHeader;
  if (Crc32(bytes + kFirmwareHeaderSize, length) != Little32(bytes + 4)) return kErrFirmwareCrc;
  out.type = FirmwareDeviceType(bytes);
  if (out.type == 0) return kErrFirmwareDevice;
  SRc5Keys keys;
  Rc5SetKey(keys, FirmwareKey());
  out.image.resize(length);
  const uint8_t* in = bytes + kFirmwareHeaderSize;
  size_t done = 0;
  for (; done + 8 <= length; done += 8) {
    uint32_t w[2];
    Load(in + done, w);
    Rc5DecryptBlock(keys, w, w);
    Store(w, &out.image[done]);
    // 4096 is a multiple of 8, so done meets each step exactly: 0, 4096, 8192. A stop empties the
    // image so that no partly deciphered one is left.
    if (step && done % kStepBytes == 0 && !step(context, done, length)) {
      out.image.clear();
      return -11;
    }
  }
  // An image of 20 bytes has two whole blocks; its last 4 bytes are copied unchanged.
  std::memcpy(out.image.data() + done, in + done, length - done);
  out.crc = Crc32(out.image.data(), out.image.size());
  return 0;
}

std::string MakeFirmwareFile(const char code[4], const std::vector<uint8_t>& image) {
  std::string file(kFirmwareHeaderSize, '\0');
  // A code shorter than four letters keeps its zero filling, which is the form the type table
  // compares.
  for (int i = 0; i < 4 && code[i]; ++i) file[size_t(i)] = code[i];
  SRc5Keys keys;
  Rc5SetKey(keys, FirmwareKey());
  std::vector<uint8_t> body(image);
  for (size_t at = 0; at + 8 <= body.size(); at += 8) {
    uint32_t w[2];
    Load(&body[at], w);
    Rc5EncryptBlock(keys, w, w);
    Store(w, &body[at]);
  }
  const uint32_t crc = Crc32(body.data(), body.size());
  for (int i = 0; i < 4; ++i) file[size_t(4 + i)] = char(crc >> (8 * i));
  file.append(reinterpret_cast<const char*>(body.data()), body.size());
  return file;
}

}  // namespace qel

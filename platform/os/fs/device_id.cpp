/*
 * Turns the first 32 hex digits of the host's machine id into 16 bytes, trying two files in order.
 */
#include "platform/os/fs/device_id.h"

#include <cstring>
#include <fstream>
#include <string>

#include "platform/os/fs/fs_error.h"

namespace plat {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int GetDeviceId(void* buffer, uint32_t size, uint32_t* returned) {
  if (returned) *returned = 0;
  std::string text;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    if (in >> text && text.size() >= 32) break;
    // Keeps a text that is too short from passing on to the check after the loop.
    text.clear();
  }
  if (text.size() < 32) return kFsNotFound;
  uint8_t id[16];
  for (int i = 0; i < 16; ++i) {
    int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return kFsIoError;
    // Two digits make a byte: "1f" is 1 * 16 + 15 = 31.
    id[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  // Checked last, so a missing or malformed id is reported first.
  if (!buffer || size < sizeof id) return kFsInvalidPath;
  memcpy(buffer, id, sizeof id);
  if (returned) *returned = sizeof id;
  return kFsOk;
}

}  // namespace plat

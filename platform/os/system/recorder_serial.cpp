/*
 * Reads the serial from the registry on each call, zeroing it first so that a missing key leaves
 * 0.
 */
#include "platform/os/system/recorder_serial.h"

#include "platform/os/registry/registry.h"

namespace plat {

bool GetRecorderSerial(uint32_t& serial) {
  serial = 0;
  RegKey key;
  if (key.Open(RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Device") != kRegOk) return false;
  return key.QueryDword(L"RecorderSerial", serial) == kRegOk;
}

}  // namespace plat

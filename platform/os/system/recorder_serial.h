#pragma once
// The device's recorder serial number, which names its flight files and
// fills their A record. The handheld had it from its hardware; here the
// device image writes it into the registry of the device root, as the DWORD
// "RecorderSerial" of HKEY_LOCAL_MACHINE\SOFTWARE\Skarvel\Device.
#include <cstdint>

namespace plat {

// False (serial 0) when the device has none.
bool GetRecorderSerial(uint32_t& serial);

}  // namespace plat

// Instrument sentences of any bytes: each line through the instrument
// handlers (the fix assembly's values) and through every instrument's own
// parser, as if that instrument were the one connected.
#include <cstddef>
#include <cstdint>

#include "fuzz/nmea_input.h"
#include "input/device/DeviceManager.h"
#include "input/device/DeviceTable.h"
#include "input/device/GpsDevice.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/nmea/NmeaSentence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterInstrumentHandlers(), true);
  (void)registered;
  mvfuzz::FuzzNmeaInput(data, size);
  CDeviceManager manager;
  CDeviceManager::Slots devices = CreateInstrumentTable(manager);
  CNmeaSentence sentence;
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && bytes[end] != '\n') ++end;
    if (end < size) ++end;
    if (sentence.Set(bytes + start, static_cast<int>(end - start), (end - start) % 2 == 1)) {
      for (auto& device : devices) {
        bool changed = false;
        if (device) device->ParseSentence(sentence, true, changed);
      }
    }
    start = end;
  }
  return 0;
}

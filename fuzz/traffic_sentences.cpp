// Traffic sentences of any bytes: each line through the instrument handlers
// into the traffic container, and the container's pass after every fix (the
// targets' positions, alarms and notices).
#include <cstddef>
#include <cstdint>

#include "flight/traffic/RadarContainer.h"
#include "fuzz/nmea_input.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/instrument/TrafficSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterInstrumentHandlers(), true);
  (void)registered;
  CRadarContainer container;
  SetTrafficSink(&container);
  CInputSource source;
  CNmeaSentence sentence;
  const char* bytes = reinterpret_cast<const char*>(data);
  uint32_t tick = 0;
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && bytes[end] != '\n') ++end;
    if (end < size) ++end;
    source.GetValues().SetCurrentTick(tick += 500);
    const int type = ProcessNmeaLine(source, sentence, bytes + start, static_cast<int>(end - start));
    if (type > 0) {
      CGpsFix fix;
      source.MakeFix(fix, tick);
      source.OnFixTaken();
      fix.time = 9000.5 + tick / 86400000.0;
      container.UpdateTargets(fix);
    }
    start = end;
  }
  SetTrafficSink(nullptr);
  return 0;
}

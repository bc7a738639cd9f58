#include "tools/recorder-sim/norvik/NvkFromIgc.h"

#include <cstdlib>

#include "drivers/framework/exports/Cp1252.h"
#include "platform/os/text/text.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

namespace {

// Recorders start a new origin now and then, and before it write the old
// one again byte for byte; the new one is the last fix's time and position.
constexpr size_t kFixesPerOrigin = 60;

// A fix record holds 16-bit offsets from its origin.
bool FitsOrigin(const CSourceFix& fix, const CSourceFix& origin) {
  return fix.time >= origin.time && fix.time - origin.time <= 65535 &&
         std::abs(fix.latitude - origin.latitude) <= 32767 && std::abs(fix.longitude - origin.longitude) <= 32767;
}

// The recorder keeps 8-bit texts (code page 1252); the file's are UTF-8.
std::string RecorderText(const std::string& utf8) { return WideToCp1252(plat::Utf8ToWide(utf8)); }

}  // namespace

std::vector<uint8_t> BuildNvkImageFromIgc(const CSourceFlight& flight, int flightNumber) {
  CNvkImageBuilder b;
  b.Start(flightNumber).Date(flight.day, flight.month, flight.year).Serial("LXNSIM").Versions(20, 53);
  CNvkImageBuilder::Info info;
  info.pilot = RecorderText(flight.pilot);
  info.gliderType = RecorderText(flight.gliderType);
  info.gliderId = RecorderText(flight.gliderId);
  info.competitionId = RecorderText(flight.competitionId);
  b.FlightInfo(info);
  const int64_t midnight = DaysFromCivil(flight.year, flight.month, flight.day) * 86400;
  const auto origin = [&](const CSourceFix& at) {
    b.Origin(static_cast<uint32_t>(at.time - midnight), at.latitude, at.longitude);
  };
  const CSourceFix* base = nullptr;
  for (size_t i = 0; i < flight.fixes.size(); ++i) {
    const CSourceFix& fix = flight.fixes[i];
    if (!base || !FitsOrigin(fix, *base) || i % kFixesPerOrigin == 0) {
      if (base) origin(*base);
      base = base && FitsOrigin(fix, flight.fixes[i - 1]) ? &flight.fixes[i - 1] : &fix;
      origin(*base);
    }
    b.Fix(fix.valid, static_cast<uint16_t>(fix.time - base->time), static_cast<int16_t>(fix.latitude - base->latitude),
          static_cast<int16_t>(fix.longitude - base->longitude), static_cast<int16_t>(fix.pressureAltitude),
          static_cast<int16_t>(fix.gnssAltitude));
  }
  return b.End().Finish();
}

#include "tools/recorder-sim/norvik/NvkFromIgc.h"

#include <cstdlib>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

namespace {
// A fix record holds 16-bit offsets from its origin.
bool FitsOrigin(const CSourceFix& fix, const CSourceFix& origin) {
  return fix.time - origin.time <= 65535 && std::abs(fix.latitude - origin.latitude) <= 32767 &&
         std::abs(fix.longitude - origin.longitude) <= 32767;
}
}  // namespace

std::vector<uint8_t> BuildNvkImageFromIgc(const CSourceFlight& flight, int flightNumber) {
  CNvkImageBuilder b;
  b.Start(flightNumber).Date(flight.day, flight.month, flight.year).Serial("LXNSIM").Versions(20, 53);
  CNvkImageBuilder::Info info;
  info.pilot = flight.pilot;
  info.gliderType = flight.gliderType;
  info.gliderId = flight.gliderId;
  info.competitionId = flight.competitionId;
  b.FlightInfo(info);
  const int64_t midnight = DaysFromCivil(flight.year, flight.month, flight.day) * 86400;
  const CSourceFix* origin = nullptr;
  for (const CSourceFix& fix : flight.fixes) {
    if (!origin || !FitsOrigin(fix, *origin)) {
      origin = &fix;
      b.Origin(static_cast<uint32_t>(fix.time - midnight), fix.latitude, fix.longitude);
    }
    b.Fix(fix.valid, static_cast<uint16_t>(fix.time - origin->time), static_cast<int16_t>(fix.latitude - origin->latitude),
          static_cast<int16_t>(fix.longitude - origin->longitude), static_cast<int16_t>(fix.pressureAltitude),
          static_cast<int16_t>(fix.gnssAltitude));
  }
  return b.End().Finish();
}

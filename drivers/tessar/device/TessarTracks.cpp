// The receiver's tracks as flights: listed in the flight list and written as
// IGC text, read from the receiver once per connection.
#include <cmath>
#include <cwchar>

#include "core/geo/UnitConverter.h"
#include "core/io/Strm.h"
#include "core/text/DateText.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/tessar/device/TessarDevice.h"
#include "drivers/tessar/link/TessarLink.h"
#include "igc/IgcRecordFormat.h"

using namespace tessar;

namespace {

constexpr int kErrNoSuchTrack = -1001;

// A point without a time carries kNone; the 0 put in its place is what ReadFlightList tests for.
double TimeOrZero(double time) { return time == kNone ? 0.0 : time; }

void WriteLine(CStrm& out, const std::wstring& record) {
  const std::string line = DrvLogNarrow(record) + "\r\n";
  uint32_t written = 0;
  out.Write(line.data(), static_cast<uint32_t>(line.size()), &written);
}

}  // namespace

int CTessarDevice::ReadTracksOnce() {
  // The flag is set only after a successful read, so a failed one is tried again at the next call.
  if (m_tracksRead) return 0;
  const int rc = GetLink().ReadTracks();
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  size_t count;
  {
    Hold lists(GetLink().Thread()->ListLock());
    count = GetLink().Thread()->ReceivedTracks().size();
  }
  DrvLog("Received tracks: %d", static_cast<int>(count));
  m_tracksRead = true;
  return 0;
}

int CTessarDevice::ReadFlightList(CFlightListTable& table) {
  if (const int rc = ReadTracksOnce(); rc != 0) return rc;
  // UnitIdText enters the list lock itself, so the text is fetched before the lock is held here.
  const std::wstring unit = GetLink().Thread()->UnitIdText();
  Hold lists(GetLink().Thread()->ListLock());
  // The low 16 bits of the decimal unit id serve as the number: 70000 gives 4464, and an empty
  // text gives 0.
  CIgcNameCounter names(L'X', static_cast<uint16_t>(std::wcstoul(unit.c_str(), nullptr, 10) & 0xFFFF));
  const TrackList& tracks = GetLink().Thread()->ReceivedTracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const auto& points = tracks[i]->points;
    if (points.empty()) continue;
    const CTessarTrackPoint& first = *points.front();
    const CTessarTrackPoint& last = *points.back();
    const double takeoff = TimeOrZero(first.time), landing = TimeOrZero(last.time);
    // A track whose first or last point has no time, or a time of 0, is left out unless
    // ShowUploadedTracks is on.
    if (!m_settings.showUploadedTracks && (std::fabs(takeoff) < 0.000001 || std::fabs(landing) < 0.000001)) continue;
    const std::wstring file = names.MakeName(takeoff, first.latitude, first.longitude);
    // The id is the index in the whole track list, not the row in the table: when track 0 is
    // skipped, the first row has id 1. ReadFlight uses the id directly as an index, so the two
    // must agree.
    table.AddFlight(std::to_wstring(i), file, takeoff, landing, L"", L"");
  }
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CTessarDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  // Lets a flight be read without listing first; after a listing this returns at once.
  if (const int rc = ReadTracksOnce(); rc != 0) return rc;
  std::wstring logger = GetLink().Thread()->UnitIdText();
  if (logger.empty()) logger = L"Unknown";
  Hold lists(GetLink().Thread()->ListLock());
  const TrackList& tracks = GetLink().Thread()->ReceivedTracks();
  wchar_t* end = nullptr;
  const long index = std::wcstol(flid.c_str(), &end, 10);
  // With three tracks the ids 0 to 2 pass, while 3 and -1 are refused.
  if (flid.empty() || index < 0 || static_cast<size_t>(index) >= tracks.size()) return kErrNoSuchTrack;
  const auto& points = tracks[static_cast<size_t>(index)]->points;
  // A track without points is not listed; asked for all the same, it is no
  // flight rather than an empty file.
  if (points.empty()) return kErrNoSuchTrack;
  {
    std::wstring record;
    // IGC text starts with the A record, so the order of these writes matters: logger, date, then
    // the fixes.
    if (FormatIgcARecord(record, L"XTS", logger)) WriteLine(out, record);
    std::wstring date;
    // The date comes from the first point alone, so a track that runs past midnight still gets a
    // single date record.
    FormatDateDdMmYy(date, TimeOrZero(points.front()->time));
    if (FormatIgcRecord(record, L'H', L"FDTE" + date)) WriteLine(out, record);
    CUnitConverter units;
    for (const auto& p : points) {
      // A point has one altitude, which is passed for both altitude values of the B record; a
      // missing one becomes 0.
      const double altitude = p->altitude == kNone ? 0.0 : p->altitude;
      // A point that cannot be formatted is left out and the rest of the track is still written.
      if (FormatIgcBRecord(record, units, true, TimeOrZero(p->time), p->longitude, p->latitude, altitude, altitude,
                           L'N', L'E', L""))
        WriteLine(out, record);
    }
  }
  DrvLog("FL copy done, returning...");
  return 0;
}

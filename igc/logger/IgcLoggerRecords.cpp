// What the logger writes into the flight file: header, extension records,
// the B-record step with its E, K and F records, wind and statistics.
#include <cmath>
#include <algorithm>
#include <cstdarg>
#include <climits>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/CheckedInt.h"
#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightStats.h"
#include "igc/logger/IgcLogger.h"
#include "input/fix/BackupSource.h"
#include "input/fix/CarriedAltitude.h"
#include "input/nmea/SatelliteList.h"
#include "platform/os/thread/sync.h"
#include "core/thread/TickCount.h"

namespace {
// Fix times count in days; this is one second of them.
constexpr double kIgcLoggerRecordsSecond = 1.0 / 86400.0;
constexpr double kIgcLoggerRecordsRadToDeg = 180.0 / geo::kPi;
enum Extension : int { kFxa = 1, kTas = 2, kGsp = 4, kHdt = 8, kTrt = 16, kVat = 32, kAcz = 64 };
struct SExtensionColumn {
  int flag;
  int width;
  const wchar_t* code;
};
constexpr SExtensionColumn kColumns[] = {{kTas, 5, L"TAS"}, {kGsp, 5, L"GSP"}, {kHdt, 3, L"HDT"},
                                         {kTrt, 3, L"TRT"}, {kVat, 4, L"VAT"}, {kAcz, 5, L"ACZ"}};

bool IgcLoggerRecordsHas(double value) { return value != fix::kUnset; }
// A value counts as carried only when the fix's "no" flag is clear and the value is set. The same
// tests choose the columns in DecideExtensions and renew the held values in FormatExtensions.
bool IgcLoggerRecordsCarriesAirspeed(const CGpsFix& f) { return !(f.flags & fix::kNoAirspeed) && IgcLoggerRecordsHas(f.airspeed); }
bool CarriesGroundSpeed(const CGpsFix& f) { return !(f.flags & fix::kNoGroundSpeed) && IgcLoggerRecordsHas(f.groundSpeed); }
bool CarriesHeading(const CGpsFix& f) { return !(f.flags & fix::kNoHeading) && IgcLoggerRecordsHas(f.heading); }
bool CarriesTrack(const CGpsFix& f) { return !(f.flags & fix::kNoTrack) && IgcLoggerRecordsHas(f.track); }
bool IgcLoggerRecordsCarriesClimb(const CGpsFix& f) { return !(f.flags & fix::kNoVario) && IgcLoggerRecordsHas(f.vario); }

// The whole part of an instrument's value; 0 for one no int holds (the
// fields are cut to their width anyway).
int Whole(double value) {
  int whole = 0;
  return ToIntChecked(value, whole) ? whole : 0;
}

// Whole degrees 0..359 of an angle in radians (-10.3 deg gives 350).
int WholeDegrees(double radians) { return (720 + Whole(std::fmod(radians * kIgcLoggerRecordsRadToDeg, 360.0))) % 360; }
// Hundredths of km/h: 1 m/s is 3.6 km/h, hence the factor 360, and 25 m/s gives 9000. Negative
// speeds become 0.
int Speed100(double metresPerSecond) { return std::max(0, Whole(metresPerSecond * 360.0)); }

// "hhmmss" as "%02d%02d%02d" prints it; made for every fix, so the usual
// two-digit fields skip the formatted print.
std::wstring IgcLoggerRecordsTimeText(double time) {
  int h, m, s;
  SplitTimeRounded(time, h, m, s);
  const int fields[] = {h, m, s};
  std::wstring text;
  for (int v : fields) {
    if (v < 0 || v > 99) return FormattedText(L"%02d%02d%02d", h, m, s);
    text += static_cast<wchar_t>(L'0' + v / 10);
    text += static_cast<wchar_t>(L'0' + v % 10);
  }
  return text;
}
}  // namespace

// The header goes to the file in one write, so a stop never leaves half of it.
void CIgcLogger::WriteHeader() {
  const SIgcLoggerSettings& s = m_settings;
  uint32_t serial = 0;
  // A missing recorder serial does not stop the header; the A record is then formatted from 0.
  if (!m_host.GetRecorderSerial(serial)) serial = 0;
  std::vector<std::wstring> lines;
  lines.push_back(L"AXQW" + FormatIgcSerial(serial));
  int year, month, day;
  SplitDate(m_headerFix.time, year, month, day);
  // Day, month, two-digit year and the flight of the day: the second flight on 7 March 2024 gives
  // "HFDTEDATE:070324,02".
  lines.push_back(FormattedText(L"HFDTEDATE:%02d%02d%02d,%02d", day, month, year % 100, m_namer.GetFlightOfDay()));
  lines.push_back(L"HFPLTPILOTINCHARGE:" + s.pilot);
  lines.push_back(L"HFCM2CREW2:" + s.copilot);
  lines.push_back(L"HFGTYGLIDERTYPE:" + s.gliderType);
  lines.push_back(L"HFGIDGLIDERID:" + s.gliderId);
  lines.push_back(L"HFDTMGPSDATUM:WGS84");
  lines.push_back(L"HFRFWFIRMWAREVERSION:9.45.001");
  lines.push_back(L"HFFTYFRTYPE:Skarvel,Ventora Voviva");
  if (std::wstring instrument; m_host.GetInstrumentNote(instrument)) lines.push_back(L"LXQW" + instrument);
  lines.push_back(L"HFALGALTGPS:ELL");
  lines.push_back(L"HFALPALTPRESSURE:ISA");
  lines.push_back(L"HFCIDCOMPETITIONID:" + s.competitionId);
  lines.push_back(L"HFCCLCOMPETITIONCLASS:" + s.competitionClass);
  // An offset that is not set leaves the record out instead of stating a wrong time zone.
  if (s.utcOffset > -100) lines.push_back(FormattedText(L"HFTZNTIMEZONE:%.2f", s.utcOffset));
  // m_extensions must be decided by now: the B records print their columns from the same member
  // and have to agree with this line.
  lines.push_back(ExtensionRecord());
  // Describes what WriteWindRecord prints: "K" and hhmmss fill bytes 1 to 7, the direction 8 to
  // 10, the speed 11 to 15. A change to either needs the other changed too.
  lines.push_back(L"J020810WDI1115WVE");
  const std::wstring declaration = m_host.FormatDeclaration(m_headerFix.time);
  // Cuts at CR and LF alike. Between the CR and the LF of one line break end equals start, so that
  // empty piece is dropped and no blank line gets into the header.
  for (size_t start = 0; start < declaration.size();) {
    size_t end = declaration.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = declaration.size();
    if (end > start) lines.push_back(declaration.substr(start, end - start));
    start = end + 1;
  }
  for (const std::wstring& note : m_host.GetTrafficDeviceNotes()) lines.push_back(L"LXQW" + note);
  std::wstring block;
  // The break goes between lines only, so the block ends without one, like the single records
  // given to WriteRecord.
  for (const std::wstring& line : lines) block += (block.empty() ? L"" : L"\r\n") + line;
  WriteRecord(block);
}

void CIgcLogger::DecideExtensions() {
  // The slot before the one m_historyCount stands at, going round the ring; adding the size first
  // keeps the index from falling below 0 when the count is 0.
  const CGpsFix& newest = m_history[(m_historyCount + igclog::kHistorySize - 1) % igclog::kHistorySize];
  // FXA is taken without a test, as ExtensionRecord and FormatExtensions both write it without
  // looking at its bit. The others join only if the newest fix, or the instruments for ACZ, have a
  // value now.
  m_extensions = kFxa;
  if (IgcLoggerRecordsCarriesAirspeed(newest)) m_extensions |= kTas;
  if (CarriesGroundSpeed(newest)) m_extensions |= kGsp;
  if (CarriesHeading(newest)) m_extensions |= kHdt;
  if (CarriesTrack(newest)) m_extensions |= kTrt;
  if (IgcLoggerRecordsCarriesClimb(newest)) m_extensions |= kVat;
  if (double g = 0; m_host.GetAccelerationZ(g)) m_extensions |= kAcz;
}

std::wstring CIgcLogger::ExtensionRecord() const {
  // The fixed part of a B record is 35 bytes long, so FXA takes 36 to 38 and the next column
  // starts at 39. With TAS and GSP added the result is "I033638FXA3943TAS4448GSP".
  std::wstring columns = L"3638FXA";
  int count = 1, next = 39;
  for (const SExtensionColumn& column : kColumns) {
    if (!(m_extensions & column.flag)) continue;
    columns += FormattedText(L"%02d%02d%ls", next, next + column.width - 1, column.code);
    next += column.width;
    ++count;
  }
  return FormattedText(L"I%02d", count) + columns;
}

std::wstring CIgcLogger::FormatExtensions(const CGpsFix& fix) {
  // A value the fix carries renews its member; one it lacks leaves the member as it was, so an
  // announced column repeats the last known value and keeps its width. HDOP is scaled by 8: 1.5
  // gives 12.
  if (IgcLoggerRecordsHas(fix.hdop)) m_fxa = fix.hdop > 0 ? Whole(fix.hdop * 8) : 0;
  if (IgcLoggerRecordsCarriesAirspeed(fix)) m_tas = Speed100(fix.airspeed);
  if (CarriesGroundSpeed(fix)) m_gsp = Speed100(fix.groundSpeed);
  if (CarriesHeading(fix)) m_hdt = WholeDegrees(fix.heading);
  if (CarriesTrack(fix)) m_trt = WholeDegrees(fix.track);
  if (IgcLoggerRecordsCarriesClimb(fix)) m_vat = Whole(fix.vario * 10);
  std::wstring text = FormattedText(L"%03d", m_fxa % 1000);
  if (m_extensions & kTas) text += FormattedText(L"%05d", m_tas % 100000);
  if (m_extensions & kGsp) text += FormattedText(L"%05d", m_gsp % 100000);
  if (m_extensions & kHdt) text += FormattedText(L"%03d", m_hdt);
  if (m_extensions & kTrt) text += FormattedText(L"%03d", m_trt);
  // The minus sign uses one of the four places, so a negative climb is cut to three digits: -2.5
  // m/s becomes -25 and prints as "-025".
  if (m_extensions & kVat) text += FormattedText(L"%04d", m_vat < 0 ? m_vat % 1000 : m_vat % 10000);
  if (m_extensions & kAcz) {
    double g = 0;
    // The column was announced and has to be filled, so 99999 stands in when there is no reading.
    // Otherwise it holds hundredths of g, with one place given to a minus sign: -0.5 g prints as
    // "-0050".
    const int acz = m_host.GetAccelerationZ(g) ? Whole(g * 100) : 99999;
    text += FormattedText(L"%05d", acz < 0 ? acz % 10000 : acz % 100000);
  }
  return text;
}

// A clock that went back: a short jump waits until the clock has passed the
// last B record again, a long one starts over from the new time.
bool CIgcLogger::CheckClock(const CGpsFix& fix) {
  if (!(m_lastBTime > fix.time)) return true;
  int jump = INT_MAX;  // a jump no int holds is a long one
  ToIntChecked((m_lastBTime - fix.time) * 86400.0, jump);
  // Written once per jump. WriteFix clears the flag when a fix passes the interval test again;
  // without it each waiting fix would add the same line.
  if (!m_clockJumpReported) WriteOwnRecord(FormattedText(L"CLOCKJUMP:CJLEN=%d", jump));
  m_clockJumpReported = true;
  // Up to 300 s the fixes are turned away until the clock catches up: after a 40 s jump about 40 s
  // go without B records.
  if (jump <= 300) return false;
  // Puts the last B time one logging interval before this fix, so that at the logging interval
  // WriteFix's test lets this very fix through.
  m_lastBTime = fix.time - m_settings.loggingInterval * kIgcLoggerRecordsSecond;
  // A jump of exactly one day would give the same "B" and hhmmss again, and the old text would
  // then block the record.
  m_lastBText.clear();
  return true;
}

// Takes one fix through the duplicate, clock and interval checks, then the source note, event and
// B record. True means the fix now counts as the last B record, also when there is no file. An
// interval below 1 s stands for the settings' own.
bool CIgcLogger::WriteFix(const CGpsFix& fix, int interval) {
  // 1e-8 days is just under a millisecond: the same fix handed in again is ignored.
  if (m_state == igclog::kIdle || std::fabs(fix.time - m_lastBTime) < 1e-8) return false;
  // Comes before the time checks, so a good fix replaces a bad header fix even when it is too
  // early for a B record. WriteStatistics later passes the header fix on.
  if (m_headerFix.quality <= fix::kReceiverBad && fix.quality >= fix::kOk) m_headerFix = fix;
  if (interval < 1) interval = m_settings.loggingInterval;
  if (!CheckClock(fix)) return false;
  // The 0.2 s allowance accepts fixes that come slightly early: at an interval of 1 s one after
  // 0.85 s is still written.
  if (fix.time - m_lastBTime < (interval - 0.2) * kIgcLoggerRecordsSecond) return false;
  m_clockJumpReported = false;
  WriteSourceNote(fix);
  bool valid = true;
  // A position out of range or not a number fails this test. The record is still written, with the
  // last good position and "V" in place of "A".
  if (std::fabs(fix.longitude) <= geo::kPi && std::fabs(fix.latitude) <= geo::kPi / 2) {
    m_lastLongitude = fix.longitude;
    m_lastLatitude = fix.latitude;
  } else {
    valid = false;
  }
  TakeAltitudes(fix);
  const std::wstring hhmmss = IgcLoggerRecordsTimeText(fix.time);
  // Goes ahead of the B record of the same time. It also precedes the test below, so an event is
  // written even when its fix is then turned away.
  WriteEventRecord(fix, hhmmss);
  // One record a second: "B" and the time are what the last one is known by.
  std::wstring second = L"B" + hhmmss;
  // Fixes less than a second apart can round to the same second. The last B time stays as it was,
  // so the next fix is measured from the record really written.
  if (second == m_lastBText) return false;
  // A replay's or the simulator's flight has no file: nothing is formatted
  // for it, the traffic lines are only taken off.
  if (m_readerMode == 1) {
    WriteBRecord(fix, hhmmss, valid);
  } else if (m_settings.logRadar) {
    m_host.TakeTrafficRecords();
  }
  // Moved on without a file too, so the interval and clock checks work alike for a replay.
  m_lastBTime = fix.time;
  m_lastBText = std::move(second);
  return true;
}

void CIgcLogger::WriteBRecord(const CGpsFix& fix, const std::wstring& hhmmss, bool valid) {
  std::wstring latitude, longitude;
  FormatLatitudeDdmm(latitude, m_lastLatitude, false, false, L'N');
  FormatLongitudeDdmm(longitude, m_lastLongitude, false, false, L'E');
  // Byte count: 1 for "B", 6 time, 8 latitude, 9 longitude, 1 validity, 5 and 5 altitudes, 35 in
  // all. ExtensionRecord starts counting behind them, so these widths must not change alone.
  WriteRecord(L"B" + hhmmss + latitude + longitude + (valid ? L"A" : L"V") +
              FormattedText(L"%05d%05d", m_pressureAltitude % 100000, m_gnssAltitude % 100000) + FormatExtensions(fix));
  // A tick of 0 means no heartbeat yet, so the first B record is followed by one; later ones come
  // with the first B record more than 14000 ticks on. A real tick of 0 is stored as 1 to keep that
  // meaning.
  if (!m_heartbeatTick || TicksSince(m_heartbeatTick) > 14000) {
    m_heartbeatTick = plat::GetTickCount();
    if (!m_heartbeatTick) m_heartbeatTick = 1;
    WriteRecord(FormattedText(L"LMQV::H1:%u", m_heartbeatTick));
  }
  if (m_settings.logRadar)
    if (const std::wstring traffic = m_host.TakeTrafficRecords(); !traffic.empty()) WriteRecord(traffic);
  WriteWindRecord(fix, hhmmss);
  WriteSatelliteRecord(fix, hhmmss);
}

// A switch to the backup receiver drops the held instrument values (they
// would go on as if measured).
void CIgcLogger::WriteSourceNote(const CGpsFix& fix) {
  const bool backup = (fix.flags & fix::kFromBackupSource) != 0;
  // Compared with the source of the fix before, so the note appears only on a change.
  if (backup == m_onSecondary) return;
  m_onSecondary = backup;
  WriteOwnRecord(backup ? L"GPS SOURCE=SECONDARY" : L"GPS SOURCE=PRIMARY");
  if (!backup) return;
  // Happens before FormatExtensions handles the same fix, so whatever the backup fix does carry
  // replaces these at once. Held ground speed and track are left alone.
  m_tas = m_hdt = m_vat = 0;
  m_fxa = 999;
}

// An altitude the fix lacks is never made up, neither 0 nor an older one: it
// is written as 00000, the format's "none", and the fix is written all the
// same (the first fixes after a restart come before the instrument's).
void CIgcLogger::TakeAltitudes(const CGpsFix& fix) {
  const bool pressure = !(fix.flags & fix::kNoPressureAltitude) && IgcLoggerRecordsHas(fix.pressureAltitude);
  // A 2D fix has no GNSS altitude by the format's own rule.
  const bool flat = !fix.Is3D() && fix.quality != fix::kOk;
  // An altitude flagged as carried counts as lacking, even though the fix holds a number for it.
  const bool gnss = !flat && IgcLoggerRecordsHas(fix.gpsAltitude) && !(fix.flags & fix::kGpsAltitudeCarried);
  m_pressureAltitude = pressure ? Whole(fix.pressureAltitude) : 0;
  // The header declares GPS altitudes as ellipsoidal, so the geoid separation is added: 500 m with
  // a separation of 47 m gives 547. Without a known separation the altitude goes in unchanged.
  m_gnssAltitude = gnss ? Whole(fix.gpsAltitude + (IgcLoggerRecordsHas(fix.geoidSeparation) ? fix.geoidSeparation : 0.0)) : 0;
}

void CIgcLogger::WriteEventRecord(const CGpsFix& fix, const std::wstring& hhmmss) {
  // Held from the test to the clear, so an event set under this lock cannot be wiped before it is
  // written.
  std::lock_guard<std::recursive_mutex> event(m_eventLock);
  if (m_pendingEvent.empty()) return;
  const bool pilotEvent = m_pendingEvent == L"PEV";
  if (pilotEvent) m_host.PostEventMarked();
  WriteRecord(L"E" + hhmmss + m_pendingEvent);
  if (pilotEvent) m_lastEventTime = fix.time;
  m_pendingEvent.clear();
}

void CIgcLogger::WriteWindRecord(const CGpsFix& fix, const std::wstring& hhmmss) {
  if (IgcLoggerRecordsHas(fix.windDirection)) m_windDirection = WholeDegrees(fix.windDirection);
  if (IgcLoggerRecordsHas(fix.windSpeed)) m_windSpeed = Speed100(fix.windSpeed);
  // Steps of 5 degrees and 2 km/h decide whether the wind has changed: 183 and 184 degrees both
  // give 36, and 12.4 and 13.5 km/h (1240 and 1350) both give 6.
  const int directionStep = m_windDirection / 5, speedStep = m_windSpeed / 200;
  // Direction and speed both 0 count as no wind. The K members below move only on a write, so a
  // change that comes within the 180 s is written later if it still holds.
  if ((directionStep == m_kDirectionStep && speedStep == m_kSpeedStep) || (m_windDirection == 0 && m_windSpeed == 0) ||
      fix.time - m_lastKTime <= 180 * kIgcLoggerRecordsSecond)
    return;
  WriteRecord(L"K" + hhmmss + FormattedText(L"%03d%05d", m_windDirection % 1000, m_windSpeed % 100000));
  m_lastKTime = fix.time;
  m_kDirectionStep = directionStep;
  m_kSpeedStep = speedStep;
}

void CIgcLogger::WriteSatelliteRecord(const CGpsFix& fix, const std::wstring& hhmmss) {
  int32_t numbers[CSatelliteList::kCount];
  GetSatelliteList().Get(numbers);
  // Compared place by place: the same satellites in another order count as a change. A change
  // within 180 s is not remembered, so it is found again on a later fix.
  if (std::equal(std::begin(numbers), std::end(numbers), m_lastSatellites) || fix.time - m_lastFTime <= 180 * kIgcLoggerRecordsSecond)
    return;
  std::copy(std::begin(numbers), std::end(numbers), m_lastSatellites);
  std::wstring record = L"F" + hhmmss;
  bool any = false;
  for (int32_t n : numbers) {
    if (n == fix::kUnsetInt) continue;
    record += FormattedText(L"%02u", unsigned(n));
    any = true;
  }
  if (any) WriteRecord(record);
  // Set even when no number was present: an emptied list writes no F record but still starts a new
  // 180 s wait.
  m_lastFTime = fix.time;
}

void CIgcLogger::LogWind(int method, double direction, double speed, double altitude, double weight,
                         double bandDirection, double bandSpeed) {
  // Speeds are tested as !(x >= 0), which turns away negative values and also those that are not a
  // number.
  if (!m_settings.logWind || !IgcLoggerRecordsHas(direction) || !IgcLoggerRecordsHas(altitude) || !IgcLoggerRecordsHas(bandDirection) || !(speed >= 0) ||
      !(bandSpeed >= 0) || method == 5)
    return;
  const int band = WholeDegrees(bandDirection), bandSpeed100 = Speed100(bandSpeed);
  // The band wind alone decides: a measurement whose own direction or speed differs is still
  // skipped while the rounded band values stay the same.
  if (band == m_lastWindBandDirection && bandSpeed100 == m_lastWindBandSpeed) return;
  m_lastWindBandDirection = band;
  m_lastWindBandSpeed = bandSpeed100;
  // Hundredths, so 0.75 gives 75; 999 marks a weight that is unset or negative.
  const int weight100 = !IgcLoggerRecordsHas(weight) || weight < 0 ? 999 : Whole(weight * 100);
  WriteRecord(FormattedText(L"LMQV::W:%01d%03d%05d%05d%03d%03d%05d", method % 10, WholeDegrees(direction) % 1000,
                     Speed100(speed) % 100000, Whole(altitude) % 100000, weight100 % 1000, band % 1000,
                     bandSpeed100 % 100000));
}

void CIgcLogger::WriteStatistics() {
  CFlightStats stats;
  // Writes nothing unless both the take-off and the last flying time are there, as the first line
  // reads both stamps by index.
  if (!m_host.CollectStatistics(stats, m_headerFix) || stats.timeStamps.GetSize() < 2) return;
  auto stamp = [](double days) { return FormatDateTimeStamp(days); };
  std::wstring block;
  block += FormattedText(L"LMQV::TKOFFLAND:%d,%ls,%ls\r\n", 1, stats.timeStamps.GetAt(0).c_str(),
                  stats.timeStamps.GetAt(1).c_str());
  block += FormattedText(L"LMQV::TKOFFLANDALT:%d,%.0f,%.0f\r\n", 1, stats.takeoffAltitude, stats.landingAltitude);
  // A flight without a soaring start leaves out this line only.
  if (stats.soaringBeginTime != igclog::kNone)
    block += FormattedText(L"LMQV::SOARINGBEGIN:%d,%ls,%.0f\r\n", 1, stamp(stats.soaringBeginTime).c_str(),
                    stats.soaringBeginAltitude);
  // Each distance follows its number of turn points: 3 and 5 are fixed, the third number comes
  // with the statistics.
  block += FormattedText(L"LMQV::OPT:%d,%d,%.0f,%d,%.0f,%d,%.0f\r\n", 1, 3, stats.distance3, 5, stats.distance5,
                  stats.turnPointsN, stats.distanceN);
  block += FormattedText(L"LMQV::TRIANGLE:%d,%ls,%.0f,%.0f\r\n", 1, stats.triangleIsFai ? L"FAI" : L"FAI_NO",
                  stats.triangleDistance, stats.triangleClosing);
  block += FormattedText(L"LMQV::FLTSTAT1:%d,%.2f,%.2f,%.2f,%.0f,%.0f,%.2f\r\n", 1, stats.averageSpeed, stats.averageClimb,
                  stats.circlingShare, stats.maxAltitude, stats.averageAltitude, stats.maxSpeed);
  block += FormattedText(L"LMQV::FLTSTAT2:%d,%ls,%ls\r\n", 1, stamp(stats.maxAltitudeTime).c_str(),
                  stamp(stats.maxSpeedTime).c_str());
  block += FormattedText(L"LMQV::FLTVARIO:%d,%d,%.2f,%ls,%.2f,%ls\r\n", 1, stats.varioWindow, stats.bestClimb,
                  stamp(stats.bestClimbTime).c_str(), stats.worstClimb, stamp(stats.worstClimbTime).c_str());
  block += FormattedText(L"LMQV::TASK:%d,%d,%.0f,%.2f,%.6f,%ls\r\n", 1, stats.taskFinished ? 1 : 0, stats.taskDistance,
                  stats.taskSpeed, stats.taskDuration, stamp(stats.taskStartTime).c_str());
  // No line break at the end, as in the header block. The statistics go to WriteRecord in one
  // call, not line by line.
  block += L"LMQV::ENDINFO";
  WriteRecord(block);
}

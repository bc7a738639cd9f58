/*
 * Recognises several instruments with one piece of code, each described by a constant dialect.
 * ParseSentence stores the device id and counts the dialect's sentence; Step lets the presence
 * lapse, after which the count has to be earned again. Subclasses drive the same count through
 * Count and LapseAndRestart.
 */
#include "input/device/other/CountingDevice.h"

#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"

namespace {
constexpr uint32_t kCountingDevicePresenceMs = 90000;
}  // namespace

const SCountingDialect kPosigraph{L"Posigraph", L"CENORVIK.DLL", nmea::kGpwin, nmea::kGpwin, 1, nmea::kRmc};
const SCountingDialect kVolkslogger{L"Volkslogger", L"CEVL.DLL", nmea::kPgcs, 0, 0, nmea::kGga};
const SCountingDialect kZanderGp940{L"Zander GP940/941", L"CEPELORIN.DLL", nmea::kPzan1, nmea::kPzan1, 2, nmea::kPzan1};
// Counted on kPzan2 but identified by kPzan1, so the id sentence alone never makes it present.
const SCountingDialect kZanderZs1{L"Zander/SDI ZS1", L"", nmea::kPzan2, nmea::kPzan1, 2, nmea::kPzan2};
const SCountingDialect kIlecSn10{L"Ilec SN10", L"", nmea::kPilc, 0, 0, nmea::kPilc};
const SCountingDialect kGarrechtDdv{L"Garrecht DDV", L"", nmea::kPgav1, 0, 0, nmea::kPgav1};
const SCountingDialect kTasman{L"Tasman", L"", nmea::kPtas1, 0, 0, -1};

CCountingDevice::CCountingDevice(const SCountingDialect& dialect)
    : CGpsDevice(dialect.name, dialect.driverName, dialect.name), m_dialect(dialect) {}

bool CCountingDevice::Count(int32_t cycleEnd) {
  // The count keeps rising past the threshold, so each later sentence renews the presence and
  // repeats the cycle end request.
  if (++m_count > kCountToPresent) {
    m_present.Mark();
    if (cycleEnd >= 0) RequestCycleEnd(cycleEnd);
  }
  return m_present.on;
}

bool CCountingDevice::LapseAndRestart() {
  // True only in the step that resets a full count, which lets a subclass clear its own state
  // once. A count of five or less is left as it is.
  if (m_present.Lapse(kCountingDevicePresenceMs) || m_count <= kCountToPresent) return false;
  m_count = 0;
  return true;
}

bool CCountingDevice::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  // Not exclusive with the count below: for kPosigraph one sentence does both.
  if (m_dialect.idSentence != 0 && s.GetType() == m_dialect.idSentence) StoreDeviceId(s, m_dialect.idField);
  if (s.GetType() == m_dialect.counted) Count(m_dialect.cycleEnd);
  return m_present.on;
}

bool CCountingDevice::Step(int timerId, bool accept) {
  LapseAndRestart();
  return m_present.on;
}

/*
 * Reads MacCready, bugs and ballast from the vario's sentences into m_values and writes the
 * program's settings and sounds back as text commands. ParseSentence marks a presence flag per
 * sentence type, Step lets the flags lapse after 90 s, and IsRecognised combines them. One class
 * serves two instruments: m_clearNav chooses the identifying sentence, the fields taken and the
 * command sent.
 */
#include "core/text/FormatText.h"
#include "input/device/cambridge/Cambridge302.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/device/cambridge/CambridgeCommands.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/NmeaUnits.h"
#include "input/source/CycleEndRequest.h"

namespace {
constexpr uint32_t kPresenceMs = 90000;
constexpr uint32_t kCommandMs = 5000;
constexpr double kTenthsOfKnots = 19.42606;  // m/s to tenths of knots
constexpr double kMaxBugs = 30.0;
}  // namespace

CCambridge302::CCambridge302(std::shared_ptr<CCambridgeCommands> commands)
    : CCambridge302(std::move(commands), L"Cambridge 302", L"Cambridge 302", false) {}

CCambridge302::CCambridge302(std::shared_ptr<CCambridgeCommands> commands, const wchar_t* name, const wchar_t* typeText, bool clearNav)
    : CGpsDevice(name, clearNav ? L"" : L"CEJOV302.DLL", typeText), m_commands(std::move(commands)), m_clearNav(clearNav) {}

bool CCambridge302::IsRecognised() const { return m_w.on && (m_clearNav ? m_pcnia.on : m_pcaid.on); }

bool CCambridge302::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  switch (s.GetType()) {
    case nmea::kPcaid:
      m_pcaid.Mark();
      if (m_volume == -16384) m_volume = 10;
      break;
    case nmea::kCambridgeW:
      if (accept) TakeValues(s, changed);
      // Holds just for the first arrival: a lapse clears the flag but leaves its tick, so a vario
      // that returns after a silence does not request the cycle end again.
      if (!m_w.on && m_w.tick == 0) RequestCycleEnd(nmea::kCambridgeW);
      m_w.Mark();
      break;
    case nmea::kPcnia:
      m_pcnia.Mark();
      break;
    default:
      break;
  }
  return IsRecognised();
}

void CCambridge302::TakeValues(const CNmeaSentence& s, bool& changed) {
  double tenths = 0.0;
  // The field is in tenths of knots, so 40 means 4.0 kn before conversion. When it can't be read
  // the old value is compared with itself.
  const double mc = s.GetDouble(11, tenths) ? tenths / 10.0 * nmea::kKnots : m_values.mc;
  if (ValueDiffers(mc, m_values.mc, 0.001)) {
    m_values.mc = mc;
    changed = true;
  }
  if (!m_clearNav) return;
  double performance = 0.0;
  if (s.GetDouble(13, performance)) {
    // The instrument reports remaining performance: 85 becomes 15 % bugs, while 60 would be 40 and
    // is capped at 30.
    const double bugs = std::min(100.0 - performance, kMaxBugs);
    if (ValueDiffers(bugs, m_values.bugs, 1.0)) {
      m_values.bugs = bugs;
      changed = true;
    }
  }
  double percent = 0.0;
  if (s.GetDouble(12, percent)) {
    const double ratio = BallastRatioForPercent(percent);
    if (ValueDiffers(ratio, m_values.ballast, 0.001)) {
      m_values.ballast = ratio;
      changed = true;
    }
  }
}

bool CCambridge302::Step(int timerId, bool accept) {
  for (SPresence* p : {&m_pcaid, &m_w, &m_pcnia}) p->Lapse(kPresenceMs);
  if (IsRecognised()) return true;
  m_commands->QueueLogGroup();
  if (TickOlderThan(m_commandTick, kCommandMs)) m_commandTick = NowTick();
  return false;
}

void CCambridge302::NotifySettings(int code, uint32_t mask) {
  if (code != notify_code::kInFlightValues) return;
  const SDeviceSettings p = ReadDeviceSettings();
  std::string text;
  if (m_clearNav) {
    // Ballast goes out in tenths of full, so 47 % is sent as 5. MacCready goes out in tenths of
    // knots: 2 m/s gives 38.85, sent as "m39".
    const double ballastTenths = std::round(p.ballastPercent / 10.0);
    const double performance = std::clamp(100.0 - p.bugs, 0.0, 100.0);
    text = FormattedText("!g,m%.0f,b%.0f,u%.0f\r\n", p.mc * kTenthsOfKnots, ballastTenths, performance);
  } else {
    text = FormattedText("!g,m%.0f\r\n", p.mc * kTenthsOfKnots);
  }
  SendInstrumentText(text);
}

void CCambridge302::PlaySound(int soundId) {
  static const char* const kSounds[] = {"!c,0,255,30\r\n", "!c,1,255,30\r\n", "!c,2,255,30\r\n", "!c,1,255,30\r\n"};
  // Ids outside 0 to 3 have no entry in the table and stay silent.
  if (soundId >= 0 && soundId < 4) SendInstrumentText(kSounds[soundId]);
}

CClearNav::CClearNav(std::shared_ptr<CCambridgeCommands> commands) : CCambridge302(std::move(commands), L"ClearNav CNv", L"ClearNav CNv", true) {}

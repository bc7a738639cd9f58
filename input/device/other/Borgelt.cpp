/*
 * Keeps two separate presences, one per sentence type, and counts the instrument as there only
 * while both hold. Values are taken from kPbb50 only after kPbser has been seen; Step lets either
 * presence lapse, and NotifySettings sends MacCready back.
 */
#include "core/text/FormatText.h"
#include "input/device/other/Borgelt.h"

#include <cstdio>

#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/NmeaUnits.h"

namespace {
constexpr uint32_t kBorgeltPresenceMs = 90000;
constexpr double kBorgeltSame = 1e-8;
}  // namespace

CBorgelt::CBorgelt() : CGpsDevice(L"Borgelt B50/B500", L"", L"Borgelt B50/B500") {}

bool CBorgelt::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  if (s.GetType() == nmea::kPbser) {
    StoreDeviceId(s, 1);
    m_pbser.Mark();
  } else if (s.GetType() == nmea::kPbb50) {
    if (accept && m_pbser.on) {
      double knots = 0.0;
      // An unreadable field falls back to the current value, so the comparison finds no difference
      // and nothing is reported as changed.
      const double mc = s.GetDouble(3, knots) ? knots * nmea::kKnots : m_values.mc;
      if (ValueDiffers(mc, m_values.mc, kBorgeltSame)) {
        m_values.mc = mc;
        changed = true;
      }
      TakeFieldIfDiffers(s, 5, m_values.bugs, kBorgeltSame, changed);
      TakeFieldIfDiffers(s, 6, m_values.ballast, kBorgeltSame, changed);
    }
    m_pbb50.Mark();
  }
  return m_pbb50.on && m_pbser.on;
}

bool CBorgelt::Step(int timerId, bool accept) {
  // Lapsed before the && below, so both presences are aged on each step.
  const bool pbb50 = m_pbb50.Lapse(kBorgeltPresenceMs);
  return m_pbser.Lapse(kBorgeltPresenceMs) && pbb50;
}

void CBorgelt::NotifySettings(int code, uint32_t mask) {
  if (code != notify_code::kInFlightValues) return;
  // Rounded to a whole number: 2.0 gives 38.85 and sends "!g,m39".
  SendInstrumentText(FormattedText("!g,m%.0f\r\n", ReadDeviceSettings().mc * 19.42606));
}

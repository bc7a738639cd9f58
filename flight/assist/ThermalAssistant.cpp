/*
 * Gathers climb figures circle by circle and decides when to open the view and when to sound the
 * alert. OnFix adds each climb to running sums; when the circle count changes, the finished
 * circle's spread and best direction are stored and the sums restart. The alert compares the
 * current track with that stored direction. It is posted after the lock is released, so the queue
 * is not called with the lock held.
 */
#include "flight/assist/ThermalAssistant.h"

#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kThermalAssistantUnset = -16384.0;
constexpr double kAutoOpenTurn = 2.0943951023931953;  // 120 degrees
}  // namespace

CThermalAssistantSettings CThermalAssistant::Settings() const {
  const CSettings* settings = g_settings;
  return settings ? settings->Read(&CSettings::thermalAssistant) : CThermalAssistantSettings{};
}

// autoClose is set from outside through SetAutoClose and is no figure of the current thermal, so
// it survives the reset.
void CThermalAssistant::ResetLocked() {
  const bool autoClose = m_state.autoClose;
  m_state = SState{};
  m_state.autoClose = autoClose;
}

void CThermalAssistant::Reset() {
  std::lock_guard<std::mutex> guard(m_lock);
  ResetLocked();
}

void CThermalAssistant::SetAutoClose(bool flag) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_state.autoClose = flag;
}

CThermalAssistant::SState CThermalAssistant::GetState() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_state;
}

bool CThermalAssistant::OnFix(const CGpsFix& fix) {
  const CThermalAssistantSettings settings = Settings();
  bool open = false, alert = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    SState& s = m_state;
    if (!(fix.flags & fix::kFlying) || !fix.IsCircling()) {
      ResetLocked();
      return false;
    }
    // Stays disarmed until a reset, so the view is requested once per spell of circling; fabs
    // covers both turn directions.
    if (settings.useTa && s.autoOpenArmed && fix.turnAngle != kThermalAssistantUnset && std::fabs(fix.turnAngle) > kAutoOpenTurn) {
      s.autoOpenArmed = false;
      open = true;
    }
    if (fix.circleCount != s.circle) {
      if (s.samples > 0) {
        // Standard deviation from the running sums: climbs of 1 and 3 give (10 - 16 / 2) / 2 = 1.
        // fmax keeps a rounding error from handing sqrt a negative value.
        const double deviation = std::sqrt(std::fmax(0.0, (s.sumSquares - s.sum * s.sum / s.samples) / s.samples));
        s.lastDeviation = deviation;
        if (!s.overlayShown && deviation > settings.varioAutoPopup) s.overlayShown = true;
        if (deviation > settings.varioSound) s.alertArmed = true;
      }
      s.lastBestClimb = s.bestClimb;
      s.lastBestTrack = s.bestTrack;
      s.sum = s.sumSquares = s.samples = 0;
      s.circle = fix.circleCount;
      s.bestClimb = s.bestTrack = kThermalAssistantUnset;
    }
    // With sound set to 1 the angle comes from a lead time: soundSec 2 at a turn rate of 0.3 gives
    // 0.6.
    const double alertAngle = settings.sound == 1 && fix.turnRate != kThermalAssistantUnset
                                  ? std::fabs(settings.soundSec * fix.turnRate)
                                  : settings.soundAngle;
    if (s.lastBestTrack != kThermalAssistantUnset && fix.track != kThermalAssistantUnset &&
        std::fabs(NormalizeAngleSigned(fix.track - s.lastBestTrack)) < alertAngle) {
      alert = s.alertArmed;
      s.alertArmed = false;
    }
    // Added after the circle change above, so the first fix of a new circle counts to the new one.
    if (fix.vario != kThermalAssistantUnset) {
      s.sum += fix.vario;
      s.sumSquares += fix.vario * fix.vario;
      s.samples += 1;
      if (s.bestClimb == kThermalAssistantUnset || fix.vario > s.bestClimb) {
        s.bestClimb = fix.vario;
        s.bestTrack = fix.track;
      }
    }
  }
  if (alert) {
    if (CNotifyQueue* queue = GetNotifyQueue()) {
      if (CNotifyMsg* message = new CNotifyMsg(kAlertKind, notify::kWarning, 1000, L"", L"")) {
        message->AddSound(kAlertSound);
        queue->Post(message);
      }
    }
  }
  return open;
}

CThermalAssistant& GetThermalAssistant() {
  static CThermalAssistant assistant;
  return assistant;
}

/*
 * Decides when to remind the pilot of the landing gear, and keeps what it needs to avoid repeating
 * itself. Check runs one step under the lock, saves the state and then posts at most one notice,
 * even if both reminders fall due together. Each reminder has an armed flag that is cleared when
 * it fires: the take-off one stays off until a reset or a load, the low one comes back after a
 * climb.
 */
#include "flight/target/GearWarning.h"

#include "config/settings/Settings.h"
#include "core/geo/TerrainElevation.h"
#include "core/io/StateArchive.h"
#include "flight/target/WarningSettings.h"
#include "core/locale/Localization.h"
#include "core/thread/TickCount.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr double kGearWarningUnset = -16384.0;
constexpr int kGearKind = 46;
constexpr double kLandingAirspeed = 35.0;  // m/s
constexpr double kSinkingClimb = -0.5;     // m/s
constexpr double kFlatSpread = 30.0;       // m
constexpr double kRearmMargin = 100.0;     // m

void PostCheckGear() {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return;
  auto* msg = new CNotifyMsg(kGearKind, notify::kInformation, 5000, TranslatedText(45364, L"Check gear!"), L"");
  if (!msg) return;
  msg->AddSound(50);
  queue->Post(msg);
}
}  // namespace

void CGearWarning::Reset() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_takeoffArmed = m_lowArmed = true;
  // Zero stands for no low reminder so far, which lets the first one through without the waiting
  // time.
  m_lastTick = 0;
  m_rearmAltitude = kGearWarningUnset;
}

bool CGearWarning::Load() {
  if (!g_settings) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  return m_file.Load([this](CStateArchive& a) {
    uint8_t takeoff = 1, low = 1;
    const bool ok = a.ReadByte(takeoff) && a.ReadByte(low) && a.ReadDouble(m_rearmAltitude);
    m_takeoffArmed = takeoff != 0;
    m_lowArmed = low != 0;
    return ok;
  });
}

bool CGearWarning::Save(bool force) {
  std::lock_guard<std::mutex> guard(m_lock);
  return SaveLocked(force);
}

bool CGearWarning::SaveLocked(bool force) {
  return m_file.Save(force, [this](CStateArchive& a) {
    a.WriteByte(m_takeoffArmed ? 1 : 0);
    a.WriteByte(m_lowArmed ? 1 : 0);
    a.WriteDouble(m_rearmAltitude);
  });
}

void CGearWarning::DeleteStateFile() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_file.Delete();
}

bool CGearWarning::IsTakeoffArmed() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_takeoffArmed;
}

bool CGearWarning::IsLowArmed() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lowArmed;
}

double CGearWarning::GetRearmAltitude() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_rearmAltitude;
}

bool CGearWarning::LandingCondition(const CGpsFix& fix, const SGearInputs& in, const ITerrainElevation* terrain,
                                    int height) const {
  const double agl = fix.GetHeightAboveGround();
  // These values are needed for the decision; with any of them unset no landing is assumed.
  if (fix.airspeed == kGearWarningUnset || agl == kGearWarningUnset || fix.navigationAltitude == kGearWarningUnset) return false;
  if (fix.airspeed >= kLandingAirspeed || agl >= height) return false;
  // An unknown climb does not block the reminder; a known one must be below -0.5 m/s.
  if (in.averageClimb != kGearWarningUnset && in.averageClimb >= kSinkingClimb) return false;
  // Without a terrain model the ground counts as flat: a needless reminder
  // costs less than a missed one.
  if (!terrain) return true;
  double spread = kGearWarningUnset;
  terrain->GetElevation(fix.longitude, fix.latitude, &spread);
  // The lookup fills in the spread of the ground's height. If it stays unset the ground counts as
  // flat, as it does without a model.
  return spread == kGearWarningUnset || spread < kFlatSpread;
}

void CGearWarning::Check(const CGpsFix& fix, const SGearInputs& in, const ITerrainElevation* terrain) {
  bool due = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    due = Step(fix, in, terrain);
    SaveLocked(false);
  }
  // Posted outside the lock: the queue takes its own.
  if (due) PostCheckGear();
}

bool CGearWarning::Step(const CGpsFix& fix, const SGearInputs& in, const ITerrainElevation* terrain) {
  const SGearSettings s = ReadTargetWarnings().gear;
  bool due = false;
  // Needs more than 300 s of flight and a known soaring start; the unset value is negative and
  // fails the test.
  if (s.takeoff && m_takeoffArmed && in.flightSeconds > 300 && in.soaringStart > 0) {
    m_takeoffArmed = false;
    due = true;
  }
  if (s.low && (fix.flags & fix::kFlying) && fix.quality >= fix::kOk) {
    const bool landing = LandingCondition(fix, in, terrain, s.height);
    if (landing && m_lowArmed) {
      uint32_t now = 0;
      // While the waiting time runs the flag stays armed, so the reminder can still come on a
      // later step if the glider is still landing.
      if (m_lastTick == 0 || TicksSince(m_lastTick, &now) > kRepeatMs) {
        m_lowArmed = false;
        // On the first reminder the tick comparison is skipped and now is still 0, so the clock is
        // read here.
        m_lastTick = now == 0 ? plat::GetTickCount() : now;
        // With a height setting of 300 m and a reminder at 500 m altitude, this gives 800 m.
        // Rearming then takes both more than 400 m above ground and more than 800 m altitude, so
        // rising or falling terrain alone cannot do it.
        m_rearmAltitude = s.height + fix.GetDisplayAltitude();
        due = true;
      }
    } else if (!landing && !m_lowArmed) {
      const double agl = fix.GetHeightAboveGround();
      if (agl != kGearWarningUnset && agl > s.height + kRearmMargin && m_rearmAltitude != kGearWarningUnset &&
          fix.GetDisplayAltitude() > m_rearmAltitude)
        m_lowArmed = true;
    }
  }
  return due;
}

CGearWarning& GetGearWarning() {
  static CGearWarning warning;
  return warning;
}

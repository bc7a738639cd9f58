/*
 * Moves values between the live settings object and the instruments' plain structures, holding the
 * settings lock for each access. Readers get copies they can use after the lock is gone. Altitude
 * corrections exist twice, in the settings and in the input side's copy, and WriteAltitudeSettings
 * updates both.
 */
#include "input/device/DeviceSettings.h"

#include "config/settings/Settings.h"
#include "input/InputSettings.h"
#include "input/device/GpsDevice.h"

SDeviceSettings ReadDeviceSettings() {
  SDeviceSettings out;
  if (!g_settings) return out;
  // One read lock spans all the fields, so polar, loading and altitude values come from the same
  // state.
  auto lock = g_settings->ReadLock();
  const CHardwareSettings& h = g_settings->hardware;
  out.hwIndex = h.hwIndex;
  out.deviceToPocket = h.deviceToPocket;
  out.pocketToDevice = h.pocketToDevice;
  out.devPlaySound = h.devPlaySound;
  out.varioInertial = h.varioInertial;
  out.altitudeOffset = g_settings->flightProps.altOffset;
  out.qnhCorrection = g_settings->flightProps.qnh;
  const CGliderPolar& p = g_settings->polar;
  out.mc = p.mc;
  out.bugs = p.bugs;
  out.ballastRatio = p.GetLoad(CGliderPolar::kLoadRatio);
  out.a = p.a;
  out.b = p.b;
  out.c = p.c;
  out.referenceWingLoading = p.minLoad;
  out.wingLoading = p.GetLoad(CGliderPolar::kWingLoading);
  out.ballastPercent = p.GetBallastPercent();
  return out;
}

double BallastRatioForPercent(double percent) {
  if (!g_settings) return 1.0;
  auto lock = g_settings->ReadLock();
  return g_settings->polar.RatioForBallastPercent(percent);
}

void WriteAltitudeSettings(double altitudeOffset, double qnhCorrection) {
  if (g_settings) {
    auto lock = g_settings->WriteLock();
    g_settings->flightProps.altOffset = altitudeOffset;
    g_settings->flightProps.qnh = qnhCorrection;
  }
  // Done even without a settings object, and after its lock is released.
  SInputSettings input = GetInputSettings();
  input.altitudeOffset = altitudeOffset;
  input.qnhCorrection = qnhCorrection;
  SetInputSettings(input);
}

CLx1600Record ReadLxRecord() {
  if (!g_settings) return CLx1600Record{};
  return g_settings->Read(&CSettings::hardware).lx1600;
}

void UpdateLxRecord(const std::function<void(CLx1600Record&)>& change) {
  if (!g_settings) return;
  auto lock = g_settings->WriteLock();
  // The callback works on the live record under the write lock, so it must not keep the reference
  // after returning.
  change(g_settings->hardware.lx1600);
}

int32_t ReadSpeakerVolume() { return GetSpeakerVolumeSetting(); }
void WriteSpeakerVolume(int32_t percent) { SetSpeakerVolumeSetting(percent); }

void ApplyInstrumentValues(const SDeviceValues& values) {
  if (!g_settings) return;
  double altitudeOffset = 0.0, qnh = 0.0;
  {
    auto lock = g_settings->WriteLock();
    CGliderPolar& polar = g_settings->polar;
    // An exact comparison works because the unset marker is assigned, never computed.
    if (values.mc != kDeviceUnset) polar.mc = values.mc;
    if (values.bugs != kDeviceUnset) polar.bugs = values.bugs;
    if (values.ballast != kDeviceUnset) polar.SetLoad(values.ballast, CGliderPolar::kLoadRatio);
    // The instrument reports the total offset: 120 m with a settings offset of 20 m gives a
    // correction of 100 m.
    if (values.altitudeOffset != kDeviceUnset)
      g_settings->flightProps.qnh = values.altitudeOffset - g_settings->flightProps.altOffset;
    // Must follow the assignments above, so that the recomputed polar includes them.
    polar.Recalc(true);
    altitudeOffset = g_settings->flightProps.altOffset;
    qnh = g_settings->flightProps.qnh;
  }
  // Called after the block has released the write lock, because it takes that lock itself.
  WriteAltitudeSettings(altitudeOffset, qnh);
}

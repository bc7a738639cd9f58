#pragma once
// The settings the instruments read and write, taken from the live settings
// object under its lock (instruments run on the Reader and UI threads).
// Without settings the defaults of a new profile answer.
#include <cstdint>
#include <functional>

struct CLx1600Record;

struct SDeviceSettings {
  // "Hardware"
  int32_t hwIndex = -1;
  bool deviceToPocket = true;
  bool pocketToDevice = true;
  bool devPlaySound = true;
  bool varioInertial = true;
  // flight properties, metres
  double altitudeOffset = 0.0;
  double qnhCorrection = 0.0;
  // the glider polar
  double mc = 0.0;
  double bugs = 0.0;
  double ballastRatio = 1.0;
  double a = 0.0, b = 0.0, c = 0.0;
  double referenceWingLoading = 0.0;  // kg/m2, 0 when unknown
  double wingLoading = -16384.0;
  double ballastPercent = 0.0;
};

SDeviceSettings ReadDeviceSettings();
// The polar's loading ratio for a ballast percentage (1.0 without masses).
double BallastRatioForPercent(double percent);
// Both the settings object and the input side's copy.
void WriteAltitudeSettings(double altitudeOffset, double qnhCorrection);
CLx1600Record ReadLxRecord();
void UpdateLxRecord(const std::function<void(CLx1600Record&)>& change);
// The speaker-volume setting in percent, -16384 when unset.
int32_t ReadSpeakerVolume();
void WriteSpeakerVolume(int32_t percent);

struct SDeviceValues;
// What the map view does with the manager's values (message 1140): MacCready
// and bugs replace the polar's, the ballast ratio becomes its loading, the
// altitude offset the QNH correction over the settings' altitude offset;
// the polar is recomputed. Unset values change nothing. UI thread.
void ApplyInstrumentValues(const SDeviceValues& values);

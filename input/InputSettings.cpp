/*
 * Keeps the current input settings in one structure under a mutex and mirrors some of its values
 * in atomics that are read without the lock. SetInputSettings replaces the structure and refreshes
 * those mirrors, while SetLastKnownPosition writes a fix back into the structure. The running mode
 * and replay rate have their own setters and are not touched by a new snapshot. The number
 * -16384.0 marks a value as unset.
 */
#include "input/InputSettings.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_lock;
SInputSettings g_inputSettings;
// Copies of the hot values, so a sentence does not take the lock.
std::atomic<bool> g_ignoreChecksum{false};
std::atomic<bool> g_checkRollover{true};
std::atomic<bool> g_windFromDevice{true};
std::atomic<double> g_qnhCorrection{0.0};
std::atomic<double> g_altitudeOffset{0.0};
std::atomic<int32_t> g_runningMode{1};
std::atomic<double> g_replayRate{0.0};
}  // namespace

void SetInputSettings(const SInputSettings& settings) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Read before the assignment, which overwrites the whole structure.
  const double lastAltitude = g_inputSettings.lastAltitude;
  g_inputSettings = settings;
  // Settings applied anew do not forget where the glider was seen.
  if (g_inputSettings.lastAltitude == -16384.0) g_inputSettings.lastAltitude = lastAltitude;
  // The mirrors are stored one after another, so a reader may meet one new and one old value; a
  // matching set comes from GetInputSettings.
  g_ignoreChecksum = settings.ignoreNmeaChecksum;
  g_checkRollover = settings.checkGpsDateRollover;
  g_windFromDevice = settings.windFromDevice;
  g_qnhCorrection = settings.qnhCorrection;
  g_altitudeOffset = settings.altitudeOffset;
}

SInputSettings GetInputSettings() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_inputSettings;
}

bool IgnoreNmeaChecksum() { return g_ignoreChecksum.load(std::memory_order_relaxed); }
bool CheckGpsDateRollover() { return g_checkRollover.load(std::memory_order_relaxed); }
bool WindFromDevice() { return g_windFromDevice.load(std::memory_order_relaxed); }
double GetQnhCorrection() { return g_qnhCorrection.load(std::memory_order_relaxed); }
double GetAltitudeOffset() { return g_altitudeOffset.load(std::memory_order_relaxed); }

void GetSimPosition(double& latitude, double& longitude, double& altitude) {
  std::lock_guard<std::mutex> guard(g_lock);
  latitude = g_inputSettings.simLatitude;
  longitude = g_inputSettings.simLongitude;
  // LastKnownAltitude works on the structure it is handed and takes no lock; g_lock is not
  // recursive and is already held here.
  altitude = LastKnownAltitude(g_inputSettings);
}

double LastKnownAltitude(const SInputSettings& settings) {
  return settings.lastAltitude != -16384.0 ? settings.lastAltitude : settings.simAltitude;
}

void SetLastKnownPosition(double latitude, double longitude, double altitude, double track, double speed) {
  // Each value is judged alone: a fix with a position but altitude -16384.0 moves the position and
  // keeps the old altitude.
  const auto keep = [](double& field, double value) {
    if (value != -16384.0) field = value;
  };
  std::lock_guard<std::mutex> guard(g_lock);
  keep(g_inputSettings.simLatitude, latitude);
  keep(g_inputSettings.simLongitude, longitude);
  keep(g_inputSettings.lastAltitude, altitude);
  keep(g_inputSettings.simTrack, track);
  keep(g_inputSettings.simSpeed, speed);
}

void SetRunningInputMode(int32_t mode) { g_runningMode.store(mode, std::memory_order_relaxed); }
int32_t GetReaderMode() { return g_runningMode.load(std::memory_order_relaxed); }
void SetRunningReplayRate(double rate) { g_replayRate.store(rate, std::memory_order_relaxed); }
double GetRunningReplayRate() { return g_replayRate.load(std::memory_order_relaxed); }

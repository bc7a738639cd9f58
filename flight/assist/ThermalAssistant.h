#pragma once
// The thermal assistant: while circling it collects the climb of every fix of
// the current circle, keeps the direction of the best climb and how much the
// climb varied, sounds an alert once per circle before the glider passes the
// best lift again, and asks for the thermal view after 120 degrees of
// circling.
//
// Threads: OnFix runs on one thread (the "Target" thread's pass); the map
// view reads the figures with GetState. Both go through the assistant's lock.
#include <cstdint>
#include <mutex>

#include "config/settings/SettingsGroups.h"

class CGpsFix;

class CThermalAssistant {
 public:
  static constexpr int kAlertKind = 11;
  static constexpr uint16_t kAlertSound = 51;  // "thermalcenter.wav"

  struct SState {
    bool autoClose = false;
    bool autoOpenArmed = true;
    bool alertArmed = false;
    bool overlayShown = false;
    int32_t circle = 0;
    double sum = 0, sumSquares = 0, samples = 0;
    double bestClimb = -16384.0, bestTrack = -16384.0;
    double lastDeviation = 0;
    double lastBestClimb = -16384.0, lastBestTrack = -16384.0;
  };

  void Reset();
  // True asks for the thermal view to open.
  bool OnFix(const CGpsFix& fix);
  void SetAutoClose(bool flag);
  SState GetState() const;

 private:
  void ResetLocked();
  CThermalAssistantSettings Settings() const;

  mutable std::mutex m_lock;
  SState m_state;
};

CThermalAssistant& GetThermalAssistant();

#pragma once
// One instrument dialect of the device manager's table: it recognises its own
// sentences, keeps the values the instrument reports (MacCready, bugs,
// ballast, altitude offset) and writes the pilot's changes back. Every call
// comes from the manager under the manager's lock.
#include <cstdint>
#include <string>

#include "core/objects/ItfBase.h"

class CGpsFix;
class CNmeaSentence;
struct SInstrumentTarget;

inline constexpr double kDeviceUnset = -16384.0;

struct SDeviceValues {
  double mc = kDeviceUnset;        // m/s
  double bugs = kDeviceUnset;      // percent of performance lost
  double ballast = kDeviceUnset;   // loading ratio, 1.0 = none
  double altitudeOffset = kDeviceUnset;  // m

  void Clear() { *this = SDeviceValues(); }
};

namespace notify_code {
inline constexpr int kInFlightValues = 169;
inline constexpr int kSettingsApplied = 209;
}  // namespace notify_code

namespace settings_mask {
inline constexpr uint32_t kPolarPage = 0x1000;
inline constexpr uint32_t kUnitsPage = 0x4000;
inline constexpr uint32_t kLx1600Pages = 0x40000;
inline constexpr uint32_t kStorePermanently = 0x200000;
}  // namespace settings_mask

class CGpsDevice : public CItfBase {
 public:
  CGpsDevice(const wchar_t* name, const wchar_t* driverName, const wchar_t* typeText);
  ~CGpsDevice() override;
  const wchar_t* GetClassName() const override { return L"CGpsDevice"; }

  // Every 100 ms; true while the instrument counts as present.
  virtual bool Step(int timerId, bool accept) { return false; }
  // True when the sentence is of this dialect and the instrument is present;
  // changed when values of the value block were taken from it.
  virtual bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed);
  virtual void NotifySettings(int code, uint32_t mask) {}
  virtual void SetVolume(double percent) {}
  virtual bool HasVolume() const { return false; }
  virtual void PlaySound(int soundId) {}
  virtual void SendTarget(const CGpsFix& fix, const SInstrumentTarget& target) {}
  virtual bool IsReady() const { return false; }

  const SDeviceValues& GetValues() const { return m_values; }
  const std::wstring& GetName() const { return m_name; }
  const std::wstring& GetDriverName() const { return m_driverName; }
  const std::wstring& GetDeviceId() const { return m_deviceId; }
  const std::wstring& GetTypeText() const { return m_typeText; }

 protected:
  // The field as the device's text (control characters dropped, bounded).
  void StoreDeviceId(const CNmeaSentence& sentence, int field);

  SDeviceValues m_values;
  std::wstring m_name;
  std::wstring m_driverName;
  std::wstring m_deviceId;
  std::wstring m_typeText;
};

// Values differ by more than limit, an unset one differing from a set one.
bool ValueDiffers(double a, double b, double limit);
// The field upper-cased (names of $LXWP1).
std::string UpperFieldText(const CNmeaSentence& sentence, int field);
// The field, when it parses and differs from value by more than limit,
// becomes the value and sets changed.
void TakeFieldIfDiffers(const CNmeaSentence& sentence, int field, double& value, double limit, bool& changed);

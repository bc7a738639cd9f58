/*
 * The neutral base of an instrument, which recognises no sentence, and the field helpers for
 * taking over reported values.
 */
#include "input/device/GpsDevice.h"

#include <cmath>

#include "input/nmea/NmeaSentence.h"

CGpsDevice::CGpsDevice(const wchar_t* name, const wchar_t* driverName, const wchar_t* typeText)
    : m_name(name), m_driverName(driverName), m_typeText(typeText) {
  // Born locked for its creator; the manager owns it from here on.
  Unlock(ITF_LOCK_EXCLUSIVE);
}

CGpsDevice::~CGpsDevice() = default;

bool CGpsDevice::ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) {
  changed = false;
  return false;
}

void CGpsDevice::StoreDeviceId(const CNmeaSentence& sentence, int field) {
  // Cleared first so that an earlier identification does not linger.
  m_deviceId.clear();
  sentence.GetString(field, m_deviceId, 40);
}

bool ValueDiffers(double a, double b, double limit) { return std::fabs(a - b) > limit; }

std::string UpperFieldText(const CNmeaSentence& sentence, int field) {
  std::string text(sentence.GetFieldText(field));
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Never resets changed, so calls for several fields can share one flag. The comparison is with the
// last value taken: with 1.0 stored and a limit of 0.05, 1.04 is ignored and 1.06 taken.
void TakeFieldIfDiffers(const CNmeaSentence& sentence, int field, double& value, double limit, bool& changed) {
  double read = 0.0;
  if (!sentence.GetDouble(field, read) || !ValueDiffers(read, value, limit)) return;
  value = read;
  changed = true;
}

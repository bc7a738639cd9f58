#pragma once
// The target code: a position as bearing and distance from a reference point
// a group of pilots agrees on ("Team" "OrigLon", "OrigLat"), in base 36,
// each digit shifted by the group's "Pwd" setting. The shift only scrambles
// the digits; it keeps nothing secret.
#include <cstdint>
#include <string>

#include "waypoints/point/TargetPoint.h"

class CTargetDataBase;

inline constexpr int32_t kTargetCodeInvalid = -16384;

// "----" when the position or the reference is unknown.
std::wstring FormatTargetCode(double longitude, double latitude);
// Clears the target, then sets its position from the code; false (target
// cleared) for a code shorter than 3 characters, a character that is no
// base-36 digit, or an unknown reference.
bool ParseTargetCode(CTargetDataBase& target, const std::wstring& code);
// One part of the code; kTargetCodeInvalid for a character that is no digit
// or a value beyond 32 bits.
int32_t TargetCodeToValue(const std::wstring& text, int32_t shift);
std::wstring ValueToTargetCode(int32_t value, int32_t shift);
// Upper case, base-36 digits only, at most maxLength characters.
std::wstring CleanTargetCode(const std::wstring& text, size_t maxLength);

// A target typed as a code (the go-to dialog): kind 3, no source, the code as name.
class CTargetCodePoint : public CTargetPoint {
 public:
  explicit CTargetCodePoint(const std::wstring& code) : m_code(code) { Unlock(ITF_LOCK_EXCLUSIVE); }
  void FillTarget(CTargetDataBase* target) override;

 private:
  std::wstring m_code;
};

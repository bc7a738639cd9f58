#pragma once
// The waypoint filter of the lists and the map: a display-name prefix, style
// codes to hide and loaded files to hide. Dialogs work on copies of the global
// one, which a profile load clears and which is never stored.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/lists/StrList.h"

class CWpBase;
class CWpEnumMid;

// Sets bit (n mod 8) of byte (n / 8).
void SetBit(uint8_t* bytes, int32_t n);

class CWpFilter {
 public:
  CWpFilter();
  CWpFilter(const CWpFilter&) = delete;
  CWpFilter& operator=(const CWpFilter&) = delete;

  void Clear();
  void CopyFrom(const CWpFilter& other);
  // False without a waypoint; true for every one while the filter is off.
  bool Accepts(const CWpBase* waypoint) const;
  bool IsTypeExcluded(int32_t style) const;
  // Enabled exactly when a criterion is set: a prefix in force, a style or a file excluded.
  void UpdateEnabled();

  static bool NameStartsWith(std::wstring_view prefix, std::wstring_view name);
  // Points of the snapshot whose display name begins with the prefix.
  static int32_t CountPrefixMatches(CWpEnumMid& snapshot, std::wstring_view prefix);

  bool nameFilterOn = false;
  std::wstring prefix;
  uint8_t excludedTypes[3] = {0, 0, 0};  // style codes 0..23
  CStrList excludedFiles{true, kDupAccept, L'"', L','};
  bool enabled = false;
};

// The filter of the lists and the map.
extern CWpFilter g_wpFilter;

#pragma once
// The value lines of a navbox from one fix: the context they are computed
// from and the formatter of every value id.
#include <cstdint>
#include <string>

class CGpsFix;
class CMapNavBox;
class CSettings;
class CTargetDataBase;
class CUnitConverter;
class INavBoxSource;

struct NavBoxContext {
  const CGpsFix& fix;
  double liveVario;               // the newest fast vario value, -16384 when none
  const CTargetDataBase* target;  // null: the target rows are left alone
  CUnitConverter& units;
  INavBoxSource& source;
  CSettings& settings;
};

// Writes the box's value line and second line (and for some ids its title).
// False for the ids whose fixed labels the box keeps.
bool FormatNavBoxValue(CMapNavBox& box, const NavBoxContext& context);

#pragma once
// What the value rows share: the lines being built, the context, and the
// formatters in the pilot's units ("---" for no value).
#include <cstddef>
#include <string>

#include "core/geo/UnitConverter.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/navbox/MapNavBox.h"
#include "mapscreen/navbox/NavBoxSource.h"
#include "mapscreen/navbox/NavBoxValues.h"
#include "waypoints/target/TargetData.h"

namespace navbox {

inline constexpr double kUnset = -16384.0;
inline bool Set(double v) { return v != kUnset; }

struct Value {
  CMapNavBox& box;
  const NavBoxContext& c;
  std::wstring line1;
  std::wstring line2;

  const CGpsFix& Fix() const { return c.fix; }
  const CTargetDataBase& Target() const { return *c.target; }
  CUnitConverter& Units() const { return c.units; }
  INavBoxSource& Source() const { return c.source; }

  using AutoFormat = std::wstring& (CUnitConverter::*)(std::wstring&, double, bool);
  std::wstring Auto(AutoFormat format, double v) const;
  std::wstring Alt(double v) const;
  std::wstring AltSigned(double v) const;
  std::wstring Dist(double v) const;
  std::wstring Speed(double v) const;
  std::wstring Xc(double v) const;
  std::wstring Vario(double v) const;
  std::wstring Brg(double rad, bool northAs360, bool magnetic) const;
  std::wstring Glide(double v) const;
  // «12°» steering form of a signed angle: the arrows tell the side.
  std::wstring Steer(double rad) const;
  const std::wstring& Unit(EQuantity q) const { return c.units.Quantity(q).unitName; }
  void Duration(double value, double reference) { DurationAs(box.numLines, value, reference); }
  void DurationAs(int32_t numLines, double value, double reference);
  void Clock(double time);
  void None() {
    line1 = L"--:--";
    line2 = L"--";
  }
  // The local-time offset of the units (days).
  double LocalOffset() const { return c.units.GetUtcOffset(); }
  std::wstring LocalTime(double time) const;
};

using Row = void (*)(Value& v);
struct Entry {
  int32_t id;
  Row row;
};
template <std::size_t N>
Row FindRow(const Entry (&rows)[N], int32_t id) {
  for (const Entry& e : rows)
    if (e.id == id) return e.row;
  return nullptr;
}
// The rows of each group; null when the id is not theirs.
Row FlightRow(int32_t id);
Row TargetRow(int32_t id);
Row TaskRow(int32_t id);
Row StatusRow(int32_t id);
Row PlaceRow(int32_t id);

extern const wchar_t* const kNa;
std::wstring TrueText();
std::wstring MagText();

}  // namespace navbox

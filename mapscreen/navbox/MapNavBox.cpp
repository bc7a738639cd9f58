/*
 * Turns each fix into the texts of a navbox: Update gathers the fix, vario, target, units, source
 * and settings into one context, and UpdateFrom, which also accepts a context made elsewhere,
 * passes it to the formatter.
 */
#include "mapscreen/navbox/MapNavBox.h"

#include "config/items/FastValue.h"
#include "core/geo/UnitConverter.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/navbox/NavBoxSource.h"
#include "mapscreen/navbox/NavBoxValues.h"

namespace {
CUnitConverter& ActiveUnits() {
  if (g_activeUnits) return *g_activeUnits;
  // Stands in while no converter is active, so the context can hold a reference.
  static CUnitConverter metric;
  return metric;
}
}  // namespace

CMapNavBox::CMapNavBox() : CNavBox(0, L"", 0, nullptr, 0, true) {
  alpha = 0;
  visible = 1;
}

void CMapNavBox::Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double) {
  if (!fix) return;
  const NavBoxContext context{*fix, vario ? vario->GetValue() : -16384.0, target, ActiveUnits(), FlightNavBoxSource(),
                              mapitems::ProgramSettings()};
  UpdateFrom(context);
}

void CMapNavBox::UpdateFrom(const NavBoxContext& context) { FormatNavBoxValue(*this, context); }

void CMapNavBox::CopyFrom(const CMapSym& other) {
  CNavBox::CopyFrom(other);
  // Other kinds of symbol carry no triangle distance; the box then keeps its own.
  if (const auto* box = dynamic_cast<const CMapNavBox*>(&other)) shownTriangle = box->shownTriangle;
}

/*
 * Loads and saves the unit chosen for each quantity, and the coordinate format, in the "Units"
 * section. Both directions walk the same key table, and WizardUnits gives the converter to use.
 */
#include "wizard/settings/WizardUnits.h"

#include "core/geo/UnitConverter.h"
#include "core/settings/SettingsStore.h"

namespace {

constexpr const wchar_t* kUnits = L"Units";
constexpr const wchar_t* kCoordinates = L"LatLonMask";

struct SUnitKey {
  const wchar_t* key;
  EQuantity quantity;
};
constexpr SUnitKey kKeys[] = {{L"Distance", EQuantity::Distance}, {L"Altitude", EQuantity::Altitude},
                              {L"Speed", EQuantity::Speed},       {L"XC-Speed", EQuantity::XcSpeed},
                              {L"VertSpeed", EQuantity::VertSpeed}, {L"Pressure", EQuantity::Pressure},
                              {L"Load", EQuantity::Load}};

}  // namespace

void LoadWizardUnits(CSettingsStore& store, CUnitConverter& units) {
  for (const SUnitKey& k : kKeys) {
    // The converter's present unit is the default, so a missing key changes nothing.
    std::wstring name = store.GetString(kUnits, k.key, units.Quantity(k.quantity).unitName);
    // Only for distances, a stored name containing "ml" is taken as "mi" before it reaches the
    // converter.
    if (k.quantity == EQuantity::Distance && name.find(L"ml") != std::wstring::npos) name = L"mi";
    units.SetUnitNameOrKeep(k.quantity, name);
  }
  units.SetCoordMask(store.GetString(kUnits, kCoordinates, units.GetCoordMask()));
  // Called once, after all the names are set, so the factors match the new units.
  units.UpdateFactors();
}

void SaveWizardUnits(CSettingsStore& store, const CUnitConverter& units) {
  for (const SUnitKey& k : kKeys) store.SetString(kUnits, k.key, units.Quantity(k.quantity).unitName.c_str());
  store.SetString(kUnits, kCoordinates, units.GetCoordMask().c_str());
}

CUnitConverter& WizardUnits() {
  // Made on the first call and shared by all callers while no active converter is set, so changes
  // made through the reference last.
  static CUnitConverter defaults;
  return g_activeUnits ? *g_activeUnits : defaults;
}

/*
 * Keeps one shared set of five zones, built from a table of defaults, and moves it to and from the
 * settings store as text. Loading overwrites the set in place, so later lookups, saves and
 * default-zone copies see the loaded values. Text is written and parsed with the current wizard
 * units.
 */
#include "wizard/settings/WizardZones.h"

#include "core/settings/SettingsStore.h"
#include "waypoints/taskpoint/TaskPointBase.h"
#include "waypoints/zone/OzTrack.h"
#include "wizard/settings/WizardUnits.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Angles are in degrees here and become radians in SZones, so 45 is stored as about 0.785.
struct SZoneKey {
  const wchar_t* key;
  int style, r1;
  double a1Degrees;
  int speedStyle;  // -1: the zone's own
};
// Rows are indexed by EWizardZone, so their order must match the enum.
constexpr SZoneKey kZones[kWizardZoneCount] = {{L"OzStart", 2, 3000, 45, -1},
                                              {L"OzPoint", 1, 3000, 45, -1},
                                              {L"OzFinish", 3, 3000, 45, -1},
                                              {L"OzSpeedStart", 1, 400, 180, 0},
                                              {L"OzSpeedFinish", 1, 400, 180, 2}};

// Made in place with the defaults on first use.
struct SZones {
  COzTrack zones[kWizardZoneCount];
  SZones() {
    for (int i = 0; i < kWizardZoneCount; ++i) {
      zones[i].Clear();
      zones[i].style = kZones[i].style;
      zones[i].r1 = kZones[i].r1;
      zones[i].a1 = kZones[i].a1Degrees * kDegree;
      if (kZones[i].speedStyle >= 0) zones[i].speedStyle = kZones[i].speedStyle;
    }
  }
};

COzTrack* Zones() {
  static SZones zones;
  return zones.zones;
}

}  // namespace

COzTrack& WizardZone(EWizardZone which) { return Zones()[which]; }

void LoadWizardZones(CSettingsStore& store) {
  for (int i = 0; i < kWizardZoneCount; ++i) {
    COzTrack& zone = Zones()[i];
    // The fallback is the zone's present text, so it must be formatted before Clear wipes the
    // zone.
    const std::wstring text = store.GetString(L"General", kZones[i].key, zone.FormatCup(nullptr, -1, WizardUnits(), L"OZ"));
    zone.Clear();
    zone.ParseCup(true, text, WizardUnits());
    // Clear and the parsed text may change the speed style, so the table's value is put back last.
    if (kZones[i].speedStyle >= 0) zone.speedStyle = kZones[i].speedStyle;
  }
}

void SaveWizardZones(CSettingsStore& store) {
  for (int i = 0; i < kWizardZoneCount; ++i)
    store.SetString(L"General", kZones[i].key, Zones()[i].FormatCup(nullptr, -1, WizardUnits(), L"OZ").c_str());
}

// For other point types, returns false and leaves out untouched.
bool WizardDefaultZone(int pointType, COzTrack& out) {
  switch (pointType) {
    case kTaskPointStart: out.CopyFrom(Zones()[kWizOzStart], false); return true;
    case kTaskPointTurn: out.CopyFrom(Zones()[kWizOzPoint], false); return true;
    case kTaskPointFinish: out.CopyFrom(Zones()[kWizOzFinish], false); return true;
    default: return false;
  }
}

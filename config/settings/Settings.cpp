/*
 * Builds and destroys the two settings objects and fills them with defaults. The constructor sets
 * defaultFont before the pages and the program-wide fonts, which are derived from it.
 * CreateGlobalSettings then registers the main object with the state archive and the polar class,
 * and DeleteGlobalSettings undoes that before freeing anything. The speaker volume lives outside
 * both objects, in one atomic.
 */
#include "config/settings/Settings.h"

#include <atomic>
#include <cmath>

#include "config/mappage/PageDefaults.h"
#include "config/mappage/PageTables.h"
#include "core/geo/Geodesy.h"
#include "core/io/StateArchive.h"
#include "core/style/ScreenScale.h"
#include "core/style/ShellPresence.h"

CSettings* g_settings = nullptr;
CSettings* g_defaultSettings = nullptr;

namespace {

// Starts below 0, the least volume the profile pass writes, so an unset volume is not saved.
std::atomic<int32_t> g_speakerVolume{-16384};

struct ZoneRow {
  int32_t style;
  int32_t speedStyle;
  int32_t r1;
  double a1Degrees;
};
constexpr ZoneRow kZones[kZoneCount] = {
    {2, 3, 3000, 45}, {1, 3, 3000, 45}, {3, 3, 3000, 45}, {1, 0, 400, 180}, {1, 2, 400, 180},
};

struct FontRow {
  int32_t index;
  double factor;
  bool bold;
};
constexpr FontRow kFonts[] = {
    {kFontStatSmall, 1.0, false}, {kFontStatLarge, 1.5, false}, {kFontListItem, 1.0, false}, {kFontToolZoom, 1.0, true}};

void SetColour(CPenBrush& pen, plat::COLORREF colour, uint8_t width = 1) {
  pen.SetPenColor(colour);
  pen.SetBrushColor(colour);
  pen.SetPenWidth(width);
}

// Callback for the state archive. It takes the shared lock, so a thread holding WriteLock must not
// call it: the lock is not recursive.
uint32_t RecoveryInterval() {
  if (!g_settings) return 0;
  auto lock = g_settings->ReadLock();
  return static_cast<uint32_t>(g_settings->system.recoveryInterval);
}

}  // namespace

void SetSpeakerVolumeSetting(int32_t percent) { g_speakerVolume.store(percent); }
int32_t GetSpeakerVolumeSetting() { return g_speakerVolume.load(); }

CSettings::CSettings(bool mainInstance) : m_main(mainInstance) {
  SetHeaderDefaults();
  SetScreenDefaults();
  polar.SetDefaults();
  for (int i = 0; i < kPageCount; ++i) SetPageDefaults(m_pages[i], i, defaultFont);
  SetPenDefaults();
  SetFontDefaults();
  SetZoneDefaults();
  // Both values are program-wide; the defaults copy must leave them alone.
  if (m_main) {
    SetSpeakerVolumeSetting(60);
    SetDistCalcMethod(0);
  }
}

CSettings::~CSettings() {
  for (CMapPage& page : m_pages) page.ReleaseItems();
}

void CSettings::SetHeaderDefaults() {
  plat::LOGFONTW font{};
  DeriveFont(defaultFont, nullptr, 1.0, false);
  defaultFont.GetLogFont(&font);
  font.lfWeight = 400;
  if (!IsShellLoaded()) {
    // Without a shell the height is 14 times the smaller screen scale: scales 1.5 and 2 give 21.
    font.lfHeight = static_cast<int32_t>(std::round(14.0 * std::fmin(GetScreenScaleX(), GetScreenScaleY())));
  }
  defaultFont.SetLogFont(&font);
  defaultFont.SetColor(0);
  // One colour per GeneralStyle value, in that order.
  const plat::COLORREF colours[kGeneralStyleCount] = {Rgb(255, 0, 0), 0,           Rgb(0, 0, 255), Rgb(255, 0, 0),
                                                      Rgb(0, 255, 0), Rgb(255, 192, 0), Rgb(0, 0, 255)};
  for (int i = 0; i < kGeneralStyleCount; ++i) SetColour(styles[i], colours[i], i == kStyleOutline ? 2 : 1);
}

void CSettings::SetScreenDefaults() {
  system.dblClickX = ScaleX(4);
  system.dblClickY = ScaleY(4);
  system.dragLimit = ScaleY(12);
  system.snapPix = ScaleY(12);
}

void CSettings::SetPenDefaults() {
  SetColour(warnings.airspaceWarnFill, Rgb(255, 72, 0), 4);
  warnings.airspaceWarnFill.SetFillStyle(1);
  SetColour(radar.radarAboveFill, 0);
  SetColour(radar.radarBelowFill, 0);
  SetColour(radar.radarInsideFill, Rgb(255, 0, 0));
}

void CSettings::SetFontDefaults() {
  for (const FontRow& row : kFonts) DeriveFont(fonts[row.index], &defaultFont, row.factor, row.bold);
}

void CSettings::SetZoneDefaults() {
  for (int i = 0; i < kZoneCount; ++i) {
    zones[i].style = kZones[i].style;
    zones[i].speedStyle = kZones[i].speedStyle;
    zones[i].r1 = kZones[i].r1;
    // The table holds degrees, the zone radians: 45 becomes about 0.785.
    zones[i].a1 = kZones[i].a1Degrees * geo::kDegToRad;
  }
}

void CreateGlobalSettings() {
  // An existing instance is kept, so a second call only repeats the registrations below.
  if (!g_settings) g_settings = new CSettings(true);
  if (!g_defaultSettings) g_defaultSettings = new CSettings(false);
  CStateArchive::SetIntervalSource(&RecoveryInterval);
  CGliderPolar::SetCrewPolar(&g_settings->polar);
}

void DeleteGlobalSettings() {
  // Both registrations lead to g_settings, which is deleted below, so they have to go first.
  CStateArchive::SetIntervalSource(nullptr);
  CGliderPolar::SetCrewPolar(nullptr);
  delete g_defaultSettings;
  g_defaultSettings = nullptr;
  delete g_settings;
  g_settings = nullptr;
}

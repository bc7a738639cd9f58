#include "programs/mventora/HostObjects.h"

#include <cwctype>

#include "app/ui/shell/UiHost.h"
#include "config/settings/Settings.h"
#include "core/io/FileSystem.h"
#include "core/settings/SettingsAppHost.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/FixServices.h"
#include "input/fix/GpsFix.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/FlightLines.h"
#include "render/terrain/Terrain.h"
#include "render/terrain/TerrainColours.h"

namespace {

class CProgramUiHost : public CUiHost {
 public:
  void QueueNotice(const UiNotice& n) override {
    CNotifyQueue* queue = GetNotifyQueue();
    if (!queue) return;
    auto* message = new CNotifyMsg(n.kind, n.priority, n.durationMs, n.title, n.body, n.titleSizePercent,
                                   n.bodySizePercent);
    if (!message) return;
    if (n.sound) message->AddSound(static_cast<uint16_t>(n.sound));
    queue->Post(message);
  }
  bool IsCalibrationMode() override { return StartFlags().calibrationMode; }
  bool IsNewerDevice() override { return StartFlags().newerDevice; }
};

// Trace, wind, statistics and the logger answer here once they are built.
class CProgramFixHooks : public CFixProcessingHooks {
 public:
  SFixProcessingSettings GetSettings() override {
    SFixProcessingSettings s;
    if (!g_settings) return s;
    auto lock = g_settings->ReadLock();
    s.altitudeReserve = g_settings->flightProps.altRes;
    s.enlThreshold = g_settings->system.enlThreshold;
    s.autoEnl = g_settings->logger.autoEnl;
    return s;
  }
  double GetTerrainElevation(double latitude, double longitude) override {
    return GetTerrain().GetElevation(longitude, latitude);
  }
  void OnTakeOff(const CGpsFix& fix) override { Say(L"take-off at " + FixTimeText(fix)); }
  void OnLanding(const CGpsFix& fix) override { Say(L"landing at " + FixTimeText(fix)); }
};

class CProgramFixServices : public CFixServices {
 public:
  bool GetStallSpeed(double& speed) override {
    if (!g_settings) return false;
    speed = g_settings->polar.stall;
    return speed > 0;
  }
};

class CProgramAppHost : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"mVentora"; }
};

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

}  // namespace

SStartFlags& StartFlags() {
  static SStartFlags flags;
  return flags;
}

void ReadStartFlags(const std::wstring& profilePath) {
  SStartFlags& flags = StartFlags();
  flags.calibrationMode = Upper(profilePath).find(L"CALIBRATE.XML") != std::wstring::npos;
  flags.newerDevice = false;
  for (const wchar_t* marker : {L"\\ResidentFlash2\\Skarvel\\Trovan3.txt", L"\\ResidentFlash2\\Skarvel\\Trovan4.txt",
                                L"\\ResidentFlash2\\Skarvel\\Trovan5.txt"})
    flags.newerDevice = flags.newerDevice || FileExists(marker);
}

CUiHost& ProgramUiHost() {
  static CProgramUiHost host;
  return host;
}

CFixProcessingHooks& ProgramFixHooks() {
  static CProgramFixHooks hooks;
  return hooks;
}

CFixServices& ProgramFixServices() {
  static CProgramFixServices services;
  return services;
}

ISettingsAppHost& ProgramAppHost() {
  static CProgramAppHost host;
  return host;
}

void ProgramProfileNotice(const std::wstring& text) { Say(text); }

void ProgramStfListener(double speed) {
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->SetStfReference(speed);
}

void ProgramPaletteSelector(CMapPage& page) {
  CTerrainColours colours;
  colours.SetScheme(page.currentScheme);
  page.paletteTable = GetTerrainPaletteOf(page.currentScheme).entries;
  page.paletteEntryCount = colours.GetEntryCount();
  page.elevationStep = colours.GetStep();
}

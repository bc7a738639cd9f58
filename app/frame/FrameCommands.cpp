// The frame's global commands: exit, pages and zoom, display switches, value
// steps with their notices, and the commands that go round through the map view.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <utility>

#include "app/frame/FrameApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "app/frame/PendingCommands.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"

using namespace plat;

namespace {

constexpr int32_t kNoticeMacCready = 1;
constexpr int32_t kMacCreadyFromAirspeed = 30356;
constexpr double kUnsetValue = -16384.0;
constexpr int32_t kNoticeVolume = 2;
constexpr int32_t kVolumeUnset = -16384;
constexpr int32_t kNoticeStf = 52;
constexpr int32_t kNoticeNoAction = 53;
constexpr uint32_t kNoticeMs = 5000;
constexpr int32_t kNoticeTitleSize = 140;
constexpr int32_t kSettingsPageChooser = -100;
constexpr int32_t kSideViewToggle = 30347;
constexpr int32_t kFrameCommandsSideViewId = 5;

struct Forward {
  int32_t command;
  int32_t target;
};

// Commands the map view sees again as another command (through 0x468 and 0x469).
constexpr Forward kForwards[] = {
    {30300, 30103}, {30307, 30106}, {30308, 30104}, {30309, 30101}, {30310, 30102}, {30311, 30111}, {30315, 30113},
    {30316, 30100}, {30317, 57664}, {30323, 30114}, {30332, 30118}, {30337, 30123}, {30340, 30124}, {30341, 30125},
    {30343, 30127}, {30349, 30348}, {30354, 31006}, {30129, 30099}, {30998, 30130},
};

// The map view's own commands (the screen lock, the task's next and previous
// point, the next and previous nearest waypoint, the pilot's finish, the
// add-waypoint mode, the previous target, the next task start): the view
// takes them first; a pane without a map lets them pass.
constexpr int32_t kMapViewCommands[] = {30117, 30120, 30128, 30293, 30294, 30305, 30306, 30333, 30344, 1326};

constexpr std::pair<int32_t, int32_t> kExitKinds[] = {{57665, 1}, {32100, 2}, {32101, 3},
                                                      {32103, 4}, {32109, 5}, {32118, 6}};

void ShowNotice(CFrameApp& app, int32_t kind, const std::wstring& title) {
  UiNotice notice;
  notice.kind = kind;
  notice.durationMs = kNoticeMs;
  notice.title = title;
  notice.titleSizePercent = kNoticeTitleSize;
  app.QueueNotice(notice);
}

// MacCready for the airspeed the view holds: the polar's sink there (0 when
// it does not sink); 0 without an airspeed; false (nothing changes) when the
// sink cannot be had.
bool MacCreadyFromAirspeed(const CMapPane& pane, double& mc) {
  double airspeed = 0, altitude = kUnsetValue;
  mc = 0;
  if (!pane.CurrentAirspeed(airspeed, altitude)) return true;
  const double indicated = TasToIas(airspeed, altitude);
  if (indicated == kUnsetValue) return false;
  const double sink = g_settings->polar.GetSink(indicated);
  if (sink == kUnsetValue || !std::isfinite(sink)) return false;
  mc = sink > 0 ? sink : 0;
  return true;
}

std::wstring MacCreadyText(bool withUnit) {
  std::wstring text;
  if (g_activeUnits) g_activeUnits->FormatVertSpeed(text, L"%.1f", g_settings->polar.mc, withUnit);
  return text;
}

}  // namespace

bool CMainFrame::RunFrameCommand(int32_t id) {
  struct Entry {
    int32_t first;
    int32_t last;
    void (CMainFrame::*run)(int32_t);
  };
  static constexpr Entry kCommands[] = {
      {57665, 57665, &CMainFrame::OnExitCommand},    {32100, 32101, &CMainFrame::OnExitCommand},
      {32103, 32103, &CMainFrame::OnExitCommand},    {32109, 32109, &CMainFrame::OnExitCommand},
      {32118, 32118, &CMainFrame::OnExitCommand},    {30301, 30302, &CMainFrame::OnZoomCommand},
      {30303, 30304, &CMainFrame::OnPageCommand},    {30325, 30329, &CMainFrame::OnPageCommand},
      {30352, 30353, &CMainFrame::OnPageCommand},    {30312, 30314, &CMainFrame::OnDisplayToggle},
      {30324, 30324, &CMainFrame::OnDisplayToggle},  {30331, 30331, &CMainFrame::OnDisplayToggle},
      {30335, 30336, &CMainFrame::OnDisplayToggle},  {30347, 30347, &CMainFrame::OnDisplayToggle},  {30319, 30320, &CMainFrame::OnMacCreadyStep},
      {30321, 30322, &CMainFrame::OnVolumeStep},     {30356, 30356, &CMainFrame::OnMacCreadyStep},
      {30357, 30359, &CMainFrame::OnNoticeCommand},  {30346, 30346, &CMainFrame::OnNoticeCommand},
      {30330, 30330, &CMainFrame::OnForwardCommand}, {30334, 30334, &CMainFrame::OnForwardCommand},
      {30131, 30131, &CMainFrame::OnForwardCommand},
  };
  for (const Entry& e : kCommands) {
    if (id >= e.first && id <= e.last) {
      (this->*e.run)(id);
      return true;
    }
  }
  for (const Forward& f : kForwards) {
    if (f.command == id) {
      OnForwardCommand(id);
      return true;
    }
  }
  for (int32_t own : kMapViewCommands)
    if (own == id) return true;
  // Only a command posted with its parameter has one; a plain command never takes the last one's.
  if (m_app.RunDialogCommand(id, m_commandFromFrameMessage ? m_commandParameter : 0)) return true;
  // A command whose dialog comes later says so instead of doing nothing.
  if (const PendingCommand* pending = FindPendingCommand(id)) {
    ShowNotice(m_app, kNoticeNoAction, TranslatedText(0, L"Not yet available: ") + pending->willOpen);
    return true;
  }
  return false;
}

void CMainFrame::OnExitCommand(int32_t id) {
  for (const auto& [command, kind] : kExitKinds) {
    if (command == id) m_app.ConfirmExit(kind);
  }
}

void CMainFrame::OnZoomCommand(int32_t id) {
  if (g_settings && g_settings->StepZoom(id == 30301 ? -1 : 1)) Relayout();
}

void CMainFrame::OnPageCommand(int32_t id) {
  if (!g_settings) return;
  switch (id) {
    case 30303: g_settings->StepPage(1); break;
    case 30304: g_settings->StepPage(-1); break;
    case 30325:
    case 30352: g_settings->SetPageIndex(CSettings::kMapPage1); break;
    case 30326:
    case 30353: g_settings->SetPageIndex(CSettings::kMapPage2); break;
    case 30327: g_settings->SetPageIndex(CSettings::kStatisticsPage); break;
    case 30328: g_settings->SetPageIndex(CSettings::kInfoPage); break;
    case 30329: g_settings->NextMapPage(); break;
    default: return;
  }
  Relayout();
}

void CMainFrame::OnDisplayToggle(int32_t id) {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page)) return;
  uint32_t bits = 512;
  if (id == kSideViewToggle) {
    // The page's side view item on or off: a layout, no data to reload.
    CMapSym* side = page->FindSym(kFrameCommandsSideViewId);
    if (!side) return;
    {
      auto lock = g_settings->WriteLock();
      side->SetVisible(!side->IsVisible(page));
    }
    Relayout();
    return;
  }
  {
    auto lock = g_settings->WriteLock();
    switch (id) {
      case 30312: page->showMap = !page->showMap; break;
      case 30331: page->terrainResolution = -page->terrainResolution; break;
      case 30313: page->showAirspace = !page->showAirspace, bits = 32; break;
      case 30314: page->showWp = !page->showWp, bits = 0x8000; break;
      case 30324: page->showTask = !page->showTask, bits = 0x80000; break;
      case 30335: page->showFai = !page->showFai; break;
      case 30336:
        if (!page->showFai) return;
        ++g_settings->taskOptions.faiAreaIndex1;
        ++g_settings->taskOptions.faiAreaIndex2;
        break;
      default: return;
    }
  }
  m_app.ApplyChanges(bits);
  Relayout();
}

void CMainFrame::OnMacCreadyStep(int32_t id) {
  if (!g_settings || !g_activeUnits) return;
  if (id == kMacCreadyFromAirspeed) {
    double mc = 0;
    if (!MacCreadyFromAirspeed(*m_pane, mc)) return;
    StoreMacCready(mc);
  } else if (m_app.ShownNoticeKind() == kNoticeMacCready) {
    // The step starts from the value as shown, so repeated presses land on the shown grid.
    const CUnitQuantity& unit = g_activeUnits->Quantity(EQuantity::VertSpeed);
    const double factor = unit.factor > 0 ? unit.factor : 1.0;
    double shown = g_activeUnits->ParseSpeed(MacCreadyText(false), factor);
    const double step = g_settings->flightProps.mcStep >= 1e-8 ? g_settings->flightProps.mcStep : unit.smallIncrement;
    shown += (id == 30319 ? step : -step) / factor;
    StoreMacCready(shown < 0 ? 0 : shown);
  }
  ShowNotice(m_app, kNoticeMacCready, L"Mc: " + MacCreadyText(true));
}

void CMainFrame::StoreMacCready(double mc) {
  {
    auto lock = g_settings->WriteLock();
    g_settings->polar.mc = mc;
  }
  g_settings->polar.Recalc(true);
  m_app.InFlightValuesChanged();
}

void CMainFrame::OnVolumeStep(int32_t id) {
  if (!g_settings) return;
  int32_t volume = GetSpeakerVolumeSetting();
  // As with MacCready, the first press only shows the value.
  if (m_app.ShownNoticeKind() == kNoticeVolume && volume != kVolumeUnset) {
    const int32_t step = g_settings->Read(&CSettings::system).audioVolumeStep;
    volume = std::clamp(volume + (id == 30321 ? step : -step), 0, 100);
    SetSpeakerVolumeSetting(volume);
    m_app.InFlightValuesChanged();
  }
  if (volume == kVolumeUnset) {
    ShowNotice(m_app, kNoticeVolume, TranslatedText(45206, id == 30321 ? L"N/A" : L"Not available"));
    return;
  }
  wchar_t text[16];
  std::swprintf(text, 16, L"%d%%", volume);
  ShowNotice(m_app, kNoticeVolume, std::wstring(L"Vol: ") + text);
}

void CMainFrame::OnNoticeCommand(int32_t id) {
  if (id == 30346) {
    m_app.MarkPilotEvent();
    return;
  }
  if (id == 30357 && g_settings) {
    bool on = false;
    {
      auto lock = g_settings->WriteLock();
      on = g_settings->hardware.audioStf = !g_settings->hardware.audioStf;
    }
    ShowNotice(m_app, kNoticeStf, std::wstring(L"STF audio: ") + (on ? L"ON" : L"OFF"));
    return;
  }
  if (id == 30358 || id == 30359) ShowNotice(m_app, kNoticeNoAction, L"No action");
}

void CMainFrame::OnForwardCommand(int32_t id) {
  if (id == 30330) {
    PostMessage(WM_COMMAND, 30117, 0);
    return;
  }
  if (id == 30334) {
    PostMessage(WM_MV_FRAME_COMMAND, 30120, 0);
    return;
  }
  for (const Forward& f : kForwards) {
    if (f.command == id && m_pane->m_hWnd) {
      m_pane->PostMessage(WM_MV_MAP_COMMAND, static_cast<WPARAM>(f.target),
                          id == 30316 ? kSettingsPageChooser : 0);
    }
  }
}

#include "programs/mventora/changes/ProgramChanges.h"

#include <cmath>
#include <cwchar>

#include <chrono>
#include <thread>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "config/zoom/ZoomScales.h"
#include "core/geo/Geodesy.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/sound/VarioTone.h"
#include "programs/mventora/ApplySettings.h"
#include "input/InputSettings.h"
#include "input/reader/ReaderCommand.h"
#include "input/reader/ReaderThread.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "programs/mventora/Console.h"
#include "mapscreen/view/MapView.h"
#include "programs/mventora/DataLoading.h"
#include "programs/mventora/MapScreen.h"
#include "render/mapthread/MapThread.h"
#include "programs/mventora/application/VtxApp.h"
#include "programs/mventora/changes/ChangeBits.h"
#include "programs/mventora/changes/WaypointFileList.h"
#include "programs/mventora/recovery/FlightRecovery.h"
#include "programs/mventora/startup/DataLoadNotices.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/save/WpSave.h"

namespace {
// A step of the Reader or the map thread ends well within this.
constexpr uint32_t kWorkerHoldLimitMs = 3000;
constexpr int kFirstFixWaitMs = 8000;
constexpr plat::WPARAM kNoGpsDataCommand = 30199;
CReaderThread* Reader() { return dynamic_cast<CReaderThread*>(GetApp().GetWorker(CVtxApp::Worker::kReader)); }
}  // namespace

bool CProgramChanges::WaypointsOrTasksModified() { return GetWpContainer()->IsModified(); }

bool CProgramChanges::AskSaveWaypointsAndTasks() {
  plat::HWND main = plat::GetMainWindow();
  if (!main || plat::GetWindowThreadId(main) != plat::GetCurrentThreadId()) return true;
  return plat::MessageBox(main, L"Save waypoints and tasks?", plat::GetApplicationTitle(),
                          plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

void CProgramChanges::SaveWaypointsAndTasks() {
  std::wstring path;
  if (!SaveWaypoints(*GetWpContainer(), path)) {
    SayError(L"the changed waypoints could not be saved");
    return;
  }
  auto lock = g_settings->WriteLock();
  g_settings->system.fileWaypoints = UpdateWaypointFileList(g_settings->system.fileWaypoints, path);
}

bool CProgramChanges::ShowProgress(int mode) {
  Say(mode == change::kProgressReload ? L"reloading the data files" : L"recreating the GPS reader");
  const bool made = !m_progress;
  m_progress = true;
  plat::HWND main = plat::GetMainWindow();
  CMapView* view = GetMapView();
  if (main && plat::GetWindowThreadId(main) == plat::GetCurrentThreadId() && view)
    m_splash.Show(view->GetSafeHwnd(), mode, 0);
  return made;
}

void CProgramChanges::CloseProgress() {
  m_progress = false;
  m_splash.Close();
}

// A step that reads the data (terrain, airspace, waypoints) must not run while
// they are unloaded and loaded again.
void CProgramChanges::StopWorkerThreads() { GetApp().HoldWorkerThreads(kWorkerHoldLimitMs); }
void CProgramChanges::UnloadAllData() { ::UnloadAllData(); }
void CProgramChanges::LoadAllData() {
  ::LoadAllData([this](int32_t textId, const wchar_t* english) { m_splash.Status(textId, english); });
  PostDataLoadFailures();
}
void CProgramChanges::StartWorkerThreads() {
  GetApp().ReleaseWorkerThreads();
  GetApp().ResumeWorkerThreads();
}
bool CProgramChanges::HasReader() { return Reader() != nullptr; }

namespace {
// Where the simulator begins, in degrees: the profile keeps the last known
// position there at exit, so the console is where a run can see the start.
std::wstring SimulatorStart(int32_t mode) {
  if (mode != 2 || !g_settings) return L"";
  const CInputSettings input = g_settings->Read(&CSettings::input);
  wchar_t text[64];
  std::swprintf(text, 64, L" from %.5f %.5f", input.simLat * 180 / M_PI, input.simLon * 180 / M_PI);
  return text;
}
}  // namespace

void CProgramChanges::RecreateInputSources() {
  CReaderThread* reader = Reader();
  if (!reader) return;
  // The source the settings name now (the Input page may have chosen another).
  const int32_t mode = g_settings ? g_settings->Read(&CSettings::system).reader : reader->GetSourceMode();
  m_splash.Status(45149, L"Creating GPS reader...");
  const bool made = reader->CreateSources(mode, true);
  static const wchar_t* const kNames[] = {L"the port", L"the port", L"the simulator", L"the IGC replay", L"the NMEA log replay"};
  const std::wstring name = mode >= 0 && mode <= 4 ? kNames[mode] : L"source " + std::to_wstring(mode);
  Say(L"GPS reader: " + name + (made ? SimulatorStart(mode) : L" cannot be made"));
  // The map's notices and symbols follow the source ("File replay", not "Simulation mode").
  if (CMapView* view = GetMapView()) view->SetInputMode(mode);
}

void CProgramChanges::WaitForReaderProgress() {
  CReaderThread* reader = Reader();
  if (!reader || reader->GetProgress() < 1) return;
  // The source reports its connection from 1 to 75; a slow one is left to go on.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(7000);
  while (reader->GetProgress() < 75 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// A receiver on a port has a few seconds to give a usable fix; without one
// the map view asks whether the pilot wants another input.
void CProgramChanges::WaitForFirstFix() {
  CReaderThread* reader = Reader();
  CMapView* view = GetMapView();
  // 0 is the serial source as well (a profile that stored the replay of a log).
  const int32_t mode = reader ? reader->GetSourceMode() : -1;
  m_splash.Status(45150, L"Connecting to GPS reader...");
  if ((mode != 0 && mode != reader::kPort) || !view || !view->GetSafeHwnd()) return;
  const plat::HWND window = view->GetSafeHwnd();
  // An update still queued from the source before this one says nothing of the new one.
  view->DropQueuedUpdates();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstFixWaitMs);
  while (std::chrono::steady_clock::now() < end) {
    GetApp().ResumeWorkerThreads();
    plat::MSG msg;
    // Each fix posts its quality in the second byte of the view's update.
    if (plat::PeekMessage(&msg, window, CMapView::kMsgUpdate, CMapView::kMsgUpdate, plat::PM_NOREMOVE) &&
        ((msg.wParam >> 8) & 0xFF) > 1)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Say(L"no fix from the GPS reader");
  plat::PostMessage(window, plat::WM_COMMAND, kNoGpsDataCommand, 0);
}

void CProgramChanges::RecalcPolar() {
  auto lock = g_settings->WriteLock();
  g_settings->polar.Recalc(false);
  const CGliderPolar& polar = g_settings->polar;
  wchar_t line[160];
  std::swprintf(line, 160, L"polar: %ls, pilot %.0f kg, best glide at %.0f km/h", polar.name.c_str(), polar.pilotWeight,
                polar.SpeedForBestGlideInWind(0, 0) * 3.6);
  lock.unlock();
  Say(line);
}

void CProgramChanges::RefeedLastFix() {
  if (CReaderThread* reader = Reader()) reader->RequestRefresh();
}

// What the Map thread draws the current page's terrain with now.
void CProgramChanges::SayMapPaint() {
  CMapPage* page = nullptr;
  auto lock = g_settings->ReadLock();
  if (!g_settings->GetCurrentPage(page) || !page) return;
  const std::wstring line = L"map paint: scheme " + std::to_wstring(page->currentScheme) + L", terrain detail " +
                            std::to_wstring(page->terrainResolution) + L", shading " +
                            (page->shadowDir >= 0 ? L"on" : L"off");
  lock.unlock();
  Say(line);
}

void CProgramChanges::MapViewApply(uint32_t) {
  if (CMapView* view = GetMapView()) view->Refresh(1);
}

void CProgramChanges::MapThreadInvalidate(uint32_t bits) {
  UpdateMapThreadSettings();
  if (bits & change::kMapDisplay) SayMapPaint();
  if (CMapThread* thread = ProgramMapThread()) thread->Invalidate(bits);
}

void CProgramChanges::PostFrameCommand(int command) {
  // After the sheet has closed: the frame asks (the exit for the firmware update, the device check).
  if (plat::HWND main = plat::GetMainWindow()) {
    plat::PostMessage(main, plat::WM_COMMAND, static_cast<plat::WPARAM>(command), 0);
    Say(L"the frame's command " + std::to_wstring(command) + L" follows");
    return;
  }
  Say(L"the frame's command " + std::to_wstring(command) + L" waits for the main frame");
}

void CProgramChanges::TakeDistanceMethod() {
  int32_t method = 0;
  {
    auto lock = g_settings->ReadLock();
    method = g_settings->system.distCalcMethod;
  }
  SetDistCalcMethod(method);
}

bool CProgramChanges::SaveSettingsMarker() { return ::SaveSettingsMarker(false); }

void CProgramChanges::UnitsChanged() {
  // The scale lists' texts were made in the old distance unit.
  FreeAllZoomScaleTexts();
  ApplyUnitSettings();
}

void CProgramChanges::VarioChanged() {
  SVarioToneSettings tone;
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue || !queue->GetVarioSettings(tone)) return;
  wchar_t line[160];
  std::swprintf(line, 160, L"vario tone %.0f..%.0f..%.0f Hz, silent from %.2f to %.2f m/s%ls%ls", tone.freqMin,
                tone.freqZero, tone.freqMax, tone.silenceLower, tone.silenceUpper,
                tone.useSilence ? L"" : L" (off)", tone.mute ? L", muted" : L"");
  Say(line);
}

void CProgramChanges::ReplayPaceChanged() {
  CReaderThread* reader = Reader();
  if (!reader || !g_settings || reader->GetSourceMode() != reader::kIgcReplay) return;
  const CInputSettings input = g_settings->Read(&CSettings::input);
  // What the pilot changed (the undo copy holds the settings as the sheet
  // opened): a replay the command line started keeps the rest of its own pace.
  const CInputSettings before = g_defaultSettings ? g_defaultSettings->input : input;
  SInputSettings settings = GetInputSettings();
  if (input.replayDataRate != before.replayDataRate) {
    settings.replayRate = input.replayDataRate;
    SendReaderCommand((L"Rate=" + std::to_wstring(input.replayDataRate)).c_str());
  }
  if (input.repeat != before.repeat) {
    settings.replayRepeat = input.repeat;
    SendReaderCommand(input.repeat ? L"Repeat=1" : L"Repeat=0");
  }
  // A later rebuild of the reader starts the replay at this pace too.
  SetInputSettings(settings);
  wchar_t line[80];
  std::swprintf(line, 80, L"replay: %g times real time%ls", settings.replayRate, settings.replayRepeat ? L", repeated" : L"");
  Say(line);
}

bool ApplyProgramChanges(uint32_t bits) {
  static CProgramChanges consumers;
  return ApplyChanges(bits, consumers);
}

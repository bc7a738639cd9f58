/*
 * Answers what the libraries below ask of the program: notices and the soft keyboard for dialogs,
 * terrain, landable places and optimiser results for the flight computer, the flown route for the
 * map. The host classes have no fields; a call looks up the queue, the optimiser, the waypoints or
 * the settings when it needs them, and a missing queue, container or device manager makes it do
 * less or nothing. What is kept between calls is the start-up flags, the take-off count and the
 * landing pass, so ReadStartFlags and SetLandingWarningPass decide what later calls answer.
 */
#include "programs/mventora/HostObjects.h"

#include "mapscreen/view/MapView.h"
#include "programs/mventora/DataLoading.h"

#include <algorithm>
#include <atomic>
#include <cwctype>

#include "airspace/database/AirspaceContainer.h"
#include "app/ui/shell/UiHost.h"
#include "config/settings/Settings.h"
#include "config/shared/FaiTriangle.h"
#include "core/io/FileSystem.h"
#include "core/settings/SettingsAppHost.h"
#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "flight/computer/FlightComputer.h"
#include "flight/computer/FlightServices.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "flight/FlightSettings.h"
#include "mapscreen/view/OptimizedFlightLayer.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/device/DeviceSettings.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/LandableNear.h"
#include "programs/mventora/Console.h"
#include "terrain/Terrain.h"
#include "render/terrain/TerrainColours.h"

// Counted on the thread that sees the flight's events, read by the script's steps.
std::atomic<int> g_takeOffsSeen{0};

// Goes up by one for each take-off event in PostFlightEvent and is never reset here, so a step
// that waits for a new take-off has to compare with an earlier count.
int TakeOffsSeen() { return g_takeOffsSeen.load(); }

namespace {

// The flight computer's events, as the map view's notices number them.
constexpr int32_t kPlaceEvent = 5, kLandingEvent = 6, kTakeOffEvent = 7;
// Set and cleared by the receiver run while the Reader is stopped; read by the Reader.
std::function<void()>& LandingWarningPass() {
  // Empty until SetLandingWarningPass is called; OnLanded tests for that. No lock guards it, which
  // is why it may change only while the Reader is stopped.
  static std::function<void()> enable;
  return enable;
}

class CProgramUiHost : public CUiHost {
 public:
  void QueueNotice(const UiNotice& n) override {
    CNotifyQueue* queue = GetNotifyQueue();
    // Without a queue the notice is dropped, not kept for later.
    if (!queue) return;
    auto* message = new CNotifyMsg(n.kind, n.priority, n.durationMs, n.title, n.body, n.titleSizePercent,
                                   n.bodySizePercent);
    if (!message) return;
    // A sound of 0 stands for a silent notice: the message is then posted without one.
    if (n.sound) message->AddSound(static_cast<uint16_t>(n.sound));
    queue->Post(message);
  }
  // Both flags read false until ReadStartFlags has run, since they are looked up at each call and
  // not copied.
  bool IsCalibrationMode() override { return StartFlags().calibrationMode; }
  bool IsNewerDevice() override { return StartFlags().newerDevice; }
  // The "Keyb" soft key of every dialog.
  void OpenKeyboard(plat::HWND parent, plat::HWND target, bool fullScreen) override {
    // The dialog can live on the stack because DoModal returns only after it has closed.
    CKeyboardDlg keyboard(CWnd::FromHandle(parent), target, fullScreen);
    keyboard.DoModal();
  }
  std::wstring ProductName() override { return GetProductName(); }
};

// What the flight computer asks beyond itself: the terrain and the distance
// optimiser (the logger's state reaches fix processing through its own source);
// its flight events are said until the map view shows them.
class CProgramFlightServices : public CFlightServices {
 public:
  double GetTerrainElevation(double longitude, double latitude) override {
    return LoadedTerrainElevation(longitude, latitude);
  }
  // The airfield under the calibration, from a snapshot of the waypoints (rare: once on the ground).
  bool FindLandableNear(double latitude, double longitude, double radius, std::wstring& name,
                        double& elevation) override {
    // Works on an enumeration object of its own, which is given back with Release and not with
    // delete. Returning between the two would leak it.
    CWpContainerBase* waypoints = GetWpContainer();
    if (!waypoints) return false;
    auto* snapshot = new CWpEnumMid(waypoints);
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function of the same name.
    const bool found = ::FindLandableNear(*snapshot, latitude, longitude, radius, name, elevation);
    snapshot->Release();
    return found;
  }
  // The new altitude offset goes into the settings and to the instruments.
  void OnAltitudeCalibrated() override {
    // The settings already hold the new offset when this runs; it writes them out together with
    // the QNH correction. The saving does not depend on the instruments: without a device manager
    // only the notification is left out.
    const SInputSettings input = GetInputSettings();
    WriteAltitudeSettings(input.altitudeOffset, input.qnhCorrection);
    if (CDeviceManager* devices = GetDeviceManager()) devices->NotifyDevice(notify_code::kInFlightValues, 0);
  }
  // Take-off and landing are also said on the console, but every event goes on to the map view. A
  // place event has the kFlightPlaceMoved bit set in its point; other events pass the point
  // unchanged.
  void PostFlightEvent(int32_t event, int32_t point) override {
    if (event == kTakeOffEvent) {
      Say(L"take-off");
      g_takeOffsSeen.fetch_add(1);
    }
    if (event == kLandingEvent) Say(L"landing");
    CMapView::PostTaskNotice(event, event == kPlaceEvent ? point | CMapView::kFlightPlaceMoved : point);
  }
  bool GetOptimizedRoute(int32_t turnPoints, double& metres, double& firstTime, double& lastTime) override {
    CFlightOptimizer& optimizer = GetFlightOptimizer();
    // turnPoints picks the layer of the results, so it is checked before it is used as an index. A
    // refused number leaves the three outputs untouched.
    if (turnPoints < 0 || turnPoints >= opt::kLayers) return false;
    metres = optimizer.GetDistance(turnPoints);
    const SOptimizerResults r = optimizer.GetResults();
    firstTime = r.routes[turnPoints][0].time;
    // A route with n turn points has n + 2 points, start and finish included. With 3 turn points
    // they are 0 to 4, and the last time is read from index 3 + 1 = 4.
    lastTime = r.routes[turnPoints][turnPoints + 1].time;
    // With no distance yet the outputs have been written all the same; the caller must go by the
    // result.
    return metres > 0;
  }
  double GetClosedDistance() override { return GetFlightOptimizer().GetResults().closedDistance; }
  bool GetBestTriangle(double& perimeter, bool& fai) override {
    const SOptimizerResults r = GetFlightOptimizer().GetResults();
    // Written as a negated comparison so that a NaN perimeter counts as no triangle too. Neither
    // output is touched then.
    if (!(r.trianglePerimeter > 0)) return false;
    FaiPoint corner[3];
    for (int i = 0; i < 3; ++i) corner[i] = {r.triangle[i].longitude, r.triangle[i].latitude};
    // The optimiser's own perimeter serves only as the test above; the caller's perimeter goes to
    // IsFaiTriangle with the corners, in longitude, latitude order.
    fai = IsFaiTriangle(corner[0], corner[1], corner[2], perimeter);
    return true;
  }
  void RestartOptimizer(double time) override { GetFlightOptimizer().SetPendingRestart(time); }
  void OnNewFlight() override { GetFlightOptimizer().Reset(); }
  // Timed airspace pauses end with the flight; "always" stays.
  void OnLanded() override {
    // The receiver run's pass takes the place of the plain call below while it is set. With none
    // set, the database is told directly, so a landing ends the timed pauses either way.
    if (LandingWarningPass()) LandingWarningPass()();
    else GetAirspaceDatabase().EnableAllWarnings(false);
  }
};

// The optimiser's route with the pilot's turn points and its triangle, for the map.
class CProgramOptimizedFlight : public IOptimizedFlightSource {
 public:
  bool GetOptimizedFlight(SOptimizedFlight& out) override {
    CFlightOptimizer& optimizer = GetFlightOptimizer();
    // The pilot's setting is forced into the layers that exist, so a value out of range draws the
    // nearest valid route instead of reading past the array.
    const int32_t legs = std::clamp(ReadFlightSettings().optLegs, 0, opt::kLayers - 1);
    if (!(optimizer.GetDistance(legs) > 0)) return false;
    const SOptimizerResults r = optimizer.GetResults();
    // Points are appended, so out.route should arrive empty. With legs = 2 the loop adds 4 points:
    // start, two turn points and finish.
    for (int32_t i = 0; i < legs + 2; ++i) out.route.push_back({r.routes[legs][i].longitude, r.routes[legs][i].latitude});
    out.hasTriangle = r.trianglePerimeter > 0;
    // The corners are copied even without a triangle; hasTriangle tells whether they mean
    // anything.
    for (int i = 0; i < 3; ++i) out.triangle[i] = {r.triangle[i].longitude, r.triangle[i].latitude};
    out.trianglePerimeter = r.trianglePerimeter;
    out.triangleShape = r.triangleShape;
    return true;
  }
};

class CProgramAppHost : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"mVentora"; }
};

// Takes its text by value and changes the copy, so the caller's path keeps its case.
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
  // The match ignores case and may lie anywhere in the path: "\Temp\calibrate.xml" sets the flag
  // as well as the upper-case name.
  flags.calibrationMode = Upper(profilePath).find(L"CALIBRATE.XML") != std::wstring::npos;
  flags.newerDevice = NewerDeviceMarkerExists();
}

bool NewerDeviceMarkerExists() {
  for (const wchar_t* marker : {L"\\ResidentFlash2\\Skarvel\\Trovan3.txt", L"\\ResidentFlash2\\Skarvel\\Trovan4.txt",
                                L"\\ResidentFlash2\\Skarvel\\Trovan5.txt"})
    if (FileExists(marker)) return true;
  return false;
}

// Like the four accessors below, builds its object at the first call and keeps it until the
// program ends, so the reference may be stored.
CUiHost& ProgramUiHost() {
  static CProgramUiHost host;
  return host;
}

CFlightComputer& ProgramFlightComputer() {
  static CFlightComputer computer;
  return computer;
}

CFlightServices& ProgramFlightServices() {
  static CProgramFlightServices services;
  return services;
}

IOptimizedFlightSource& ProgramOptimizedFlight() {
  static CProgramOptimizedFlight flight;
  return flight;
}

ISettingsAppHost& ProgramAppHost() {
  static CProgramAppHost host;
  return host;
}

void ProgramProfileNotice(const std::wstring& text) { Say(text); }

// A speed that comes while there is no queue is lost; the queue gets the next one.
void ProgramStfListener(double speed) {
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->SetStfReference(speed);
}

// The table, the entry count and the step must belong to one scheme, so SetScheme comes before the
// count and the step are read. The page's currentScheme must be set by the caller.
void ProgramPaletteSelector(CMapPage& page) {
  CTerrainColours colours;
  colours.SetScheme(page.currentScheme);
  page.paletteTable = GetTerrainPaletteOf(page.currentScheme).entries;
  page.paletteEntryCount = colours.GetEntryCount();
  page.elevationStep = colours.GetStep();
}

// An empty function takes the pass away again, and landings fall back to the airspace database.
void SetLandingWarningPass(std::function<void()> enable) { LandingWarningPass() = std::move(enable); }

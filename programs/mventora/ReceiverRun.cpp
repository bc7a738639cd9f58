#include "programs/mventora/ReceiverRun.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "flight/FlightSettings.h"
#include "flight/assist/ThermalAssistant.h"
#include "flight/assist/ThermalAssistantCheck.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "flight/target/TargetThread.h"
#include "mapscreen/view/TargetHandOn.h"
#include "flight/traffic/RadarContainer.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "airspace/database/AirspaceContainer.h"
#include "airspace/draw/NavBoxAirspaces.h"
#include "airspace/draw/WarnedLayer.h"
#include "airspace/draw/WarningButtons.h"
#include "airspace/dialogs/NotamRefresh.h"
#include "airspace/warning/WarningStep.h"
#include "programs/mventora/HostObjects.h"
#include "mapscreen/view/AirspaceActions.h"
#include "mapscreen/view/MapView.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/feeder/NmeaFeeder.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderCommand.h"
#include "input/reader/ReaderThread.h"
#include "input/reader/ReceiverWatch.h"
#include "flight/notify/NotifyQueue.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/FixLossLines.h"
#include "programs/mventora/FlightLines.h"
#include "programs/mventora/SampleHold.h"
#include "programs/mventora/SampleLineWait.h"
#include "programs/mventora/application/VtxApp.h"
#include "programs/mventora/timer/FrameTimerJobs.h"

namespace {
constexpr uint32_t kBusyStepMs = 100;
constexpr uint32_t kIdleStepMs = 1000;
constexpr uint32_t kSampleLostMs = 60000;

// Prints the first fix of every minute of flight time: what the flight
// computer made of it, so a replay's fixes shown between the recorded ones
// are left out.
class CMinutePrinter : public CFixListener {
 public:
  void OnFix(const CGpsFix& fix) override {
    if (fix.quality < fix::kOk || fix.time < 1 || fix.interpolated) return;
    const long minute = std::lround(std::floor(fix.time * 1440));
    if (minute == m_lastMinute.exchange(minute)) return;
    std::printf("%s\n", plat::WideToUtf8(FixLine(fix)).c_str());
    std::fflush(stdout);
  }
  void OnValue(double) override {}

 private:
  std::atomic<long> m_lastMinute{-1};
};

// The distance optimiser steps while the flight is soaring.
void StepOptimizer() {
  if (GetFltStat().GetStartTime() >= 0) GetFlightOptimizer().Step();
}

// At the end every trace point is in, however far a fast replay left the
// optimiser behind: the distance told never depends on the replay's pace.
void CatchUpOptimizer() {
  TracePoint last;
  if (GetFltStat().GetStartTime() < 0 || !GetFlightTrace().GetLastPoint(last)) return;
  CFlightOptimizer& optimizer = GetFlightOptimizer();
  for (double before = -2; optimizer.GetLastTraceTime() < last.time && optimizer.GetLastTraceTime() > before;) {
    before = optimizer.GetLastTraceTime();
    optimizer.Step();
  }
}

// The checks of later libraries on the "Target" thread.
class COptimizerCheck : public CTargetCheck {
 public:
  void OnTargetFix(const CGpsFix&) override { StepOptimizer(); }
};

// Written on the "Target" thread, read by the script's steps on the UI thread.
std::atomic<int> g_airspacePasses{0};
class CAirspaceCheck : public CTargetCheck {
 public:
  explicit CAirspaceCheck(CAirspaceWarningStep& step) : m_step(step) {}
  void OnTargetFix(const CGpsFix& fix) override {
    m_step.OnFix(fix);
    m_step.Step();
    g_airspacePasses.store(m_step.GetPassCount());
  }
  void OnTargetRefresh(const CGpsFix&) override { m_step.Refresh(); }
  bool OnTargetIdle() override {
    if (!m_step.Continue()) return false;
    g_airspacePasses.store(m_step.GetPassCount());
    return true;
  }

 private:
  CAirspaceWarningStep& m_step;
};

void SayOptimizedDistance() {
  const int turnPoints = std::clamp(ReadFlightSettings().optLegs, 0, 5);
  const double metres = GetFlightOptimizer().GetDistance(turnPoints);
  if (metres > 0) Say(OptimizedDistanceLine(metres, turnPoints));
  // The route and the triangle as C records, as a claim takes them.
  const CFlightOptimizer& optimizer = GetFlightOptimizer();
  for (const std::wstring& text : {optimizer.FormatRouteRecords(L"OPT", turnPoints), optimizer.FormatTriangleRecords(L"TRI")})
    for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
      Say(text.substr(start, end - start));
}

// The feeder's pseudo-terminal becomes the port of the input settings.
// The reader is given once it runs; before each second the sample may hold.
bool StartSample(const SReceiverRun& run, CNmeaFeeder& feeder, const std::atomic<CReaderThread*>& reader) {
  std::vector<std::string> lines = CNmeaFeeder::ReadLog(run.sample);
  if (lines.empty() || !feeder.Open()) {
    SayError(L"the sample flight " + plat::Utf8ToWide(run.sample) + L" cannot be played");
    return false;
  }
  SInputSettings settings = GetInputSettings();
  settings.comParams = plat::Utf8ToWide(feeder.GetDevicePath()) + L":4800,N,8,1";
  // A recording from before 2019: its dates are right as they are.
  settings.checkGpsDateRollover = false;
  settings.portPlaysRecording = true;
  SetInputSettings(settings);
  SFeederOptions options;
  options.speed = run.speed;
  // Lines lost to a loaded machine would tear the flight into gaps that
  // end it and take off again: the speed asked is the fastest the sample goes.
  options.waitForReader = true;
  options.beforeSecond = [hold = run.beforeSampleSecond, &reader, &feeder,
                          lineWait = CSampleLineWait()](uint64_t second) mutable {
    if (!hold && !SampleHeldAt(second)) return;
    // The feed waits for the program itself: no receiver went quiet.
    CReaderThread* held = reader.load();
    if (held) held->HoldNoDataWatch(true);
    WaitWhileSampleHeld(second);
    if (hold) {
      lineWait.Wait(feeder, held);
      hold();
    }
    if (held) held->HoldNoDataWatch(false);
  };
  feeder.Start(std::move(lines), options);
  wchar_t speed[32];
  std::swprintf(speed, 32, L"%g", run.speed);
  Say(L"playing " + plat::Utf8ToWide(run.sample) + L" at " + speed + L" times real time on " +
      plat::Utf8ToWide(feeder.GetDevicePath()));
  return true;
}

// The sample has been played and its last fixes are in: the Reader has worked
// off every byte the line took, however late a busy machine let the "Serial"
// thread or the Reader run; then 3 s without a fix.
bool SamplePlayedOut(const CNmeaFeeder& feeder, const CReaderThread& reader, const CReceiverWatch& watch) {
  if (!feeder.IsFinished() || watch.GetSilentMs() <= 3000) return false;
  const uint64_t sent = feeder.GetStats().bytesSent, workedOff = reader.GetWorkedOffBytes();
  if (workedOff >= sent) return true;
  // Only bytes the Reader dropped (a port reset) stay short for so long.
  if (watch.GetSilentMs() <= kSampleLostMs) return false;
  SayError(L"the sample's last " + std::to_wstring(sent - workedOff) + L" bytes were never worked off");
  return true;
}
}  // namespace

int AirspacePassesDone() { return g_airspacePasses.load(); }

int RunReceiver(const SReceiverRun& run, CNotifyQueue* notifications) {
  g_airspacePasses.store(0);
  CNmeaFeeder feeder;
  std::atomic<CReaderThread*> sampleReader{nullptr};
  if (run.playSample && !StartSample(run, feeder, sampleReader)) return 1;
  const std::wstring port = GetInputSettings().comParams;
  const bool replay = run.mode == reader::kIgcReplay || run.mode == reader::kNmeaReplay;
  if (run.mode == reader::kSimulator) {
    Say(L"the simulator gives the fixes");
  } else if (!run.playSample && !replay) {
    if (port.empty())
      Say(L"no receiver port is set: --port DEVICE or the settings name one; --play-sample plays the sample flight");
    else
      Say(L"reading the port " + port);
  }

  CMinutePrinter printer;
  CFixLossLines lossLines;
  CReceiverWatch watch;
  CAirspaceWarningStep airspaceWarnings(GetAirspaceDatabase());
  CAirspaceCheck airspaceCheck(airspaceWarnings);
  COptimizerCheck optimizerCheck;
  CTargetThread target(&GetRadarContainer());
  target.AddCheck(&airspaceCheck);
  target.AddCheck(&optimizerCheck, CTargetThread::kAfterGear);
  CThermalAssistantCheck thermalCheck(GetThermalAssistant(), target);
  target.AddCheck(&thermalCheck, CTargetThread::kAfterGear);
  if (const plat::HWND view = CMapView::PaneWindow()) target.AddWindow(view);
  SetViewTargetThread(&target);
  CAirspaceButtons airspaceButtons(GetAirspaceDatabase(), &airspaceWarnings);
  SetAirspaceActions(&airspaceButtons);
  CWarnedAirspaceLayer warnedLayer(airspaceWarnings);
  SetWarnedAirspaceLayer(&warnedLayer);
  CNavBoxAirspaces navBoxAirspaces(airspaceWarnings);
  SetNavBoxAirspace(&navBoxAirspaces);
  SetNotamRefreshSource([&target] { return target.RequestRefresh(); });
  // On the Reader thread: the pass state is the "Target" thread's to reset.
  SetLandingWarningPass([&airspaceWarnings] {
    GetAirspaceDatabase().EnableAllWarnings(false);
    airspaceWarnings.RequestPassReset();
  });
  CReaderThread reader(run.mode);
  sampleReader = &reader;  // the feeder is stopped before the reader goes
  reader.AddListener(&printer);
  reader.AddListener(&lossLines);
  reader.AddListener(&watch);
  if (notifications) reader.AddListener(notifications);
  reader.AddListener(&target);
  for (CFixListener* listener : run.listeners) reader.AddListener(listener);
  SetInstrumentOutput(&reader);
  target.Start();
  GetApp().SetWorker(CVtxApp::Worker::kTarget, &target);
  GetApp().SetWorker(CVtxApp::Worker::kReader, &reader);
  SetCommandReader(&reader);
  SetDialogFixSource(&reader);
  if (run.readerChanged) run.readerChanged(&reader);
  reader.Start();
  RunAfterThreadsStarted();
  int lastProgress = 0;
  for (uint32_t period = kBusyStepMs; !GetApp().WaitForExit(period);) {
    CDeviceManager* devices = GetDeviceManager();
    if (devices) devices->Step(0);
    // Waiting for a receiver that says nothing, with no instrument to serve:
    // a step a second (an exit request still ends the wait at once).
    const bool busy = watch.GetSilentMs() < reader::kNoDataMs ||
                      (devices && (devices->GetCurrentIndex() >= 0 || devices->GetPendingCommands() > 0));
    period = busy ? kBusyStepMs : kIdleStepMs;
    // The traffic device's connection watch, as the screen's timer would run it.
    GetRadarContainer().CheckConnections();
    if (run.playSample && !run.untilExit && SamplePlayedOut(feeder, reader, watch)) break;
    // The replay has read its file to the end: an IGC replay without repeat
    // stops there, a log starts over (its read position goes back).
    const int progress = replay ? reader.GetProcessResult() : 0;
    if (replay && (progress >= 100 || progress < lastProgress) && !run.untilExit) break;
    lastProgress = progress;
  }
  // The screen first: it calls the warned layer, the airspace buttons and
  // the navbox source of this run until its thread ends.
  if (run.closeScreen) run.closeScreen();
  if (run.readerChanged) run.readerChanged(nullptr);
  SetDialogFixSource(nullptr);
  SetViewTargetThread(nullptr);
  SetCommandReader(nullptr);
  GetApp().SetWorker(CVtxApp::Worker::kReader, nullptr);
  GetApp().SetWorker(CVtxApp::Worker::kTarget, nullptr);
  reader.Stop();
  target.Stop();
  target.RemoveAllWindows();
  SetAirspaceActions(nullptr);
  SetWarnedAirspaceLayer(nullptr);
  SetNavBoxAirspace(nullptr);
  SetNotamRefreshSource(nullptr);
  SetLandingWarningPass(nullptr);
  SetInstrumentOutput(nullptr);
  reader.RemoveAllListeners();
  EndSampleHolds();  // a feed the script left paused would never see the stop
  feeder.Stop();
  Say(std::to_wstring(watch.GetFixCount()) + L" fixes received");
  // What reached the pilot's screen and the warnings, to set beside it.
  Say(L"fixes handed on: map view " + std::to_wstring(run.mapViewFixes ? run.mapViewFixes() : 0) +
      L", Target thread " + std::to_wstring(target.GetFixesReceived()) + L" (woken " +
      std::to_wstring(target.GetFixWakes()) + L" times)");
  CatchUpOptimizer();
  SayOptimizedDistance();
  if (replay && watch.GetFixCount() == 0 && !GetApp().IsExitRequested()) {
    SayError(L"the replay file holds no fixes");
    return 1;
  }
  return 0;
}

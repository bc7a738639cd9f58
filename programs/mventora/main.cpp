// mVentora's entry: the start-up list. Each step uses what the steps before it
// made; the hooks of StartupHooks are registered at the step that owns them,
// and the worker threads start only when the profile and the data files are
// loaded. Until the application shell exists the run reads the receiver (or
// plays the sample flight) and prints what a pilot would check.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/frame/FrameMessages.h"
#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"
#include "config/symbols/SymDefSet.h"
#include "core/geo/UnitConverter.h"
#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/locale/Localization.h"
#include "core/memory/FixedAllocPool.h"
#include "core/settings/XmlProfileArchive.h"
#include "core/thread/CrashReport.h"
#include "core/text/DayNumber.h"
#include "core/thread/LogFile.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/sound/WaveOut.h"
#include "input/InputSettings.h"
#include "input/clock/GpsClock.h"
#include "input/device/DeviceManager.h"
#include "input/reader/ReaderThread.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/system/power_status.h"
#include "platform/os/system/heap_pages.h"
#include "platform/os/text/text.h"
#include "platform/ui/message/message_queue.h"
#include "programs/mventora/ApplySettings.h"
#include "programs/mventora/Console.h"
#include "drivers/host/ProgramDriverFolders.h"
#include "programs/mventora/DataFolder.h"
#include "programs/mventora/DemoFiles.h"
#include "programs/mventora/DataLoading.h"
#include "programs/mventora/DriverBoxes.h"
#include "programs/mventora/DriverLibraries.h"
#include "programs/mventora/FlightLogger.h"
#include "programs/mventora/FlightState.h"
#include "programs/mventora/HostObjects.h"
#include "programs/mventora/Options.h"
#include "programs/mventora/FrameRun.h"
#include "programs/mventora/Launcher.h"
#include "programs/mventora/MapScreen.h"
#include "programs/mventora/ProfileFiles.h"
#include "programs/mventora/ReceiverRun.h"
#include "programs/mventora/ReplayFile.h"
#include "programs/mventora/StartupHooks.h"
#include "dialogs/app/about/ProductName.h"
#include "platform/ui/dialog/message_box.h"
#include "programs/mventora/StartupSteps.h"
#include "programs/mventora/application/ClockFile.h"
#include "programs/mventora/application/FatalErrorBox.h"
#include "programs/mventora/application/ProgramAfterExit.h"
#include "programs/mventora/application/SingleInstance.h"
#include "programs/mventora/application/VtxApp.h"
#include "programs/mventora/exit/ExitSequence.h"
#include "programs/mventora/ports/PortDetection.h"
#include "programs/mventora/recovery/FlightRecovery.h"
#include "programs/mventora/recovery/StartupRecovery.h"
#include "programs/mventora/startup/DataLoadNotices.h"
#include "programs/mventora/startup/BluetoothManager.h"
#include "programs/mventora/startup/LoadedSettings.h"
#include "programs/mventora/startup/PlatformOptions.h"
#include "programs/mventora/startup/RegionSetup.h"
#include "programs/mventora/startup/StartupQuestions.h"
#include "settings/port/TerminalLog.h"

namespace {

constexpr const wchar_t* kSampleFlightsFolder = L"\\Sample\\Flights\\";
constexpr plat::WPARAM kSettingsCommand = 30100;
constexpr plat::LPARAM kFilesPage = 16;
// Settings, ports, terrain, waypoints, airspace, devices.
constexpr int kStartupSplashSteps = 6;

// The device root, the program's place on it, the log and the crash report.
bool StartDevice(int& argc, char** argv) {
  if (plat::InitDeviceRoot(argc, argv) != 0) {
    std::fprintf(stderr, "mVentora: the device root folder cannot be made: %s\n", plat::DeviceRootProblem().c_str());
    return false;
  }
  // The file the Today item starts (an installation copies the program there).
  plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora");
  CreateFolderPath(L"\\Program Files\\mVentora");
  // A device root without driver libraries of its own uses those of this build or installation.
  AddProgramDriverFolders();
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  // The log's companion: what ran, from when, on what (the terminal's header).
  if (!SaveTerminalLog(ChangeExtension(GetLogFilePath(), L".HDR"), L""))
    SayError(L"the program log's header " + ChangeExtension(GetLogFilePath(), L".HDR") + L" cannot be written");
  const bool crashReport = InitCrashReport();
  Say(L"device root " + plat::Utf8ToWide(plat::GetDeviceRoot()));
  Say(DescribeProgramLog());
  Say(crashReport ? L"crash report ready" : L"crash report not available");
  return true;
}

void OpenSettingsStore(CAppSettingsStore& store) {
  if (store.Open(L"Skarvel") && store.Save()) {
    Say(L"settings store opened; last run ended " +
        std::wstring(store.GetRecoverFlag() == CAppSettingsStore::kFlightInProgress ? L"during a flight"
                                                                                    : L"normally"));
  } else {
    SayError(L"the settings store " + HostPathText(store.GetFilePath()) + L" cannot be opened or written: see above");
  }
}

// The active units and the defaults copy's, from the user locale until the profile says.
void CreateUnits() {
  g_activeUnits = new CUnitConverter;
  g_defaultsUnits = new CUnitConverter;
  g_activeUnits->SetUnitsFromLocale();
  g_defaultsUnits->SetUnitsFromLocale();
}

void DeleteUnits() {
  delete g_activeUnits;
  delete g_defaultsUnits;
  g_activeUnits = g_defaultsUnits = nullptr;
}

// The profile file: chosen, the sample installed into a first run that plays
// the sample, opened (a damaged one kept aside), loaded into the settings.
SProfileFile LoadProfileFile(CAppSettingsStore& store, CXmlProfileArchive& archive, const SOptions& options,
                             const std::string& dataFolder, const StartupAsk& ask, const OnScreenRunner& onScreen) {
  SProfileFile profile = ChooseProfile(store, onScreen);
  const std::wstring path = profile.Path();
  if (!FileExists(path) && options.playSample && !dataFolder.empty()) {
    if (InstallSampleData(dataFolder, profile.folder, profile.file))
      Say(L"sample profile and its data installed in " + profile.folder);
    else
      SayError(L"the sample profile could not be installed in " + profile.folder);
  }
  ReadStartFlags(path);
  if (StartFlags().calibrationMode) Say(L"calibration mode");
  std::wstring keptAs;
  switch (OpenProfile(archive, path, keptAs)) {
    case ProfileOpen::kOpened: Say(L"profile " + path); break;
    case ProfileOpen::kMissing:
      Say(L"profile " + path + L" does not exist yet; the settings start from their defaults");
      RunRegionSetup(archive, store, onScreen);
      break;
    case ProfileOpen::kKeptAside:
      if (keptAs.empty()) {
        g_settings->MarkProfileUnreadable(path);
      } else {
        SayError(L"the profile " + path + L" cannot be read; it is kept as " + keptAs +
                 L" and the settings start from their defaults");
      }
      break;
  }
  g_settings->profileArchive = &archive;
  if (g_symDefSet) g_symDefSet->Load(&archive);
  if (AskResetSettings(store, path, ask)) {
    Say(L"the settings start from their defaults; the profile " + path + L" is not loaded");
  } else {
    uint8_t firstLoad = 1;
    g_settings->LoadProfile(firstLoad, path);
  }
  archive.Close();
  return profile;
}


// The ports the port choices offer, listed once per start.
void DetectPorts() {
  Say(L"Enumerating ports...");
  bool fast = true;
  {
    auto lock = g_settings->ReadLock();
    fast = g_settings->hardware.enumPortsFast;
  }
  std::wstring list;
  for (const std::string& port : DetectSerialPorts(!fast)) list += L" " + plat::Utf8ToWide(port);
  Say(L"serial ports:" + (list.empty() ? std::wstring(L" none") : list));
}

// The clock file moves the program's own clock ahead, never the host's.
void TakeClockFile(bool wanted) {
  const double offset = ClockFileOffset(kClockFile, NowUtc());
  if (offset <= 0) return;
  if (!wanted) {
    Say(L"the clock file is ahead of the system clock; --clock-from-file makes the program's clock follow it");
    return;
  }
  SetGpsClockOffset(offset);
  Say(L"the program's clock runs " + std::to_wstring(std::lround(offset * 86400)) +
      L" s ahead of the system clock, as the clock file says; the system clock is left alone");
}

// A program the pilot chose to start after the exit.
void StartChosenProgram() {
  const SProgramAfterExit program = GetApp().GetProgramAfterExit();
  if (program.path.empty()) return;
  std::string error;
  if (StartProgramAfterExit(program, error) < 0)
    SayError(L"the program chosen for after the exit was not started: " + plat::Utf8ToWide(error));
  else
    Say(L"started " + plat::Utf8ToWide(program.path));
}

void SaySoundFiles(const SSoundInstall& sounds) {
  if (sounds.missing == 0)
    Say(std::to_wstring(sounds.present) + L" sound files beside the program");
  else
    SayError(std::to_wstring(sounds.missing) + L" of " + std::to_wstring(sounds.present + sounds.missing) +
             L" sound files could not be put beside the program: " + plat::Utf8ToWide(sounds.error));
}

}  // namespace

int main(int argc, char** argv) {
  plat::UseLargeHeapPages();
  InitFixedAllocPool();
  SOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "mVentora: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    const std::string root = options.root.empty() ? plat::DefaultDeviceRootFolder() : options.root;
    std::fputs(UsageText(root).c_str(), stdout);
    return 0;
  }
  if (!options.script.empty() && !std::filesystem::is_regular_file(options.script)) {
    std::fprintf(stderr, "mVentora: the script %s cannot be read\n", options.script.c_str());
    return 2;
  }
  if (options.listHooks) {
    PrintHookTable();
    return 0;
  }
  if (!options.shotFolder.empty()) {
    std::error_code made;
    std::filesystem::create_directories(options.shotFolder, made);
    if (!std::filesystem::is_directory(options.shotFolder)) {
      std::fprintf(stderr, "mVentora: the folder %s cannot be made\n", options.shotFolder.c_str());
      return 2;
    }
  }
  // A replay file that is not there is told before anything is started.
  if (!options.replay.empty()) {
    std::error_code missing;
    if (!std::filesystem::exists(options.replay, missing)) {
      std::fprintf(stderr, "mVentora: the replay file %s does not exist\n", options.replay.c_str());
      return 2;
    }
  }
  // So is a sample log that cannot be read: nothing is installed for it.
  if (!options.sample.empty()) {
    std::ifstream log(options.sample, std::ios::binary);
    const int error = errno;
    if (!log || std::filesystem::is_directory(options.sample)) {
      std::fprintf(stderr, "mVentora: the sample flight %s cannot be played: %s\n", options.sample.c_str(),
                   log ? "it is a folder" : std::strerror(error));
      return 2;
    }
  }
  // Whether the root is the program's own default, read before the device
  // root is set up (that sets MVENTORA_ROOT for the driver libraries).
  const char* rootVariable = std::getenv("MVENTORA_ROOT");
  const bool ownRoot = options.root.empty() && !(rootVariable && *rootVariable);
  if (!StartDevice(argc, argv)) return 1;
  if (MakeFreshStorageCard()) Say(L"storage card folder \\SDMMC made on the fresh device root");
  // One copy per device root; a second start brings the running one forward.
  const std::string lockFolder = CSingleInstance::LockFolder();
  if (lockFolder.empty())
    SayError(L"no private folder for the one-copy lock ($XDG_RUNTIME_DIR or /tmp/mventora-UID): "
             L"another copy on this device root is not looked for");
  CSingleInstance instance(lockFolder, plat::GetDeviceRoot());
  if (!instance.Acquire([] { GetApp().BringToFront(); })) {
    const bool answered = instance.HandOver(3, 1000);
    Say(answered ? L"mVentora already runs on this device root: it was brought to the front"
                 : L"mVentora already runs on this device root (it did not answer yet)");
    return 0;
  }
  GetApp().CatchTerminationSignals();
  RegisterProgramLocation();
  // Every message box the program shows carries its name as its title.
  plat::SetApplicationTitle(GetProductName());
  if (!options.powerSupply.empty()) plat::SetPowerSupplyRoot(options.powerSupply);
  const std::string dataFolder = FindDataFolder(options.dataFolder);
  if (dataFolder.empty()) SayError(L"the shipped data folder (sample flight and profile) was not found");
  else SaySoundFiles(InstallSoundFiles(dataFolder));
  if (!dataFolder.empty()) Say(std::to_wstring(InstallLanguageFiles(dataFolder)) + L" language files beside the program");

  // The screen and the pilot's script, on which the start-up's questions are asked.
  SFrameOptions frameOptions{options.headless, options.shot};
  frameOptions.width = options.screenWidth;
  frameOptions.height = options.screenHeight;
  frameOptions.shotEverySeconds = options.shotEverySeconds;
  frameOptions.shotFolder = options.shotFolder;
  frameOptions.script = options.script;
  CFrameRun frame(frameOptions, [] { GetApp().RequestExit(); });
  const bool scriptLoaded = frame.LoadScript();
  plat::SetScreenWatched(frame.MapCanBeSeen());
  const StartupAsk ask = [&frame](const std::wstring& text) { return frame.AskYesNo(text, false, false); };

  // The application settings store.
  CAppSettingsStore store;
  OpenSettingsStore(store);
  SStartupObjects objects{&store, nullptr};
  RegisterHooks(HookStep::kSettingsStore, objects);
  const SRecoveryStart recovery =
      AskRecovery(store, options.recover, [&frame](const std::wstring& text) { return frame.AskYesNo(text, true, true); });
  RegisterHooks(HookStep::kWindowClasses, objects);
  InstallResourcePackages();
  frame.ShowSplash(kStartupSplashSteps);

  // Platform services: the shell layer's options, the units, the magnetic model; the translation.
  ApplyPlatformOptions();
  CreateUnits();
  RegisterHooks(HookStep::kPlatform, objects);
  g_localization.Init(L"mVentora", L"mVentoraLocale.txt");
  SelectLanguage(store);
  SayWaitingHooks();

  // The symbol set, the profile archive and the settings; the profile.
  g_symDefSet = new CSymDefSet;
  CXmlProfileArchive archive;
  CreateGlobalSettings();
  RegisterHooks(HookStep::kSettings, objects);
  const OnScreenRunner onScreen = [&frame](const std::function<int()>& work, int noAnswer) {
    return frame.RunOnScreen(work, noAnswer);
  };
  frame.SplashStatus(45145, L"Loading settings...");
  const SProfileFile profile = LoadProfileFile(store, archive, options, dataFolder, ask, onScreen);
  ApplyLoadedSettings(SMenuPrograms{FindBluetoothManagerAtStart()});
  InstallDemoFiles(dataFolder);
  if (AskSimulatorInstead(store, profile.Path(), g_settings->Read(&CSettings::system).reader, ask)) {
    auto lock = g_settings->WriteLock();
    g_settings->system.reader = reader::kSimulator;
  }
  SetPortMarkTarget(&store, profile.Path());
  TakeClockFile(options.clockFromFile);
  ApplyUnitSettings();
  frame.SplashStatus(45350, L"Enumerating ports...");
  DetectPorts();

  // The data files the profile names; the input settings with the simulator
  // position the map gives.
  LoadAllData([&frame](int32_t textId, const wchar_t* english) { frame.SplashStatus(textId, english); });
  SetDefaultSimulatorPosition();
  ApplyInputSettings(options.port, options.baud);

  // The flight logger and the flight computer, with a flight the last run left open.
  CFlightLogger logger;
  const SRecoveryStart start = ConfirmRecovery(store, recovery, logger.LoadState(), options.recover);
  StartFlightState(store, start);
  logger.Restore(start.recovering);
  if (StartFlags().calibrationMode) logger.UseCalibration();

  // The worker threads: the notification queue with its Sound thread, the
  // flight computer's hooks, the periodic timer, then the Reader.
  auto queue = std::make_unique<CNotifyQueue>();
  objects.queue = queue.get();
  objects.readerServices = &logger.Services();
  objects.trafficRecords = &logger.TrafficRecords();
  auto devices = std::make_unique<CDeviceManager>();
  objects.devices = devices.get();
  queue->StartSound(OpenWaveOut());
  ApplySoundSettings(*queue);
  RegisterHooks(HookStep::kWorkerThreads, objects);
  frame.SplashStatus(45323, L"Loading devices...");
  StartDriverLibraries(!options.headless || !options.script.empty());
  UpdateLauncherItem(g_settings->system.registerToday, IsInstalledProgram() && ownRoot);
  UpdateTodayItem(g_settings->system.registerToday);
  SReceiverRun run;
  if (!options.replay.empty()) run.mode = PrepareReplay(options.replay, options.speedGiven ? options.speed : 0);
  else if (options.simulator || g_settings->system.reader == reader::kSimulator) run.mode = reader::kSimulator;
  CProgramFrameApp frameApp(*queue, &logger);
  ProgramExit().SetProfilePath(profile.Path());
  ProgramExit().SetStore(&store);
  ProgramExit().SetLoggingSource([&logger] { return logger.IsLogging(); });
  // The sample plays only when asked, and its flight is not the pilot's.
  run.playSample = options.replay.empty() && run.mode != reader::kSimulator && options.playSample;
  run.sample = options.sample.empty() && !dataFolder.empty() ? SampleFlightPath(dataFolder) : options.sample;
  if (run.playSample) logger.UseFlightsFolder(kSampleFlightsFolder);
  // A flights folder that is not there: the pilot may choose another on the settings' "Files" page.
  const bool frameUp = scriptLoaded && frame.Start(frameApp, run.mode, [&frame, &logger, &ask](plat::HWND main) {
    OfferDriverBoxes(main);
    AskForFlightsFolder([&logger] { return logger.FlightsFolder(); }, ask,
                        [main] { plat::SendMessage(main, WM_MV_FRAME_COMMAND, kSettingsCommand, kFilesPage); });
  });
  GetApp().SetFrontHandler([&frame] { frame.BringToFront(); });

  run.speed = options.speed;
  run.untilExit = !options.script.empty();
  run.listeners.push_back(&frame.StatusListener());
  run.listeners.push_back(&frame.MapListener());
  run.mapViewFixes = [&frame] { return frame.MapFixCount(); };
  run.closeScreen = [&frame] { frame.Close(); };
  run.readerChanged = [&frame](CReaderThread* reader) { frame.SetReader(reader); };
  if (options.shotEverySeconds > 0) run.beforeSampleSecond = [&frame] { frame.WaitForNewestFixDrawn(); };
  // With the frame up: what of the data did not load is said on the screen.
  PostDataLoadFailures();
  GetApp().SetStarted();
  // Without its main window the program ends as the handheld's did.
  int result = !frameUp ? -4 : run.mode == 0 ? 2 : RunReceiver(run, queue.get());

  // Shutdown: threads first, the flight closed, then the profile save, the data and the hooks.
  GetApp().SetFrontHandler(nullptr);
  WithdrawDriverBoxes();
  frame.Close();
  if (frame.ScriptFailed()) result = 3;
  if (FatalErrorEndsRun()) result = kCrashExitCode;
  const bool mapStopped = StopMapThread();  // before the map and airspaces it draws are unloaded
  queue->StopSound();
  // A signal in the air ends the run as a flat battery would: the flight,
  // its file and its state wait for the next start. Only the pilot ends a
  // flight from the program.
  if (GetApp().WasSignalled() && logger.IsLogging()) {
    if (!logger.KeepForRecovery() && result == 0) result = 1;
    SaveFlightStateForRecovery();
    Say(L"ended by a signal during the flight: the flight is kept and the next start continues it");
  } else if (ProgramExit().FinishesFlight()) {
    if (!logger.Finish() && result == 0) result = 1;
    // The flight ended with the run: nothing is left for a recovery to take up.
    DeleteAllFlightState();
    store.SetRecoverFlag(CAppSettingsStore::kNoFlight);
  } else {
    // The pilot kept the flight going: its file stays open and the next start continues it.
    if (!logger.KeepForRecovery() && result == 0) result = 1;
    SaveFlightStateForRecovery();
    Say(L"the flight is kept: the next start continues it");
  }
  // A confirmed exit has saved what the pilot chose; any other end saves the profile.
  if (ProgramExit().RunEndSavesProfile() && !SaveProfileAtExit(profile.Path()) && result == 0) result = 1;
  FinishDriverLibraries();
  if (!mapStopped) {
    // The "Map" thread was left running and still reads the data, the
    // settings and the units: what must be kept is saved, nothing it reads is freed.
    SaveDataChanges();
    const bool saved = store.Close();
    SayError(L"the \"Map\" thread did not stop: the program ends without unloading what it draws");
    StartChosenProgram();
    std::fflush(nullptr);
    std::_Exit(saved ? result : 1);
  }
  UnloadAllData();
  UnregisterHooks();
  devices.reset();
  queue.reset();
  DeleteGlobalSettings();
  delete g_symDefSet;
  g_symDefSet = nullptr;
  DeleteUnits();
  const bool saved = store.Close();
  if (!saved) SayError(L"the settings could not be saved: see above");
  StartChosenProgram();
  return saved ? result : 1;
}

/*
 * Runs the wizard program on one UI thread, from log file and settings store through the frame and
 * its message loop to saving and shutdown. Run points program-wide hooks at its own settings,
 * units and question box, and clears them again after the loop. Whenever the queue is empty, an
 * idle hook feeds window input or the next script step into the same thread. BringToFront reaches
 * that thread by posting to the id that Run publishes.
 */
#include "programs/fetchwing/FetchwingApp.h"

#include <algorithm>
#include <cstdio>

#include "app/ui/dialogs/SheetCursors.h"
#include "app/ui/shell/CommandBar.h"
#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "core/thread/LogFile.h"
#include "drivers/host/DeviceDllList.h"
#include "input/bluetooth/BlueZDeviceManager.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/display/display.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "programs/fetchwing/WizardFrame.h"
#include "programs/fetchwing/WizardScript.h"
#include "wizard/app/ProgramPaths.h"
#include "wizard/app/WizardFonts.h"
#include "wizard/app/WaypointFile.h"
#include "wizard/app/WizardLanguage.h"
#include "wizard/app/WizardSplash.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "dialogs/app/about/AboutDlg.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "app/ui/shell/UiHost.h"
#include "dialogs/app/files/FileOpenDlg.h"
#include "dialogs/app/task/TaskCopyDlg.h"
#include "dialogs/app/task/TaskPointDlg.h"
#include "dialogs/waypoint/WaypointDialogs.h"
#include "wizard/options/WizardOptions.h"
#include "dialogs/app/message/MessageDlg.h"
#include "dialogs/app/message/QuestionBoxes.h"
#include "waypoints/save/WpQuestionBox.h"
#include "core/text/DateFormatRow.h"
#include "wizard/pages/PageTemplates.h"
#include "wizard/settings/ProgramRegistry.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardSettingsStore.h"
#include "wizard/settings/WizardUnits.h"
#include "wizard/settings/WizardZones.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "core/geo/UnitConverter.h"

namespace {

constexpr plat::UINT kFrontRequest = 0x8002;  // WM_APP + 2, to the UI thread
constexpr plat::UINT kTickMs = 20;            // input and script steps between messages

std::unique_ptr<plat::CDisplay> OpenScreen(const SWizardOptions& options) {
  plat::DisplayConfig config;
  config.width = options.width;
  config.height = options.height;
  config.headless = options.headless;
  config.zoom = options.width < 400 ? 2 : 1;  // the handheld's screen is small on a desktop
  config.title = "Fetchwing";
  // The program's message boxes carry its name, as the window does.
  plat::SetApplicationTitle(L"Fetchwing");
  std::unique_ptr<plat::CDisplay> display = plat::CreateDisplay(config);
  if (!display) return nullptr;
  // Double size on a screen that is large both ways: a small landscape screen
  // (480x272) keeps the small screen's caption and bars.
  const int dpi = std::min(display->Width(), display->Height()) >= 480 ? 192 : 96;
  // No task bar: nothing here would draw one, and its band is a fifth of a small landscape screen.
  plat::SetScreenConfig(plat::ScreenConfig{display->Width(), display->Height(), dpi, 0});
  InitScreenMetrics();
  plat::AttachDisplay(display.get());
  return display;
}

void Say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  // Flushed line by line, so a process reading the output through a pipe sees each line as it
  // happens.
  std::fflush(stdout);
}

// The radio is on while the wizard runs, so a recorder on a Bluetooth port answers.
class CWizardBluetooth {
 public:
  CWizardBluetooth() {
    const bool ready = m_manager.Start();
    Say(ready ? "bluetooth: adapter ready" : "bluetooth: " + plat::WideToUtf8(m_manager.GetAdapterProblem()));
    // The manager is published even when the adapter did not start; only the radio depends on
    // ready.
    SetBtDeviceManager(&m_manager);
    m_radio = ready && m_manager.AcquireRadio();
    if (ready) Say(m_radio ? "bluetooth: radio on" : "bluetooth: the radio cannot be switched on");
  }
  // The radio is released only if it was acquired, and the global pointer is cleared before
  // m_manager is destroyed, since members die after this body.
  ~CWizardBluetooth() {
    if (m_radio) m_manager.ReleaseRadio();
    SetBtDeviceManager(nullptr);
  }
  // A copy would release the radio a second time and clear the pointer to a manager still in use.
  CWizardBluetooth(const CWizardBluetooth&) = delete;
  CWizardBluetooth& operator=(const CWizardBluetooth&) = delete;

 private:
  CBlueZDeviceManager m_manager;
  bool m_radio = false;
};

void RegisterTemplates() {
  RegisterBaseMenuBars();
  RegisterSplashTemplates();
  RegisterWizardTemplates();
  RegisterTaskCopyTemplates();
  RegisterTaskPointTemplates();
  RegisterAboutTemplates();
  RegisterFileOpenTemplates();
  RegisterWaypointDialogTemplates();
  wizopt::RegisterOptionsTemplates();
  RegisterMessageTemplates();
  RegisterKeyboardTemplates();
}

// What the pages' bases ask of the program: the on-screen keyboard ("Keyb"),
// and the program's own name for the titles that hold it.
class CWizardUiHost : public CUiHost {
 public:
  std::wstring ProductName() override { return TranslatedText(0, L"Fetchwing"); }
  // Notices are dropped here.
  void QueueNotice(const UiNotice&) override {}
  bool IsCalibrationMode() override { return false; }
  bool IsNewerDevice() override { return false; }
  void OpenKeyboard(plat::HWND parent, plat::HWND target, bool fullScreen) override {
    // The keyboard is modal, so the caller continues only after it has closed.
    CKeyboardDlg keyboard(CWnd::FromHandle(parent), target, fullScreen);
    keyboard.DoModal();
  }
};

}  // namespace

// The id is read once. It is 0 before Run starts and after its loop ends, and the request is then
// dropped.
void CFetchwingApp::BringToFront() {
  if (const uint32_t ui = m_uiThread.load()) plat::PostThreadMessage(ui, kFrontRequest, 0, 0);
}

int CFetchwingApp::Run() {
  m_uiThread = plat::GetCurrentThreadId();
  InitLogFilePath(WizardLogPath(L"\\TMP\\FWCLOG.TXT").c_str());
  CWizardSettingsStore store;
  store.Open(L"Skarvel");
  const std::wstring edition = WizardEdition(TranslatedText(0, L"Fetchwing"));
  WriteProgramRegistry(edition, plat::GetProgramFile());

  CWizardScript script;
  // Loaded before the screen is opened, so an unreadable script ends the program with status 2 and
  // no window appears.
  if (!m_options.script.empty() && !script.Load(m_options.script)) {
    std::fprintf(stderr, "fetchwing: cannot read the script %s\n", m_options.script.c_str());
    return 2;
  }
  std::unique_ptr<plat::CDisplay> display = OpenScreen(m_options);
  if (!display) {
    std::fprintf(stderr, "fetchwing: no screen can be made\n");
    return 1;
  }
  Say(display->IsWindow() ? "wizard in a window" : "wizard on the in-memory screen");

  CUnitConverter units;
  units.SetUnitsFromLocale();
  g_activeUnits = &units;
  Say("language " + plat::WideToUtf8(StartWizardTranslation(store)));
  RegisterTemplates();
  // Static because the pointer given to SetUiHost is not withdrawn when Run ends.
  static CWizardUiHost uiHost;
  SetUiHost(&uiHost);
  // The upload checks' questions (too many waypoints, names the device refuses) reach the pilot.
  SetWpQuestionBox(&DialogWpQuestionBox());
  CWizardSettings settings;
  CDeviceDllList& drivers = GetDeviceDllList();
  auto* frame = new CWizardFrame(settings, drivers);
  if (!frame->CreateFrame()) {
    std::fprintf(stderr, "fetchwing: the frame cannot be made\n");
    SetWpQuestionBox(nullptr);
    EndWizardTranslation();
    plat::AttachDisplay(nullptr);
    return 1;
  }
  plat::SetMainWindow(frame->m_hWnd);
  ChooseWizardDialogFont(nullptr);  // the settings are not read yet
  ShowWizardSplash(frame->m_hWnd, kSplashStartUpSteps);
  WizardSplashStatus(45145, L"Loading settings...");
  // The frame holds a reference to settings, and two of the sources below take pointers into it,
  // so they see the loaded values without being told.
  settings.Load(store);
  // The radio is switched on before the ports are enumerated and the libraries scanned. It stays
  // on until Run returns, which is after drivers.Shutdown.
  CWizardBluetooth bluetooth;
  LoadWizardUnits(store, units);
  LoadWizardZones(store);
  SetDefaultZoneSource(&WizardDefaultZone);
  SetFileFontHeightSource(&settings.fileFontHeight);
  SetSheetCursorsSource(&settings.propSheetCursors);
  SetDateFormatLcid(static_cast<uint32_t>(settings.lcid));
  if (settings.registerToday) Say(InstallWizardTodayItem(edition) ? "Today item registered" : "Today item not registered");
  WizardSplashStatus(45350, L"Enumerating ports...");
  settings.EnumPorts([](const std::wstring&) { return true; });
  WizardSplashStatus(45323, L"Loading devices...");
  drivers.ScanAll();
  Say("driver libraries: " + std::to_string(drivers.GetCount()));
  if (drivers.GetCount() == 0) Say(plat::WideToUtf8(drivers.DescribeNoneFound()));
  // During the scan above the frame's handler is not yet installed; OnStart takes the boxes left
  // unshown until then and shows them.
  frame->OfferDriverBoxes();
  ChooseWizardFonts(settings);
  LoadWizardWaypoints(settings.fileWaypoints);
  // Posted rather than sent, so the wizard starts from the loop, after the idle hook and the timer
  // below are in place.
  frame->PostMessage(WM_FW_START);

  // Window input goes first, and a script step runs only when there was none, one step a call. The
  // result says whether anything was done; the loop sleeps only on false.
  plat::SetIdleHook([&] {
    bool worked = display->IsWindow() && plat::PumpDisplayInput(*display, 0) > 0;
    if (!worked && !m_options.script.empty()) {
      const plat::HWND main = plat::GetMainWindow();
      // The frame is looked up through its window at each call because it may be gone by now.
      // Without a frame or a running wizard the script is given null.
      auto* running = main ? static_cast<CWizardFrame*>(CWnd::FromHandlePermanent(main)) : nullptr;
      script.SetWizard(running ? running->RunningWizard() : nullptr);
      worked = script.RunNext();
    }
    return worked;
  });
  // WaitMessage sleeps until a message arrives. This tick wakes the loop, so input and script
  // conditions are polled again even when nothing else is posted.
  plat::SetTimer(nullptr, 0, kTickMs);
  for (;;) {
    plat::MSG msg;
    if (!plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (!plat::RunIdleHook()) plat::WaitMessage();
      continue;
    }
    if (msg.message == plat::WM_QUIT) break;
    // A thread message has no window, so DispatchMessage would deliver it nowhere. The null test
    // leaves a window's own message with the same number alone.
    if (msg.message == kFrontRequest && msg.hwnd == nullptr) {
      if (const plat::HWND main = plat::GetMainWindow()) plat::SetForegroundWindow(main);
      continue;
    }
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
  // The hook holds references to display and script, locals of Run, so it is withdrawn before they
  // go.
  plat::SetIdleHook(nullptr);
  m_uiThread = 0;
  // Called on the class and not through frame, which may already be destroyed.
  CWizardFrame::WithdrawDriverBoxes();

  // Settings, units and zones are written while the store is still open.
  settings.Save(store);
  SaveWizardUnits(store, units);
  SaveWizardZones(store);
  SetDefaultZoneSource(nullptr);
  SetFileFontHeightSource(nullptr);
  SetSheetCursorsSource(nullptr);
  SetWpQuestionBox(nullptr);
  CloseWizardSplash();
  EndWizardTranslation();
  store.Close();
  drivers.Shutdown();
  // The link is cut before the display itself is destroyed at the end of Run.
  plat::AttachDisplay(nullptr);
  // Started only after the settings are stored and the driver libraries shut down. A command line
  // that names another program is reported and not run.
  if (CommandLineNamesMainProgram(m_options.commandLine, MainProgramPath())) {
    const int rc = StartProgram(MainProgramPath());
    Say(rc == 0 ? "main program started" : "the main program cannot be started");
  } else if (!m_options.commandLine.empty()) {
    Say("not started at exit: " + plat::WideToUtf8(m_options.commandLine) + " is not the main program");
  }
  // units dies when Run returns, so the global pointer to it is dropped first.
  g_activeUnits = nullptr;
  Say(script.Failed() ? "wizard ended: the script failed" : "wizard ended");
  return script.Failed() ? 3 : 0;
}

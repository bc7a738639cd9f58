/*
 * Joins the program's modules at start-up by giving their hooks the program's own implementations,
 * and takes them back at the end. One table has a row per hook: its step, its name and purpose as
 * text, a function that sets it and one that clears it. RegisterHooks runs the rows of one step
 * and records them in a list as it goes; UnregisterHooks walks that list backwards, so a hook is
 * cleared before those set ahead of it. Two further tables hold text alone, on hooks still unset
 * and on registrations made elsewhere, for the log and the printed listing.
 */
#include "programs/mventora/StartupHooks.h"

#include <cstdio>
#include <vector>

#include "app/frame/ButtonBar.h"
#include "app/ui/commands/MenuIcons.h"
#include "app/ui/commands/MenuPictures.h"
#include "app/ui/controls/SlideWindow.h"
#include "core/thread/CrashReport.h"
#include "programs/mventora/application/FatalErrorBox.h"
#include "programs/mventora/application/VtxApp.h"
#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/UiHost.h"
#include "config/AppSettingsStore.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/device/DeviceDialogs.h"
#include "dialogs/device/bluetooth/BluetoothSetupDlg.h"
#include "dialogs/app/message/QuestionBoxes.h"
#include "config/mappage/MapPage.h"
#include "config/profile/ProfileHooks.h"
#include "config/settings/Settings.h"
#include "core/geo/MagneticDeclinationSource.h"
#include "core/locale/Localization.h"
#include "core/settings/SettingsAppHost.h"
#include "flight/FlightSettings.h"
#include "flight/MagneticModel.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/computer/FlightComputer.h"
#include "flight/computer/FlightServices.h"
#include "flight/computer/InstrumentHooks.h"
#include "input/device/DeviceHooks.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/TrafficSettings.h"
#include "flight/wind/TargetWind.h"
#include "flight/wind/WindProfile.h"
#include "igc/logger/LoggingReaderServices.h"
#include "igc/replay/IgcReplaySource.h"
#include "input/bluetooth/BlueZDeviceManager.h"
#include "input/replay/InputSources.h"
#include "input/device/DeviceManager.h"
#include "input/device/windows/WindowLayerDeviceWindows.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/instrument/TrafficSink.h"
#include "programs/mventora/FlightLogger.h"
#include "programs/mventora/exit/ExitSequence.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/FixServices.h"
#include "input/reader/ReaderServices.h"
#include "input/reader/ReaderThread.h"
#include "airspace/database/AirspaceContainer.h"
#include "airspace/draw/MapAirspaceLayer.h"
#include "airspace/draw/MiniMapAirspaceLayer.h"
#include "airspace/draw/SideViewCut.h"
#include "airspace/draw/TapAirspaces.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "config/items/NavBoxLayout.h"
#include "mapscreen/items/MapScreenItems.h"
#include "mapscreen/items/side/SideViewAirspaces.h"
#include "mapscreen/view/AirspaceLayer.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/OptimizedFlightLayer.h"
#include "mapscreen/view/ProfileTargetStore.h"
#include "mapscreen/view/ThermalLayer.h"
#include "mapscreen/view/ViewHooks.h"
#include "mapscreen/view/WaypointSelection.h"
#include "programs/mventora/MapScreen.h"
#include "mapscreen/symbols/TrafficSymbols.h"
#include "mapscreen/symbols/WaypointStrips.h"
#include "waypoints/tasks/nav/TaskNavHost.h"
#include "platform/os/text/text.h"
#include "platform/ui/display/display.h"
#include "platform/ui/window/cwnd.h"
#include "polar/GliderPolar.h"
#include "settings/port/BluetoothHook.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/HostObjects.h"
#include "render/canvas/Canvas.h"
#include "settings/map/SchemeDialogs.h"
#include "terrain/Terrain.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/target/TargetCode.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetEnvironment.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/ProfileTaskStore.h"
#include "input/source/PortOpening.h"
#include "dialogs/app/message/NoticeBox.h"
#include "mapscreen/view/OneTimeNotices.h"
#include "programs/mventora/startup/StartupQuestions.h"
#include "waypoints/tasks/TaskDeclaration.h"
#include "settings/port/TerminalDlg.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/PageMenuChoice.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "dialogs/app/files/FileCommands.h"
#include "dialogs/app/profiles/SelectProfileDlg.h"
#include "dialogs/app/task/MapTaskEdit.h"
#include "mapscreen/view/MapTaskTouch.h"
#include "programs/mventora/ports/PortLoan.h"

namespace {
// The change bit that redraws the airspace layers (map view and "Map" thread).
constexpr uint32_t kAirspaceRedrawBits = 0x20;

// Returns false when there is no Reader, and then nothing has been lent or given back. True says
// only that a Reader was there, as no result of the two calls is looked at. The Reader is fetched
// anew on each call, so a give-back that comes after the Reader has gone does nothing and returns
// false.
bool LendReaderPort(EPortLoan loan) {
  CReaderThread* reader = PortReader();
  if (!reader) return false;
  // The two tests exclude each other. A value added to EPortLoan would pass both, do nothing and
  // still return true, so it needs a line of its own here.
  if (loan == EPortLoan::kBorrow) reader->LendPort();
  if (loan == EPortLoan::kGiveBack) reader->TakePortBack();
  return true;
}

// One hook the program sets itself. The two functions are plain pointers, so the lambdas that fill
// them can capture nothing: what a row needs comes from SStartupObjects, from a global getter or
// from a static inside the lambda.
struct SRegistered {
  // RegisterHooks compares this with the step it is asked for, so rows of one step need not stand
  // together. SetProfileSaver belongs to kSettings but stands among rows of kWindowClasses; it is
  // passed over there and runs with the kSettings call.
  HookStep step;
  // Text for the log and the listing only; nothing ties it to what enact calls. The row named
  // SetMapBackground calls StartMapThread, and the one named SetWaypointSymbolStrip calls
  // MakeWaypointSymbolStrips. After renaming a function, change this string by hand.
  const char* function;
  // Stands in brackets in the log and after a tab in the listing, so a tab or a line break in it
  // would upset the listing's one line per hook.
  const wchar_t* purpose;
  // Runs inside RegisterHooks on the caller's thread, so a slow one holds up the start. The
  // Bluetooth row waits here for its manager's Start, while the traffic row only sets the alias
  // database loading and goes on.
  void (*enact)(const SStartupObjects&);  // null: the step's own call registers it (named in purpose)
  // Null when there is nothing to take back here, as for the dialog templates and for rows whose
  // hook is set by another call. It gets no SStartupObjects, so it has to manage with constants
  // and global getters.
  void (*undo)();
};

// In start-up order; undone in reverse.
const SRegistered kRegistered[] = {
    {HookStep::kSettingsStore, "SetSettingsAppHost", L"the application's name for the settings stores",
     [](const SStartupObjects&) { SetSettingsAppHost(&ProgramAppHost()); }, [] { SetSettingsAppHost(nullptr); }},
    {HookStep::kWindowClasses, "SetCrashReportNotifier", L"the application object's \"FATAL ERROR\" box",
     [](const SStartupObjects&) { SetCrashReportNotifier(ShowFatalErrorBox); }, [] { SetCrashReportNotifier(nullptr); }},
    {HookStep::kWindowClasses, "RegisterSlideWindowClass", L"the \"VTXSLIDE\" scroll area",
     [](const SStartupObjects&) { RegisterSlideWindowClass(); }, [] { UnregisterSlideWindowClass(); }},
    {HookStep::kWindowClasses, "RegisterBaseMenuBars", L"the soft-key bars of dialogs and sheets",
     [](const SStartupObjects&) { RegisterBaseMenuBars(); }, nullptr},
    {HookStep::kWindowClasses, "RegisterMenuPictures", L"the menu items' own pictures, and the menu's image list of them",
     [](const SStartupObjects&) {
       // The pictures come before the icons, because the menu's image list is made of them.
       RegisterMenuPictures();
       LoadMenuIcons();
     },
     [] {
       // The reverse of the set-up: the icon index goes while the pictures it was made from are
       // still registered.
       FreeMenuIconIndex();
       UnregisterMenuPictures();
     }},
    {HookStep::kWindowClasses, "RegisterAppDialogTemplates",
     L"the menu, message, question, exit, about and keyboard dialogs' templates",
     [](const SStartupObjects&) { RegisterAppDialogTemplates(); }, nullptr},
    {HookStep::kWindowClasses, "RegisterDeviceDialogTemplates", L"the device transfer dialog's templates",
     [](const SStartupObjects&) { RegisterDeviceDialogTemplates(); }, nullptr},
    {HookStep::kWindowClasses, "SetTerminalPortHook", L"the Reader's serial port lent to the serial terminal",
     [](const SStartupObjects&) { SetTerminalPortHook(&LendReaderPort); }, [] { SetTerminalPortHook(nullptr); }},
    {HookStep::kWindowClasses, "SetPageFileDialogs", L"the select-files, open-file and profile dialogs the settings pages open",
     [](const SStartupObjects&) { SetPageFileDialogs(MakePageFileDialogs()); }, [] { SetPageFileDialogs({}); }},
    {HookStep::kWindowClasses, "SetPageMenuChoice", L"the big-button menu a settings page offers a choice in",
     [](const SStartupObjects&) {
       // The hook's callers know the parent as a window handle, while the menu wants a window
       // object, so the handle is turned into one on each call. The table, the current value and
       // the title pass through as they are, and so does the chosen result.
       SetPageMenuChoice([](plat::HWND parent, const ComboTableRow* table, double current, const std::wstring& title) {
         return ChooseMenuRow(CWnd::FromHandle(parent), table, current, title);
       });
     },
     [] { SetPageMenuChoice(nullptr); }},
    {HookStep::kSettings, "SetProfileSaver", L"the settings in use written into a copied profile",
     [](const SStartupObjects&) {
       // The lambda looks at g_settings when a profile is copied and not when the hook is set, so
       // it works on the settings in use at that moment.
       CSelectProfileDlg::SetProfileSaver([](const std::wstring& path) {
         // SaveProfileFile wants a variable for this argument. What it leaves there is dropped, so
         // a caller of the saver learns only whether the saving succeeded.
         uint8_t refresh = 0;
         // The pointer is tested first: without settings the saver returns false and
         // SaveProfileFile is not called, so the caller sees the same answer as for a failed save.
         return g_settings && g_settings->SaveProfileFile(path, refresh);
       });
     },
     [] { CSelectProfileDlg::SetProfileSaver(nullptr); }},
    {HookStep::kWindowClasses, "SetTaskDeclarationHook", L"a task declared to a recorder by the device transfer dialog",
     [](const SStartupObjects&) {
       // The task is passed on by reference and not copied, so the caller has to keep it alive
       // until the dialog is over. The dialog's result goes straight back to that caller.
       SetTaskDeclarationHook([](plat::HWND parent, CNamedTask& task) {
         // The recorder is often the GPS input itself: its port is lent meanwhile.
         CPortLoan loan;
         // The result is worked out before the local loan is destroyed, so the whole dialog falls
         // within the loan. An unnamed temporary in its place would end at its own semicolon,
         // before the dialog opens.
         return RunTaskDeclaration(CWnd::FromHandle(parent), task);
       });
     },
     [] { SetTaskDeclarationHook(nullptr); }},
    {HookStep::kWindowClasses, "SetMapTaskEdits", L"the map's strokes edit the edit task while the map edits it",
     [](const SStartupObjects&) { SetMapTaskEdits(&MapTaskEdits()); }, [] { SetMapTaskEdits(nullptr); }},
    {HookStep::kWindowClasses, "SetBluetoothSetupHook", L"the Input page's \"Bluetooth...\": the Bluetooth serial set-up",
     [](const SStartupObjects&) { SetBluetoothSetupHook(&RunBluetoothSetupDialog); },
     [] { SetBluetoothSetupHook(nullptr); }},
    {HookStep::kPlatform, "SetMagneticDeclinationSource", L"the magnetic model for the units object",
     [](const SStartupObjects&) { SetMagneticDeclinationSource(&ComputeMagneticVariation); },
     [] {
       // The source is cleared before the model is deleted. The other way round, a declination
       // asked for between the two lines would still be sent to a model that is gone.
       SetMagneticDeclinationSource(nullptr);
       DeleteMagneticModel();
     }},
    {HookStep::kPlatform, "SetSettingsStore", L"the settings store for the language's fonts",
     [](const SStartupObjects& o) { g_localization.SetSettingsStore(o.store); },
     [] { g_localization.SetSettingsStore(nullptr); }},
    {HookStep::kPlatform, "SetScreenItemFactory", L"the map screen's drawing items, before the settings make the pages",
     [](const SStartupObjects&) { SetScreenItemFactory(MapScreenItemFactory()); },
     [] { SetScreenItemFactory(nullptr); }},
    {HookStep::kPlatform, "SetEngineSwitchSource", L"the flight computer's engine switch for the command bar's check mark",
     [](const SStartupObjects&) { SetEngineSwitchSource(&GetEngineSwitch); }, [] { SetEngineSwitchSource(nullptr); }},
    {HookStep::kPlatform, "SetTrafficSymbolSource", L"the traffic layer's targets drawn as the outlines of their types",
     [](const SStartupObjects&) { SetTrafficSymbolSource(MapTrafficSymbols()); }, [] { SetTrafficSymbolSource(nullptr); }},
    {HookStep::kPlatform, "SetUnitTextLookup", L"compass points in the pilot's language (by the translation's start)",
     nullptr, nullptr},
    {HookStep::kSettings, "SetAppStore", L"the settings' flags in the application settings store",
     [](const SStartupObjects& o) { CSettings::SetAppStore(o.store); }, [] { CSettings::SetAppStore(nullptr); }},
    {HookStep::kSettings, "SetIntervalSource", L"the recovery interval of the settings (by creating the settings)",
     nullptr, nullptr},
    {HookStep::kSettings, "SetProfileNotice", L"the profile's messages to the pilot",
     [](const SStartupObjects&) { SetProfileNotice(&ProgramProfileNotice); }, [] { SetProfileNotice(nullptr); }},
    {HookStep::kSettings, "SetPaletteSelector", L"the terrain palette of a map page's colour scheme",
     [](const SStartupObjects&) { CMapPage::SetPaletteSelector(&ProgramPaletteSelector); },
     [] { CMapPage::SetPaletteSelector(nullptr); }},
    {HookStep::kSettings, "SetDefaultFont", L"the settings' default font for text drawn without one",
     [](const SStartupObjects&) { CCanvas::SetDefaultFont(&g_settings->defaultFont); },
     [] { CCanvas::SetDefaultFont(nullptr); }},
    {HookStep::kSettings, "SetWaypointSymbolStrip", L"the waypoint styles' pictures at the screen's scale",
     [](const SStartupObjects&) {
       // Pictures only a watched screen shows.
       if (plat::IsScreenWatched()) MakeWaypointSymbolStrips();
     },
     [] { FreeWaypointSymbolStrips(); }},
    {HookStep::kSettings, "SetDefaultZoneSource", L"the configured default zones for task points",
     [](const SStartupObjects&) { SetDefaultZoneSource(&SettingsDefaultZone); }, [] { SetDefaultZoneSource(nullptr); }},
    {HookStep::kSettings, "SetProfileTaskStore", L"the profile's \"Task\" section into the active task",
     [](const SStartupObjects&) {
       // A static, because the hook is given only its address: a plain local would be gone as soon
       // as the lambda returns. It is made when this row first runs, with the active task of that
       // moment, and a later registration uses the same object again.
       static CProfileTaskStore store{GetActiveTask()};
       SetProfileTaskStore(&store);
     },
     [] { SetProfileTaskStore(nullptr); }},
    {HookStep::kSettings, "SetProfileTargetStore",
     L"the map view's navigation target into the profile's \"Target\" section; the stored one among the recent targets",
     [](const SStartupObjects&) {
       // Made at the kSettings step and not at program load. The undo takes away only the pointer;
       // the object itself lives on until the statics are destroyed at the program's exit.
       static CProfileTargetStore store;
       SetProfileTargetStore(&store);
     },
     [] { SetProfileTargetStore(nullptr); }},
    {HookStep::kSettings, "SetTaskQuestionHook", L"the task's questions to the pilot in a Yes/No box",
     [](const SStartupObjects&) { SetTaskQuestionHook(&AskPilotYesNo); }, [] { SetTaskQuestionHook(nullptr); }},
    {HookStep::kSettings, "SetOneTimeNoticeHook", L"the map view's one-time notices in the box with \"Do not show this again\"",
     [](const SStartupObjects&) { SetOneTimeNoticeHook(&ShowOneTimeNotice); }, [] { SetOneTimeNoticeHook(nullptr); }},
    {HookStep::kSettings, "SetWpQuestionBox", L"the waypoint checks' questions in the Yes/No and five-button boxes",
     [](const SStartupObjects&) { SetWpQuestionBox(&DialogWpQuestionBox()); }, [] { SetWpQuestionBox(nullptr); }},
    {HookStep::kSettings, "SetTargetTerrain", L"the terrain under the navigation target's glide path",
     [](const SStartupObjects&) { SetTargetTerrain(&GetTerrain()); }, [] { SetTargetTerrain(nullptr); }},
    {HookStep::kSettings, "SetTerrainKindSource", L"the open terrain map's object kinds for the scheme properties",
     [](const SStartupObjects&) {
       // IsOpen is asked first, so with no terrain map open the answer is false for whatever kind
       // is asked about, and HasElement is not called on a closed map. The terrain is looked up on
       // each call, so a map opened after start-up counts without setting the hook again.
       SetTerrainKindSource([](int32_t kind) { return GetTerrain().IsOpen() && GetTerrain().HasElement(kind); });
     },
     [] { SetTerrainKindSource(nullptr); }},
    {HookStep::kSettings, "SetTargetWind", L"the wind profile's mean wind for the navigation target",
     [](const SStartupObjects&) {
       // The wind profile is bound when this row first runs. Setting the hook again later does not
       // bind another one, since a static's initialiser runs once.
       static CProfileTargetWind wind{GetWindProfile()};
       SetTargetWind(&wind);
     },
     [] { SetTargetWind(nullptr); }},
    {HookStep::kSettings, "SetWpTargetCodeFormatter", L"the target code column of the waypoint list",
     [](const SStartupObjects&) {
       // The text goes back through the first argument, which is overwritten and not added to.
       SetWpTargetCodeFormatter([](std::wstring& out, double longitude, double latitude) {
         // Longitude comes before latitude here as in the hook's own arguments. Both are doubles,
         // so swapping them would compile and give the code of another place.
         out = FormatTargetCode(longitude, latitude);
       });
     },
     [] { SetWpTargetCodeFormatter(nullptr); }},
    {HookStep::kWorkerThreads, "SetPortOpeningHook", L"the port's first opening marked for the failed-connection question",
     [](const SStartupObjects&) { SetPortOpeningHook(&MarkPortOpening); },
     [] {
       // The hook is cleared first, so that no port opening reaches MarkPortOpening once the
       // target of its mark is gone.
       SetPortOpeningHook(nullptr);
       // The row's own enact sets no target, yet its undo drops it: the target must not outlast
       // the hook that marks it.
       SetPortMarkTarget(nullptr, L"");
     }},
    {HookStep::kWorkerThreads, "SetNotifyQueue", L"the notification queue with its Sound thread",
     [](const SStartupObjects& o) { SetNotifyQueue(o.queue); }, [] { SetNotifyQueue(nullptr); }},
    {HookStep::kWorkerThreads, "SetUiHost", L"notices of the user-interface bases into the queue",
     [](const SStartupObjects&) { SetUiHost(&ProgramUiHost()); }, [] { SetUiHost(nullptr); }},
    {HookStep::kWorkerThreads, "SetFlightServices", L"the terrain and the flight events",
     [](const SStartupObjects& o) { SetFlightServices(&ProgramFlightServices()); },
     [] { SetFlightServices(nullptr); }},
    {HookStep::kWorkerThreads, "SetOptimizedFlightSource", L"the distance optimiser's route, triangle and FAI area on the map",
     [](const SStartupObjects&) { SetOptimizedFlightSource(&ProgramOptimizedFlight()); },
     [] { SetOptimizedFlightSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetEteSource", L"the flight computer's thermal climb and cruise speed",
     [](const SStartupObjects&) { CGliderPolar::SetEteSource(&ProgramFlightComputer()); },
     [] { CGliderPolar::SetEteSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetLogSink", L"named wind measurements into the flight file",
     [](const SStartupObjects&) { CWindProfile::SetLogSink(&CFlightLogger::LogWind); },
     [] { CWindProfile::SetLogSink(nullptr); }},
    {HookStep::kWorkerThreads, "SetLoggerRecordSink", L"the traffic device's records into the flight file",
     [](const SStartupObjects& o) { SetLoggerRecordSink(o.trafficRecords); }, [] { SetLoggerRecordSink(nullptr); }},
    {HookStep::kWorkerThreads, "RegisterInstrumentHandlers", L"the instruments' and traffic devices' sentences",
     [](const SStartupObjects&) { RegisterInstrumentHandlers(); }, [] { UnregisterInstrumentHandlers(); }},
    {HookStep::kWorkerThreads, "RegisterSentenceHandler",
     L"the instrument and traffic sentences (by RegisterInstrumentHandlers)", nullptr, nullptr},
    {HookStep::kWorkerThreads, "RegisterFastVarioHandler",
     L"the instruments' fast vario sentences for the tone (by RegisterInstrumentHandlers)", nullptr, nullptr},
    {HookStep::kWorkerThreads, "SetDeviceProgramHooks",
     L"the flight's start time, the speaker volume and the take-off elevation for the instruments",
     [](const SStartupObjects&) {
       // A static for the sake of its address, which the instruments' code is given. This row
       // stands before the one that hands over the instrument manager, so the hooks are there when
       // the manager comes, and in the undo the manager goes before them.
       static CFlightInstrumentHooks hooks;
       SetDeviceProgramHooks(&hooks);
     },
     [] { SetDeviceProgramHooks(nullptr); }},
    {HookStep::kWorkerThreads, "SetDeviceManager", L"the instrument manager (its 100 ms step in the receiver run)",
     [](const SStartupObjects& o) { SetDeviceManager(o.devices); }, [] { SetDeviceManager(nullptr); }},
    {HookStep::kWorkerThreads, "SetDeviceWindows", L"the window layer that carries the instrument manager's notices to windows",
     [](const SStartupObjects&) { SetDeviceWindows(&WindowLayerDeviceWindows()); }, [] { SetDeviceWindows(nullptr); }},
    {HookStep::kWorkerThreads, "SetInstrumentOutput", L"settings to the instruments (by the receiver run, through the Reader)",
     nullptr, nullptr},
    {HookStep::kWorkerThreads, "SetDialogFixSource", L"the Reader for the go-to list's fixes (by the receiver run, while it runs)",
     nullptr, nullptr},
    {HookStep::kWorkerThreads, "SetStfListener", L"the polar's speed to fly for the tone",
     [](const SStartupObjects&) { CGliderPolar::SetStfListener(&ProgramStfListener); },
     [] { CGliderPolar::SetStfListener(nullptr); }},
    {HookStep::kWorkerThreads, "SetFixServices", L"the flight computer's trace, wind and polar for fix assembly",
     [](const SStartupObjects&) { SetFixServices(&ProgramFlightComputer()); }, [] { SetFixServices(nullptr); }},
    {HookStep::kWorkerThreads, "SetFixProcessingHooks",
     L"the flight computer's trace, wind, statistics and thermals for fix processing",
     [](const SStartupObjects&) { SetFixProcessingHooks(&ProgramFlightComputer()); },
     [] { SetFixProcessingHooks(nullptr); }},
    {HookStep::kWorkerThreads, "SetLoggerStateSource", L"the flight logger's state for fix processing",
     [](const SStartupObjects& o) { SetLoggerStateSource(o.readerServices); }, [] { SetLoggerStateSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetTaskNavHost",
     L"the notification queue, flight logger, statistics and trace for the task navigator",
     [](const SStartupObjects& o) { SetTaskNavHost(o.readerServices ? &o.readerServices->TaskHost() : nullptr); },
     [] { SetTaskNavHost(nullptr); }},
    {HookStep::kWorkerThreads, "SetIgcReplayFactory", L"the IGC replay of the Reader's input mode 3",
     [](const SStartupObjects&) { SetIgcReplayFactory(&CreateIgcReplaySource); },
     [] { SetIgcReplayFactory(nullptr); }},
    {HookStep::kWorkerThreads, "SetBtDeviceManager",
     L"the Bluetooth devices and radio over BlueZ (said when there is no adapter)",
     [](const SStartupObjects&) {
       // One manager for the whole run, made at the kWorkerThreads step, so a start that ends
       // before that step does not touch Bluetooth.
       static CBlueZDeviceManager manager;
       // A false result does not stop the start-up: it only chooses the message below, and the
       // program goes on without an adapter.
       const bool started = manager.Start();
       // Says either that the adapter is ready or what the problem with it is. The second text is
       // a std::wstring, so the literal of the first becomes one too and Say gets the same type
       // both ways.
       Say(started ? L"bluetooth: adapter ready" : L"bluetooth: " + manager.GetAdapterProblem());
       // Set even when Start failed, so callers find a manager and not a null pointer. The undo
       // clears this pointer and leaves the manager object itself alone until the program's exit.
       SetBtDeviceManager(&manager);
     },
     [] { SetBtDeviceManager(nullptr); }},
    {HookStep::kWorkerThreads, "SetLoadedListener", L"the traffic targets look their names up again once the aliases are loaded",
     [](const SStartupObjects&) {
       // Has to be in place before the load starts, which the next row does; set after it, a quick
       // load could finish with nobody listening and the targets would keep their old names. The
       // container is looked up when the load reports, so nothing is captured. The loaded flag
       // goes on to RefreshBuddyFlags as it comes.
       GetRadarAlias().SetLoadedListener([](bool loaded) { GetRadarContainer().RefreshBuddyFlags(loaded); });
     },
     [] { GetRadarAlias().SetLoadedListener(nullptr); }},
    {HookStep::kWorkerThreads, "SetTrafficSink",
     L"the traffic container for the traffic sentences, its alias database loading on its own thread",
     [](const SStartupObjects&) {
       // Returns while the aliases are still loading, so traffic sentences can arrive before the
       // names are known. The listener set by the row above has the targets look their names up
       // again at the end of the load.
       GetRadarAlias().StartBackgroundLoad(RadarFolder());
       // Comes after the load was started, so by the time the first target arrives through the
       // sink its names are at least on their way.
       SetTrafficSink(&GetRadarContainer());
     },
     [] {
       // The sink goes first, so that sentences no longer bring targets to the container while the
       // aliases are being saved.
       SetTrafficSink(nullptr);
       // Written to the folder they were loaded from, so the next start finds them. This undo runs
       // before the one that clears the loaded listener, since its row stands after that one.
       GetRadarAlias().Save(RadarFolder());
     }},
    {HookStep::kWorkerThreads, "SetTrafficCodesSource", L"the traffic container's targets for the recent-traffic list",
     [](const SStartupObjects&) { SetTrafficCodesSource(&CurrentTrafficCodes); },
     [] { SetTrafficCodesSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetAirspaceActions",
     L"the notification box's airspace buttons on the warning pass (by the receiver run, which owns the pass)",
     nullptr, nullptr},
    {HookStep::kWorkerThreads, "SetWarnedAirspaceLayer",
     L"the map view's warned airspaces from the warning pass (by the receiver run, which owns the pass)", nullptr,
     nullptr},
    {HookStep::kWorkerThreads, "SetViewTargetThread",
     L"the map view's navigation target handed to the \"Target\" thread (by the receiver run, which owns the thread)",
     nullptr, nullptr},
    {HookStep::kWorkerThreads, "AddWindow",
     L"the map view's window, told by the \"Target\" thread when the thermal assistant asks for the thermal view "
     L"(by the receiver run, which owns the thread)",
     nullptr, nullptr},
    {HookStep::kWorkerThreads, "SetNotamRefreshSource",
     L"the NOTAM filter's renewal of the \"Target\" thread's airspaces (by the receiver run, which owns the thread)",
     nullptr, nullptr},
    {HookStep::kWorkerThreads, "SetWarningRedrawNotifier",
     L"the warning pass's redraw of the map's airspaces when an airspace's warnings go off or on",
     [](const SStartupObjects&) { SetWarningRedrawNotifier([] { CMapView::PostApplyChanges(kAirspaceRedrawBits); }); },
     [] { SetWarningRedrawNotifier(nullptr); }},
    {HookStep::kWorkerThreads, "SetTapAirspacesSource", L"the airspaces of the database under a tap on the map",
     [](const SStartupObjects&) { SetTapAirspacesSource(&CreateTapAirspaces); },
     [] { SetTapAirspacesSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetMapAirspaceLayer", L"the airspaces of the database in the \"Map\" thread's buffers",
     [](const SStartupObjects&) {
       // Takes the airspace database when this row first runs and serves the rest of the run. The
       // row must stay above the one that starts the "Map" thread, so that the thread finds the
       // layer from its first picture on.
       static CMapAirspaceLayer layer{GetAirspaceDatabase()};
       SetMapAirspaceLayer(&layer);
     },
     [] { SetMapAirspaceLayer(nullptr); }},
    {HookStep::kWorkerThreads, "SetThermalPainterFactory", L"the thermal list's marks on the map",
     [](const SStartupObjects&) { SetThermalPainterFactory(&CreateThermalMarkPainter); },
     [] { SetThermalPainterFactory(nullptr); }},
    {HookStep::kWorkerThreads, "SetMiniMapAirspacesFactory", L"the airspaces of the database in the dialogs' mini maps",
     [](const SStartupObjects&) { SetMiniMapAirspacesFactory(&CreateMiniMapAirspaces); },
     [] { SetMiniMapAirspacesFactory(nullptr); }},
    {HookStep::kWorkerThreads, "SetSideViewAirspaces", L"the airspaces the side view's course line cuts",
     [](const SStartupObjects&) {
       // A second object over the same database, apart from the map's layer: the side view asks
       // for a cut along the course line, not for an area. Both only get their pointer cleared in
       // the undo and are destroyed with the other statics.
       static CSideViewCut cut{GetAirspaceDatabase()};
       SetSideViewAirspaces(&cut);
     },
     [] { SetSideViewAirspaces(nullptr); }},
    {HookStep::kWorkerThreads, "SetMapWaypointSelector", L"the program's waypoints in each \"Map\" thread buffer",
     [](const SStartupObjects&) {
       // The next row starts the "Map" thread, so the selector has to be set here, before the
       // thread can ask for waypoints. In the undo the order turns round by itself: StopMapThread
       // runs first, and only then are this pointer and the airspace layer's cleared. Moving the
       // thread's row up would break both ends.
       static CMapWaypointSelector selector;
       SetMapWaypointSelector(&selector);
     },
     [] { SetMapWaypointSelector(nullptr); }},
    {HookStep::kWorkerThreads, "SetMapBackground", L"the \"Map\" thread started, its buffers the map view's background",
     [](const SStartupObjects&) { StartMapThread(); }, [] { StopMapThread(); }},
    {HookStep::kWorkerThreads, "SetViewHooks", L"page and zoom changes redraw the map view",
     [](const SStartupObjects&) {
       // Stands after the row that starts the "Map" thread, so a page or zoom change asks for a
       // redraw only once there is a thread to draw it. For the same reason the undo takes these
       // hooks away before it stops the thread.
       static CMapViewHooks hooks;
       CSettings::SetViewHooks(&hooks);
     },
     [] { CSettings::SetViewHooks(nullptr); }},
    {HookStep::kWorkerThreads, "SetMapViewSizeSource", L"the map view's size for the navbox flow",
     [](const SStartupObjects&) { SetMapViewSizeSource(&CMapView::PaneSize); },
     [] { SetMapViewSizeSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetNavBoxAirspace",
     L"the navboxes' nearest airspaces from the warning pass (by the receiver run, which owns the pass)", nullptr,
     nullptr},
    {HookStep::kWorkerThreads, "SetTaskEventSink",
     L"the task navigator's next point as the map view's target (its other notices wait for the dialogs)",
     [](const SStartupObjects&) { SetTaskEventSink(&CMapView::PostTaskNotice); }, [] { SetTaskEventSink(nullptr); }},
    {HookStep::kWorkerThreads, "SetWorkerPauseHook",
     L"the map view's commands and drags pause the worker threads",
     [](const SStartupObjects&) {
       // One callback serves both directions: true pauses, false resumes. The application object
       // is fetched on each call, so none is needed at the time the hook is set.
       CMapView::SetWorkerPauseHook([](bool pause) {
         // A caller that pauses has to call again with false, as nothing in this callback resumes
         // the threads by itself.
         if (pause) GetApp().PauseWorkerThreads();
         else GetApp().ResumeWorkerThreads(0);
       });
     },
     [] { CMapView::SetWorkerPauseHook(nullptr); }},
    {HookStep::kWorkerThreads, "SetFlightLoggingSource", L"the flight logger's state for the map view's pan time-out",
     [](const SStartupObjects&) { CMapView::SetFlightLoggingSource([] { return ProgramExit().IsLogging(); }); },
     [] { CMapView::SetFlightLoggingSource(nullptr); }},
    {HookStep::kWorkerThreads, "SetReaderServices",
     L"fix processing, the no-data notice and the flight logger for the Reader",
     [](const SStartupObjects& o) { SetReaderServices(o.readerServices); }, [] { SetReaderServices(nullptr); }},
};

// A hook that is left unset for now. The entry is text alone, with no function to call, so it
// changes nothing in how the program runs.
struct SWaiting {
  const char* function;
  // What has to exist before the hook can be set. It is the one explanation that both the log and
  // the printed listing give.
  const wchar_t* waitingFor;
  // How the program behaves while the hook is unset. Only the log line of SayWaitingHooks has it;
  // PrintHookTable leaves it out.
  const wchar_t* meanwhile;
};

// Once a hook here gets its implementation, its entry has to move to kRegistered by hand. The two
// tables are not compared, so a hook left in both would be reported as registered and as waiting.
const SWaiting kWaiting[] = {
    {"SetXmlErrorSink", L"the application object's message boxes", L"errors go to the error stream"},
    {"SetIdleHook", L"the application object's message loop", L"modal loops sleep when their queue is empty"},
    {"SetGestureFeedback", L"the map view", L"gesture feedback is drawn on the screen itself"},
    {"SetMoveToFront", L"the map view", L"the navbox list cannot bring an item to the front"},
    {"SetColourTableFree", L"the map screen's terrain drawing, which makes a page's colour table",
     L"pages hold no colour table"},
};

// A function whose name looks like a start-up hook but which is called elsewhere: by an owner for
// each of its objects, by a library at its own start, or by another registration. Its text goes to
// the printed listing and not to the log.
struct SNotStartup {
  const char* function;
  // Names the caller, or says for which kind of object the function is called.
  const wchar_t* why;
};

// Many entries name the function that calls them, so a dialog's templates can be followed up to a
// row of kRegistered. RegisterSaveAsTemplates is called by RegisterProfileTemplates, that by
// RegisterFileDialogTemplates, and that by RegisterAppDialogTemplates, which the kWindowClasses
// step runs. A new templates function belongs here under its direct caller, and needs no row
// above.
const SNotStartup kNotStartup[] = {
    {"SetSheetCursorsSource", L"the wizard's PropSheetCursors, set by its start-up; here the profile's is used"},
    {"SetFileFontHeightSource", L"the wizard's FileFontHeight, set by its start-up; here the profile's is used"},
    {"RegisterTodayItem", L"an installer's copy of a built item library (today-host --register); the program installs its own item"},
    {"SetTranslateHook", L"per driver library: its own string resources, set by the library's start"},
    {"SetCreationHook", L"one-shot, set by each window the framework creates"},
    {"SetMenuBarLabelHook", L"per window"},
    {"SetMigrationSource", L"per settings store, set by its owner"},
    {"SetTickSource", L"per nearest-landable search (tests move its clock)"},
    {"SetSource", L"per task point: the waypoint it stands for"},
    {"RegisterWindow", L"per window: each view that wants the instruments' messages"},
    {"SetFailureNotice", L"per flight-file writer, set by the flight logger that owns it"},
    {"SetRecoveryNotice", L"per flight-file writer, set by the flight logger that owns it"},
    {"RegisterClass", L"window layer: each window class where it is defined"},
    {"RegisterControlClasses", L"window layer: on first need"},
    {"RegisterRuntimeClass", L"window layer: by each run-time class's declaration"},
    {"RegisterHotKey", L"window layer: the frame's hardware keys"},
    {"RegisterDialogTemplate", L"window layer: by each dialog's template"},
    {"RegisterImageResource", L"window layer: by each picture resource"},
    {"RegisterImageResourceFile", L"window layer: by each picture resource"},
    {"RegisterMenuResource", L"window layer: by each menu resource"},
    {"Register", L"drawing layer: its own table of drawing objects"},
    {"SetDriverMessageBoxHandler", L"the frame's UI thread once the frame is up (OfferDriverBoxes), withdrawn before it closes"},
    {"SetDrvDataCodec", L"each driver library registers its declaration codec at its own start"},
    {"RegisterMessageTemplates", L"one dialog's templates, by RegisterAppDialogTemplates"},
    {"RegisterSplashTemplates", L"the splash window's templates, by RegisterAppDialogTemplates"},
    {"RegisterAirspaceDialogTemplates", L"the airspace and NOTAM dialogs' templates, by RegisterAppDialogTemplates"},
    {"RegisterAirspaceEditTemplates", L"one dialog's templates, by RegisterAirspaceDialogTemplates"},
    {"RegisterAirspaceDetailsTemplates", L"one dialog's templates, by RegisterAirspaceDialogTemplates"},
    {"RegisterNotamTemplates", L"one dialog's templates, by RegisterAirspaceDialogTemplates"},
    {"RegisterNotamFilterTemplates", L"one dialog's templates, by RegisterAirspaceDialogTemplates"},
    {"RegisterNoticeTemplates", L"one dialog's templates, by RegisterAppDialogTemplates"},
    {"RegisterDeviceTransferTemplates", L"one dialog's templates, by RegisterDeviceDialogTemplates"},
    {"RegisterMenuTemplates", L"one dialog's templates, by RegisterAppDialogTemplates"},
    {"RegisterExitTemplates", L"one dialog's templates, by RegisterAppDialogTemplates"},
    {"RegisterAboutTemplates", L"one dialog's templates, by RegisterAppDialogTemplates"},
    {"RegisterKeyboardTemplates", L"one dialog's templates, by RegisterAppDialogTemplates"},
    {"RegisterSettingsSheetMenu", L"the settings sheet's soft keys, by RegisterAppDialogTemplates"},
    {"RegisterSettingsPageTemplates", L"the settings pages' templates, by RegisterAppDialogTemplates"},
    {"RegisterTaskDialogTemplates", L"the task dialogs' templates, by RegisterAppDialogTemplates"},
    {"RegisterTaskDlgTemplates", L"the task editor's templates, by RegisterTaskDialogTemplates"},
    {"RegisterTaskPointTemplates", L"the task point dialog's templates, by RegisterTaskDialogTemplates"},
    {"RegisterTaskCopyTemplates", L"the stored-task chooser's templates, by RegisterTaskDialogTemplates"},
    {"RegisterTaskOptionsTemplates", L"the task options' templates, by RegisterTaskDialogTemplates"},
    {"RegisterTaskStartsTemplates", L"the alternative start points' templates, by RegisterTaskDialogTemplates"},
    {"RegisterTeamTemplates", L"the team code dialogs' templates, by RegisterAppDialogTemplates"},
    {"RegisterFileDialogTemplates", L"the file and profile dialogs' templates, by RegisterAppDialogTemplates"},
    {"RegisterSelectFilesTemplates", L"one dialog's templates, by RegisterFileDialogTemplates"},
    {"RegisterFileDetailsTemplates", L"one dialog's templates, by RegisterFileDialogTemplates"},
    {"RegisterReplayTemplates", L"one dialog's templates, by RegisterFileDialogTemplates"},
    {"RegisterFileOpenTemplates", L"one dialog's templates, by RegisterFileDialogTemplates"},
    {"RegisterProfileTemplates", L"the profile dialogs' templates, by RegisterFileDialogTemplates"},
    {"RegisterSaveAsTemplates", L"one dialog's templates, by RegisterProfileTemplates"},
    {"RegisterSelectTemplates", L"the set-up wizard's templates, by RegisterProfileTemplates"},
    {"RegisterFlightDialogTemplates", L"the flight properties' templates, by RegisterAppDialogTemplates"},
    {"RegisterCursorInfoTemplates", L"the cursor-info pages' templates, by RegisterAppDialogTemplates"},
    {"RegisterEteTemplates", L"one dialog's templates, by RegisterFlightDialogTemplates"},
    {"RegisterSoaringBeginTemplates", L"one dialog's templates, by RegisterFlightDialogTemplates"},
    {"RegisterStartSettingsTemplates", L"one dialog's templates, by RegisterFlightDialogTemplates"},
    {"RegisterWaypointDialogTemplates", L"the waypoint dialogs' templates, by RegisterAppDialogTemplates"},
    {"RegisterGotoTemplates", L"one dialog's templates, by RegisterWaypointDialogTemplates"},
    {"RegisterWindTemplates", L"one dialog's templates, by RegisterWaypointDialogTemplates"},
    {"RegisterWpDetailTemplates", L"one dialog's templates, by RegisterWaypointDialogTemplates"},
    {"RegisterWpEditTemplates", L"one dialog's templates, by RegisterWaypointDialogTemplates"},
    {"RegisterUtmTemplates", L"one dialog's templates, by RegisterWaypointDialogTemplates"},
    {"RegisterWpFilterTemplates", L"the filter sheet's pages and soft keys, by RegisterWaypointDialogTemplates"},
    {"RegisterPolarTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterFilesTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterLogTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterAirspaceTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterInputTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterFlightTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterHardwareTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterComOptionsTemplates", L"the serial port options' templates, by RegisterHardwareTemplates"},
    {"RegisterTerminalTemplates", L"the serial terminal's templates, by RegisterHardwareTemplates"},
    {"RegisterFontsTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterCommandsTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterBuddiesTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterRadarTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterLx1600Templates", L"the two LX160x pages' templates, by RegisterSettingsPageTemplates"},
    {"RegisterUnitsTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterVarioTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterWarningsTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterThermalTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterWaypointsTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterOptTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterTaskTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterNavboxesTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterNavBoxPropTemplates", L"the navbox properties dialog's templates, by RegisterNavboxesTemplates"},
    {"RegisterMapTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterSchemeTemplates", L"the colour scheme dialogs' templates, by RegisterMapTemplates"},
    {"RegisterUITemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterMenuPageTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterMiscTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterSymbolsTemplates", L"one settings page's templates, by RegisterSettingsPageTemplates"},
    {"RegisterFileCheckTemplates", L"the file check's templates, by RegisterFilesTemplates"},
    {"RegisterSelectActionTemplates", L"the \"Select action\" dialog's templates, by RegisterCommandsTemplates"},
    {"RegisterBuddyTemplates", L"the buddy dialog's templates, by RegisterBuddiesTemplates"},
    {"RegisterFanetSetupTemplates", L"the FANET set-up dialog's templates, by RegisterRadarTemplates"},
    {"RegisterPage", L"the settings pages' template builder, by each page's own registration"},
    {"RegisterListPage", L"the builder of list pages' templates, by each list page's own registration"},
    {"SetXmlSaveFailedHook", L"each driver library: a settings file that does not save is logged and its folder tested"},
    {"RegisterWizardTemplates", L"the recorder wizard fetchwing registers its pages at its own start"},
    {"RegisterOptionsTemplates", L"the recorder wizard fetchwing registers its options sheet's pages at its own start"},
    {"RegisterWizardUnitsTemplates", L"the recorder wizard's Units page, by its RegisterOptionsTemplates"},
    {"RegisterBluetoothSetupTemplates", L"one dialog's templates, by RegisterDeviceDialogTemplates"},
};

// The rows registered so far, oldest first. It points into kRegistered, which lives as long as the
// program, so the pointers stay good. No lock guards the list: registering and unregistering have
// to happen on one thread, or at least not at the same time.
std::vector<const SRegistered*>& Done() {
  // Made on first use, so it does not depend on the order in which the statics of different source
  // files are set up.
  static std::vector<const SRegistered*> done;
  return done;
}

// The function names are narrow literals while the log's texts are wide, so a name has to be
// widened before it can be joined to them.
std::wstring Wide(const char* text) { return plat::Utf8ToWide(text); }

}  // namespace

// Called once per step, in start-up order. A second call for the same step sets its hooks again
// and lists its rows twice, so their undo would run twice as well. What the members of objects
// point to has to live until UnregisterHooks, as rows pass those pointers on. Before the kSettings
// step g_settings must exist, because a row takes the address of its default font.
void RegisterHooks(HookStep step, const SStartupObjects& objects) {
  for (const SRegistered& hook : kRegistered) {
    // The whole table is searched for each step, and rows of the same step run in table order.
    // That order matters: the alias listener is set before the load that reports to it, and the
    // map's layers before the thread that draws them.
    if (hook.step != step) continue;
    // Null for a hook that another call sets, such as SetUnitTextLookup, which the translation's
    // start registers. Such a row is still listed and logged below.
    if (hook.enact) hook.enact(objects);
    // Listed only after enact has returned, so an enact that leaves by an exception is not undone
    // later. The order of this list is the order of the calls, and it alone decides how things are
    // undone.
    Done().push_back(&hook);
    // For SetSettingsStore this gives "hook SetSettingsStore: registered (the settings store for
    // the language's fonts)". Rows without an enact read the same, and their purpose says in
    // brackets who does the registering.
    Note(L"hook " + Wide(hook.function) + L": registered (" + hook.purpose + L")");
  }
}

// Undoes what was registered and no more: after a start that broke off following the kPlatform
// step, the rows of later steps are not in the list and stay untouched. It has to run while the
// objects behind the hooks still exist, since some undo functions do real work, such as stopping
// the "Map" thread and saving the aliases.
void UnregisterHooks() {
  // Newest first. When kWorkerThreads was the last step, the Reader's services go first, as theirs
  // is the last row of that step; the map's pause hook follows later, then the "Map" thread, and
  // the layers it draws after that. Rows without an undo are passed over.
  for (auto it = Done().rbegin(); it != Done().rend(); ++it)
    if ((*it)->undo) (*it)->undo();
  // Emptied so that a second call finds nothing to undo, and so that hooks registered again later
  // start a fresh list.
  Done().clear();
}

// Only reads the table, so it can be called at whatever point of the start-up suits the log, and
// calling it again repeats the same lines.
void SayWaitingHooks() {
  // For SetIdleHook the line reads "hook SetIdleHook: waiting for the application object's message
  // loop; meanwhile modal loops sleep when their queue is empty".
  for (const SWaiting& hook : kWaiting)
    Note(L"hook " + Wide(hook.function) + L": waiting for " + hook.waitingFor + L"; meanwhile " + hook.meanwhile);
}

// Prints the three tables to standard output, one line per entry: the table's word, a space, the
// function, a tab and the explanation. It reads the tables and not the list of Done, so
// "registered" means that the program has a row for the hook, and the output is the same before
// start-up as after it.
void PrintHookTable() {
  // The wide text is turned into UTF-8 for the narrow printf. The temporary string behind c_str()
  // lives until the end of the whole call, so the pointer is good while printf reads it.
  for (const SRegistered& hook : kRegistered)
    std::printf("registered %s\t%s\n", hook.function, plat::WideToUtf8(hook.purpose).c_str());
  // Only what the hook waits for is printed, which keeps these lines in the same two columns as
  // the others.
  for (const SWaiting& hook : kWaiting)
    std::printf("waiting %s\t%s\n", hook.function, plat::WideToUtf8(hook.waitingFor).c_str());
  // Comes last and is by far the longest part. With it, a reader who looks for a registering
  // function can tell one that is called elsewhere on purpose from one that has been forgotten.
  for (const SNotStartup& hook : kNotStartup)
    std::printf("not-startup %s\t%s\n", hook.function, plat::WideToUtf8(hook.why).c_str());
}

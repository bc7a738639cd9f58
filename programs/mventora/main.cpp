// mVentora's entry. It grows into the full start-up; for now it starts what exists
// (pool, device root, program log, crash report, the program's settings store, the
// hooks lower code reaches higher code through), says what it did, then reads the
// receiver (or plays a sample flight).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"
#include "core/thread/CrashReport.h"
#include "core/io/FileSystem.h"
#include "core/geo/MagneticDeclinationSource.h"
#include "core/memory/FixedAllocPool.h"
#include "core/text/DayNumber.h"
#include "core/thread/LogFile.h"
#include "flight/MagneticModel.h"
#include "platform/device_root.h"
#include "platform/text.h"
#include "programs/mventora/SampleFlight.h"
#include "flight/fix/FixProcessingHooks.h"
#include "igc/logger/IgcLogger.h"
#include "igc/logger/LoggingReaderServices.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/sound/WaveOut.h"
#include "flight/computer/InstrumentHooks.h"
#include "input/device/DeviceManager.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/instrument/TrafficSink.h"

namespace {
void Say(const std::wstring& text) {
  std::printf("mVentora: %s\n", plat::WideToUtf8(text).c_str());
  LogWrite(text);
}

// The units object asks the magnetic model through its source; a declination
// that comes back valid shows the model is reached.
bool MagneticModelReached() {
  bool valid = false;
  GetMagneticDeclination(true, 0.82, 0.15, 0.5, NowUtc(), valid);
  return valid;
}

// Every hook start-up registers, in one place: lower code reaches higher code
// through these. A hook still waiting says what will register it; until then
// its default stands.
struct CStartupHook {
  const wchar_t* name;
  const wchar_t* waitingFor;  // null once start-up registers it
  const wchar_t* meanwhile;
};
constexpr CStartupHook kWaitingHooks[] = {
    {L"crash report notifier", L"the application object's FATAL ERROR box",
     L"the report goes to the error stream and ends the program"},
    {L"XML error sink", L"the application object's message boxes", L"errors go to the error stream"},
    {L"settings application host", L"the application object", L"the registry store holds nothing"},
    {L"units text lookup", L"the translation service's start (it registers itself)",
     L"compass points stay in English"},
    {L"flight logger's declared task", L"the task model", L"flight files carry no task"},
    {L"traffic sink", L"the traffic container", L"traffic sentences keep only the alarm level"},
    {L"device program hooks' speaker volume and take-off elevation", L"the sound output and the flight state",
     L"instruments neither set the speaker volume nor learn the take-off elevation"},
    {L"instrument windows, targets and setting changes", L"the map view and the flight dialogs",
     L"instrument values reach the device manager only"},
};

// Registered here, undone in reverse when the program ends.
class CStartupHooks {
 public:
  CStartupHooks() { SetMagneticDeclinationSource(&ComputeMagneticVariation); }
  ~CStartupHooks() {
    SetMagneticDeclinationSource(nullptr);
    DeleteMagneticModel();
  }
  void Report() const {
    Say(std::wstring(L"hook magnetic model for the units object: ") +
        (MagneticModelReached() ? L"registered" : L"registered, but the model cannot be built"));
    for (const CStartupHook& hook : kWaitingHooks)
      Say(std::wstring(L"hook ") + hook.name + L": waiting for " + hook.waitingFor + L"; meanwhile " +
          hook.meanwhile);
  }
};
}  // namespace

int main(int argc, char** argv) {
  SReceiverRun receiver;
  receiver.sample = MV_SAMPLE_FLIGHT;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: mventora [--root DIR] [--headless] [--port DEVICE [--baud N]] [--sample LOG] [--speed X]\n"
                "  without --port a sample flight is played through a pseudo-terminal");
      return 0;
    }
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--port") == 0 && hasValue) receiver.port = argv[++i];
    else if (std::strcmp(argv[i], "--baud") == 0 && hasValue) receiver.baud = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--sample") == 0 && hasValue) receiver.sample = argv[++i];
    else if (std::strcmp(argv[i], "--speed") == 0 && hasValue) receiver.speed = std::atof(argv[++i]);
  }
  InitFixedAllocPool();
  if (plat::InitDeviceRoot(argc, argv) != 0) {
    std::fprintf(stderr, "mVentora: the device root folder cannot be made\n");
    return -1;
  }
  plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora.exe");
  CreateFolderPath(L"\\Program Files\\mVentora");
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  const bool crashReport = InitCrashReport();
  Say(L"device root " + plat::Utf8ToWide(plat::GetDeviceRoot()));
  Say(L"program log " + GetLogFilePath());
  Say(crashReport ? L"crash report ready" : L"crash report not available");
  const CStartupHooks hooks;
  hooks.Report();

  CAppSettingsStore store;
  if (store.Open(L"Skarvel")) {
    Say(L"settings store opened; last run ended " +
        std::wstring(store.GetRecoverFlag() ? L"during a flight" : L"normally"));
  } else {
    Say(L"settings store could not be opened");
  }
  // Hooks: the settings register the recovery interval of the recovery files
  // and the crew masses every polar weighs.
  CSettings::SetAppStore(&store);
  CreateGlobalSettings();
  Say(L"settings with their defaults ready");
  // Hooks of the flight computer, registered before any worker thread runs:
  // the notification queue (with the Sound thread) and fix processing.
  CNotifyQueue notifications;
  SetNotifyQueue(&notifications);
  notifications.StartSound(OpenWaveOut());
  // The flight logger takes up a flight the last run left open; a run that
  // ended normally had its flight finished, so it is closed at once.
  CIgcLoggerHost loggerHost;
  CIgcLogger logger(loggerHost);
  logger.RestoreState();
  if (!logger.GetFilePath().empty() && !store.GetRecoverFlag()) logger.Finish(false);
  CLoggingReaderServices flightServices(logger);
  SetReaderServices(&flightServices);
  SetLoggerStateSource(&flightServices);
  SetLoggerRecordSink(&flightServices);
  Say(L"hook flight logger for the Reader, fix processing and the traffic device's records: registered");
  // The instrument sentences' handlers and the device manager (its 100 ms
  // step runs in the receiver loop until the main frame's timer exists).
  RegisterInstrumentHandlers();
  CFlightInstrumentHooks instrumentHooks;  // the flight's start time
  SetDeviceProgramHooks(&instrumentHooks);
  CDeviceManager devices;
  SetDeviceManager(&devices);
  const int result = RunReceiver(receiver, &notifications);
  SetDeviceManager(nullptr);
  SetDeviceProgramHooks(nullptr);
  UnregisterInstrumentHandlers();
  SetReaderServices(nullptr);
  SetLoggerRecordSink(nullptr);
  SetLoggerStateSource(nullptr);
  // The run ended in order: the flight is closed with its statistics and G record.
  logger.Finish(true);
  notifications.StopSound();
  SetNotifyQueue(nullptr);
  DeleteGlobalSettings();
  CSettings::SetAppStore(nullptr);
  store.Close();
  return result;
}

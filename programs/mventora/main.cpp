// mVentora's entry. It grows into the full start-up; for now it starts what exists
// (pool, device root, program log, crash report, the program's settings store),
// says what it did, then reads the receiver (or plays a sample flight).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"
#include "core/thread/CrashReport.h"
#include "core/io/FileSystem.h"
#include "core/memory/FixedAllocPool.h"
#include "core/thread/LogFile.h"
#include "platform/device_root.h"
#include "platform/text.h"
#include "programs/mventora/SampleFlight.h"
#include "flight/fix/FlightReaderServices.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/sound/WaveOut.h"

namespace {
void Say(const std::wstring& text) {
  std::printf("mVentora: %s\n", plat::WideToUtf8(text).c_str());
  LogWrite(text);
}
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
  CFlightReaderServices flightServices;
  SetReaderServices(&flightServices);
  const int result = RunReceiver(receiver, &notifications);
  SetReaderServices(nullptr);
  notifications.StopSound();
  SetNotifyQueue(nullptr);
  DeleteGlobalSettings();
  CSettings::SetAppStore(nullptr);
  store.Close();
  return result;
}

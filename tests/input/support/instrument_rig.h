#pragma once
// An instrument of one dialect on a pseudo-terminal (the instrument
// simulator), read by a Reader thread into the program's device manager,
// over the global settings with a polar of 400 to 550 kg at 30 kg/m2 least.
// Open sets up, Start runs the instrument and the Reader (a test may register
// windows in between), Close undoes it all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/reader/ReaderThread.h"
#include "platform/os/fs/device_root.h"
#include "tests/input/support/pty_pair.h"
#include "tools/instrument-sim/sim/InstrumentSimulator.h"

namespace mvtest {

class CInstrumentRig {
 public:
  explicit CInstrumentRig(SimDialect dialect) : sim(dialect) {}

  bool Open() {
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mVentora.exe");
    CreateGlobalSettings();
    g_activeUnits = &units;
    CGliderPolar& polar = g_settings->polar;
    polar.minWeight = 400;
    polar.maxWeight = 550;
    polar.minLoad = 30;
    if (!sim.Open()) return false;
    SInputSettings settings;
    settings.comParams = std::wstring(sim.GetDevicePath().begin(), sim.GetDevicePath().end()) + L":38400,N,8,1";
    settings.checkGpsDateRollover = false;
    SetInputSettings(settings);
    RegisterInstrumentHandlers();
    manager = std::make_unique<CDeviceManager>();
    SetDeviceManager(manager.get());
    return true;
  }
  void Start() {
    reader = std::make_unique<CReaderThread>(reader::kPort);
    SetInstrumentOutput(reader.get());
    sim.Start(50);
    reader->Start();
  }
  void Close() {
    if (reader) reader->Stop();
    SetInstrumentOutput(nullptr);
    SetDeviceManager(nullptr);
    reader.reset();
    manager.reset();
    sim.Stop();
    UnregisterInstrumentHandlers();
    SetInputSettings(SInputSettings{});
    g_activeUnits = nullptr;
    DeleteGlobalSettings();
  }

  // Lines the program sent, the periodic rate requests left out.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> sent;
    for (std::string& line : sim.TakeReceived())
      if (line.find("NMEARATE") == std::string::npos) sent.push_back(std::move(line));
    return sent;
  }
  // Until the program has sent nothing for that many of the instrument's bursts
  // (step: the manager's timer and whatever the test runs with it). Commands
  // still pending leave only by the manager's timer: it runs meanwhile too.
  bool WaitQuiet(uint64_t bursts, const std::function<void()>& step) {
    return WaitFor([&] {
      if (manager->GetPendingCommands() != 0) return false;
      TakeSent();
      const uint64_t until = sim.GetBursts() + bursts;
      return WaitFor([&] { return sim.GetBursts() > until; }, step) && TakeSent().empty();
    }, step);
  }

  CUnitConverter units;
  CInstrumentSimulator sim;
  std::unique_ptr<CDeviceManager> manager;
  std::unique_ptr<CReaderThread> reader;
};

}  // namespace mvtest

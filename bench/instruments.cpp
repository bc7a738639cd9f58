// Sentences per second through the checks, the dispatcher with every
// instrument and traffic handler, and the device manager, on a mixed log:
// a receiver's flight, a traffic device's log and the sentences of the
// variometers and flight computers of the manager's table.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "input/device/DeviceManager.h"
#include "input/device/InstrumentOutput.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/nmea/NmeaSentence.h"
#include "input/source/InputSource.h"
#include "input/source/NmeaLine.h"

namespace {
std::vector<std::string> ReadLines(const char* name) {
  std::ifstream in(std::string(MV_BENCH_DATA_DIR "/nmea/") + name, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line + "\r\n");
  }
  return lines;
}

std::vector<std::string> InstrumentLines() {
  const char* bodies[] = {
      "LXWP0,Y,119.4,1717.6,0.16,,,,,1.25,239,174,10.1", "LXWP1,1600,4711,1.2",
      "LXWP2,1.5,1.1,5,1.1,2.2,3.3,50", "LXWP3,100,0,3,4,0,25,5,1,0,100,0,SIM,0",
      "LXWP5,1,2,1,300,500,1000,3000,2000,2,2,10,0,0", "PLXVF,0,0.1,0.2,0.3,1.7,33.3,1234",
      "PCAID,N,812,0,0", "PCNIA,500", "PBB50,55,2.5,1.0,1.0,0,1.0,15,0,3000,5", "PZAN2,95,10150",
      "PTAS1,215,,3000,50", "VARIO,1013.25,12", "PWES0,1,15,0,0,0,0,850,0,0,1000", "PSKP1,0,4,0,1.1,1500,2.2,3.3,25"};
  std::vector<std::string> lines;
  for (const char* body : bodies) lines.push_back(FrameNmeaSentence(body));
  return lines;
}

// The flight with the traffic log and the instrument sentences mixed in.
std::vector<std::string> MixedLog() {
  const std::vector<std::string> flight = ReadLines("flight-0asljd01.nmea");
  const std::vector<std::string> traffic = ReadLines("pflaf01.nmea");
  const std::vector<std::string> instruments = InstrumentLines();
  std::vector<std::string> mixed;
  for (size_t i = 0; i < flight.size(); ++i) {
    mixed.push_back(flight[i]);
    mixed.push_back(traffic[i % traffic.size()]);
    mixed.push_back(instruments[i % instruments.size()]);
  }
  return mixed;
}

void Run(benchmark::State& state, int currentSlot) {
  const std::vector<std::string> lines = MixedLog();
  RegisterInstrumentHandlers();
  CDeviceManager manager;
  manager.SetIndex(currentSlot);
  SetDeviceManager(&manager);
  CInputSource source;
  CNmeaSentence sentence;
  uint32_t tick = 1000000;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      source.GetValues().SetCurrentTick(tick += 10);
      benchmark::DoNotOptimize(ProcessNmeaLine(source, sentence, line.data(), static_cast<int>(line.size())));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  SetDeviceManager(nullptr);
  UnregisterInstrumentHandlers();
}

// Every instrument of the table sees every sentence while none is detected.
void BM_InstrumentsDetecting(benchmark::State& state) { Run(state, -1); }
BENCHMARK(BM_InstrumentsDetecting)->Unit(benchmark::kMillisecond);

// An LX160x is the current instrument.
void BM_InstrumentsLx160xCurrent(benchmark::State& state) { Run(state, 5); }
BENCHMARK(BM_InstrumentsLx160xCurrent)->Unit(benchmark::kMillisecond);
}  // namespace

// The flight computer's per-fix analysis on a real flight (4 h 25 min, one
// fix a second), as the Reader runs it for every fix: fix processing with
// the wind estimation, flight statistics and thermal records, then the
// trace and the aerobatic box, and the thermal assistant's circle figures.
//  - BM_PerFixAnalysis: the whole flight per iteration; cpu_ns_per_fix is the
//    processor time of one fix (recovery files on, written at their one-minute
//    interval).
//  - BM_TraceThinning: one thinning of a full trace of 21600 points.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings/Settings.h"
#include "flight/assist/ThermalAssistant.h"
#include "flight/computer/FlightComputer.h"
#include "flight/fix/FixProcessing.h"
#include "flight/fix/FlightReaderServices.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "input/InputSettings.h"
#include "input/fix/FixServices.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/InputSource.h"
#include "input/source/NmeaLine.h"
#include "platform/os/fs/device_root.h"

namespace {
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The receiver's fixes of the flight, one per cycle (ended by its altitude sentence).
const std::vector<CGpsFix>& FlightFixes() {
  static const std::vector<CGpsFix> fixes = [] {
    SInputSettings settings;
    settings.checkGpsDateRollover = false;
    SetInputSettings(settings);
    std::ifstream in(MV_BENCH_DATA_DIR "/nmea/flight-0asljd01.nmea", std::ios::binary);
    CInputSource source;
    CNmeaSentence sentence;
    std::vector<CGpsFix> out;
    uint32_t tick = 1000000;
    source.GetValues().SetCurrentTick(tick);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line += "\r\n";
      if (ProcessNmeaLine(source, sentence, line.data(), static_cast<int>(line.size())) != nmea::kPgrmz) continue;
      out.emplace_back();
      source.MakeFix(out.back(), tick);
      source.OnFixTaken();
      source.GetValues().SetCurrentTick(tick += 1000);
    }
    return out;
  }();
  return fixes;
}

// Flying from 30 km/h until 20 s below 5 km/h, as the logger would decide.
struct Logger : CLoggerStateSource {
  int state = 0;
  double slowSince = -1;
  int GetLoggerState() const override { return state; }
  void Observe(const CGpsFix& fix) {
    const double kmh = fix.groundSpeed * 3.6;
    if (state == 0 && kmh > 30) state = 2;
    if (state == 0 || kmh >= 5) slowSince = -1;
    else if (slowSince < 0) slowSince = fix.time;
    else if ((fix.time - slowSince) * 86400 >= 20) state = 0;
  }
};

struct DeviceRoot {
  DeviceRoot() {
    path = std::filesystem::temp_directory_path() / ("mv-bench-flight-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    plat::SetDeviceRoot(path.string());
  }
  ~DeviceRoot() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void BM_PerFixAnalysis(benchmark::State& state) {
  const std::vector<CGpsFix>& fixes = FlightFixes();
  DeviceRoot root;
  CreateGlobalSettings();
  CFlightComputer computer;
  CFlightReaderServices reader;
  SetFixProcessingHooks(&computer);
  SetFixServices(&computer);
  GetFlightTrace().Reset(CFlightTrace::kDefaultCapacity);
  int thermals = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    Logger logger;
    SetLoggerStateSource(&logger);
    reader.OnNewFlight();
    CGpsFix previous;
    for (CGpsFix fix : fixes) {
      logger.Observe(fix);
      if (!reader.ProcessFix(fix, 1, previous)) continue;
      reader.OnAcceptedFix(fix);
      if (GetFltStat().GetStartTime() >= 0) GetThermalAssistant().OnFix(fix);
    }
    cpu += ThreadCpuSeconds() - start;
    SetLoggerStateSource(nullptr);
    thermals = GetThermalList().GetCount();
  }
  state.counters["fixes"] = static_cast<double>(fixes.size());
  state.counters["thermals"] = thermals;
  // Processor time: the machine's other work does not count.
  state.counters["cpu_ns_per_fix"] = cpu * 1e9 / (static_cast<double>(state.iterations()) * fixes.size());
  SetFixServices(nullptr);
  SetFixProcessingHooks(nullptr);
  GetFlightTrace().Reset(0);
  DeleteGlobalSettings();
  SetInputSettings(SInputSettings{});
}
BENCHMARK(BM_PerFixAnalysis)->Unit(benchmark::kMillisecond);

void BM_TraceThinning(benchmark::State& state) {
  CFlightTrace trace;
  trace.Reset(CFlightTrace::kDefaultCapacity);
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.latitude = 0.8;
  fix.longitude = 0.15;
  fix.flags = 0;
  double second = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (trace.GetCount() < CFlightTrace::kDefaultCapacity) {
      fix.time = 9000 + ++second / 86400;
      trace.AddFix(fix, false, false);
    }
    fix.time = 9000 + ++second / 86400;
    state.ResumeTiming();
    trace.AddFix(fix, false, false);  // full: thins, then appends
  }
  state.counters["points_after"] = trace.GetCount();
}
BENCHMARK(BM_TraceThinning)->Unit(benchmark::kMicrosecond);
}  // namespace

// The whole input way of a real flight: the feeder plays the log into a
// pseudo-terminal, a Serial thread reads the port, the Reader cuts, parses and
// assembles fixes and hands them to a listener.
//  - BM_FlightThroughReader: the 4 h 25 min flight as fast as the Reader takes
//    it (the feeder stays at most 8 s of the log ahead); reports how many
//    times faster than real time and the process CPU for the flight.
//  - BM_ReaderAtRealTime: 10 s at the receiver's own rate; reports the CPU
//    one hour of flying costs at that rate (every thread of the process).
//  - BM_TrafficAtTenHertz: a 10 Hz receiver behind a traffic device with 50
//    targets at 10 Hz, 20 s at real time; reports fixes lost (must be 0) and
//    the CPU milliseconds per second of input.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "input/InputSettings.h"
#include "input/feeder/NmeaFeeder.h"
#include "input/feeder/TrafficLog.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderThread.h"

namespace {
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

struct CountingListener : CFixListener {
  std::atomic<long> fixes{0};
  void OnFix(const CGpsFix&) override { ++fixes; }
  void OnValue(double) override {}
};

// cycleEnd: the sentence that ends a cycle; 0 the line's own order.
void Configure(const std::string& device, int32_t cycleEnd = 23) {
  SInputSettings settings;
  settings.comParams = std::wstring(device.begin(), device.end()) + L":4800,N,8,1";
  settings.checkGpsDateRollover = false;
  settings.lastInBlock = cycleEnd;
  SetInputSettings(settings);
}

// A feeder's pseudo-terminal read by a running Reader with a counting listener.
struct SReaderRig {
  explicit SReaderRig(int32_t cycleEnd) {
    feeder.Open();
    Configure(feeder.GetDevicePath(), cycleEnd);
    reader.AddListener(&listener);
    reader.Start();
  }
  CNmeaFeeder feeder;
  CountingListener listener;
  CReaderThread reader{1};
};

const std::vector<std::string>& FlightLines() {
  static const std::vector<std::string> lines = CNmeaFeeder::ReadLog(MV_BENCH_DATA_DIR "/nmea/flight-0asljd01.nmea");
  return lines;
}

void BM_FlightThroughReader(benchmark::State& state) {
  const double flightSeconds = 4 * 3600 + 24 * 60 + 57;  // 01:14:58 to 05:39:55
  for (auto _ : state) {
    CNmeaFeeder feeder;
    feeder.Open();
    Configure(feeder.GetDevicePath());
    CountingListener listener;
    CReaderThread reader(1);
    reader.AddListener(&listener);
    SFeederOptions options;
    options.speed = 0;
    options.beforeSecond = [&](uint64_t) {
      while (true) {
        const SLineCounts counts = reader.GetLineCounts();
        if (counts.sentences + counts.dropped + 24 >= feeder.GetStats().linesSent) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    reader.Start();
    feeder.Start(FlightLines(), options);
    feeder.Wait();
    while (reader.GetLineCounts().sentences < FlightLines().size())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    reader.Stop();
    state.SetIterationTime(wall);
    state.counters["times_real_time"] = flightSeconds / wall;
    state.counters["cpu_s_for_flight"] = cpu;
    state.counters["listener_fixes"] = static_cast<double>(listener.fixes.load());
  }
}
BENCHMARK(BM_FlightThroughReader)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ReaderAtRealTime(benchmark::State& state) {
  for (auto _ : state) {
    SReaderRig rig(23);
    SFeederOptions options;
    options.speed = 1;
    const double cpuStart = ProcessCpuSeconds();
    rig.feeder.Start(FlightLines(), options);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double cpu = ProcessCpuSeconds() - cpuStart;
    rig.feeder.Stop();
    rig.reader.Stop();
    state.SetIterationTime(10);
    state.counters["cpu_s_per_hour"] = cpu * 360;
    state.counters["fixes_in_10s"] = static_cast<double>(rig.listener.fixes.load());
  }
}
BENCHMARK(BM_ReaderAtRealTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_TrafficAtTenHertz(benchmark::State& state) {
  STrafficLogShape shape;
  shape.seconds = 20;
  const std::vector<std::string> lines = MakeTrafficLog(shape);
  for (auto _ : state) {
    SReaderRig rig(0);
    SFeederOptions options;
    options.speed = 1;
    const double cpuStart = ProcessCpuSeconds();
    rig.feeder.Start(lines, options);
    rig.feeder.Wait();
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (rig.listener.fixes < shape.seconds * shape.rateHz && std::chrono::steady_clock::now() < settle)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double cpu = ProcessCpuSeconds() - cpuStart;
    rig.reader.Stop();
    state.SetIterationTime(shape.seconds);
    state.counters["fixes_lost"] = shape.seconds * shape.rateHz - static_cast<double>(rig.listener.fixes.load());
    state.counters["cpu_ms_per_input_s"] = cpu * 1000 / shape.seconds;
  }
}
BENCHMARK(BM_TrafficAtTenHertz)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

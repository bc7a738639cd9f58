// 1000 waypoints to a receiver at 115200 bps: the upload against the time the
// line needs for its bytes. The receiver simulator on a pty gives each byte
// its time at the line's rate, so the ratio shows what the link adds: waits,
// wake-ups, turnarounds. A link that sleeps between reads adds milliseconds
// per waypoint.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "drivers/tessar/link/TessarLink.h"
#include "tools/recorder-sim/line/SimLine.h"
#include "tools/recorder-sim/tessar/TessarSimulator.h"

namespace {

// Sends waypoints through the real link code to a simulated receiver and divides the measured time
// by the time the bytes need on the wire. The steps depend on each other: the pty is opened, its
// slave path is stored as COM7, the simulator starts on the master side, and then the link opens
// COM7. Only WriteWaypoints is timed.
constexpr int kWaypoints = 1000;
constexpr double kRate = 115200;

bool MapPort(const std::string& slave) {
  plat::RegKey key;
  // Zero means success, and the value is written only if the key could be created.
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
         key.SetString(L"COM7", plat::Utf8ToWide(slave)) == 0;
}

void BM_TessarUpload1000WaypointsAt115200(benchmark::State& state) {
  char root[] = "/tmp/mv-bench-tessar-XXXXXX";
  if (!mkdtemp(root) || plat::SetDeviceRoot(root) != 0) return state.SkipWithError("no device root");
  CSimLine line;
  std::string error;
  if (!line.Open(error) || !MapPort(line.SlavePath())) return state.SkipWithError("no pty");
  CTessarSimulator::Options options;
  // Without line timing the pty would pass bytes at memory speed and the ratios would mean
  // nothing.
  options.lineTime = true;
  CTessarSimulator sim(options);
  sim.Start(line.Master());
  tessar::CTessarLink link;
  tessar::CTesDevThread::Settings settings;
  settings.port = L"COM7:115200";
  settings.highestRate = 115200;
  // The simulator's rate is checked too, since the ratios are computed with kRate and would be
  // wrong at another speed.
  if (link.Open(settings) != 0 || sim.Rate() != 115200) return state.SkipWithError("no contact at 115200");
  double ratioOut = 0, ratioBoth = 0;
  for (auto _ : state) {
    tessar::WaypointList& send = link.Thread()->WaypointsToSend();
    send.clear();
    for (int i = 0; i < kWaypoints; ++i) {
      auto wp = std::make_unique<tessar::CTessarWaypoint>();
      // Counting from 1000 gives WP1000 to WP1999, so all names have the same length.
      wp->name = L"WP" + std::to_wstring(1000 + i);
      wp->description = L"FIELD " + std::to_wstring(i);
      wp->latitude = 0.8 + i * 1e-4;
      wp->longitude = 0.12 + i * 1e-4;
      wp->elevation = 400 + i;
      send.push_back(std::move(wp));
    }
    // The counters run on from the simulator's start; the difference leaves out the traffic of
    // making contact.
    const int64_t in0 = sim.BytesIn(), out0 = sim.BytesOut();
    const auto start = std::chrono::steady_clock::now();
    const int rc = link.WriteWaypoints();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0) return state.SkipWithError("upload failed");
    state.SetIterationTime(seconds);
    const double hostBytes = double(sim.BytesIn() - in0), simBytes = double(sim.BytesOut() - out0);
    // A byte takes ten bits on the line with its start and stop bits. 57600 bytes need 5 s, so an
    // upload of 6 s would give 1.2.
    ratioOut = seconds / (hostBytes * 10 / kRate);
    ratioBoth = seconds / ((hostBytes + simBytes) * 10 / kRate);
    state.counters["host_bytes"] = hostBytes;
    state.counters["receiver_bytes"] = simBytes;
  }
  state.counters["x_line_time_host_bytes"] = ratioOut;
  state.counters["x_line_time_both_ways"] = ratioBoth;
  link.Release();
  sim.Stop();
}
BENCHMARK(BM_TessarUpload1000WaypointsAt115200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

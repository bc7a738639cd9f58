// Sentences per second through parsing, checks, the dispatcher and fix
// assembly, on the receiver log of a real flight (RMC, GGA and the pressure
// sentence, a fix per cycle).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "input/fix/GpsFix.h"
#include "input/nmea/NmeaSentence.h"
#include "input/source/InputSource.h"
#include "input/source/NmeaLine.h"

namespace {

std::vector<std::string> FlightLines() {
  std::ifstream in(MV_BENCH_DATA_DIR "/nmea/flight-0asljd01.nmea", std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line + "\r\n");
  }
  return lines;
}

void BM_NmeaParseOnly(benchmark::State& state) {
  const std::vector<std::string> lines = FlightLines();
  CNmeaSentence sentence;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      bool ok = sentence.Set(line.data(), static_cast<int>(line.size())) && sentence.CheckChecksum();
      benchmark::DoNotOptimize(ok);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_NmeaParseOnly)->Unit(benchmark::kMillisecond);

void BM_NmeaParseAndAssemble(benchmark::State& state) {
  const std::vector<std::string> lines = FlightLines();
  CInputSource source;
  CNmeaSentence sentence;
  CGpsFix fix;
  uint32_t tick = 1000000;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const int type = ProcessNmeaLine(source, sentence, line.data(), static_cast<int>(line.size()));
      if (type == 23) {  // the pressure sentence ends each cycle of this receiver
        source.MakeFix(fix, tick);
        source.OnFixTaken();
        source.GetValues().SetCurrentTick(tick += 4000);
      }
    }
    benchmark::DoNotOptimize(fix);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_NmeaParseAndAssemble)->Unit(benchmark::kMillisecond);

}  // namespace

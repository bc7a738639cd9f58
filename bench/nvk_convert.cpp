// Converting a recorder's flight memory image to IGC text: a 10-hour flight
// with a fix every second (36000 fixes with B extensions, K records, events,
// a task and security records), as a download hands it to the converter.
#include <benchmark/benchmark.h>

#include "core/io/StrmHeap.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

namespace {

void ConvertTenHourFlight(benchmark::State& state) {
  SampleFlightPlan plan;
  plan.fixes = 10 * 3600;
  plan.interval = 1;
  plan.takeoff = 8 * 3600;
  const std::vector<uint8_t> image = BuildSampleFlight(plan);
  uint32_t igcBytes = 0;
  for (auto _ : state) {
    CStrmHeap out;
    CNvkConverter converter;
    benchmark::DoNotOptimize(converter.Convert(image.data(), image.size(), out));
    igcBytes = out.GetSize();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
  state.counters["image_bytes"] = static_cast<double>(image.size());
  state.counters["igc_bytes"] = igcBytes;
  state.counters["fixes_per_s"] = benchmark::Counter(static_cast<double>(plan.fixes) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(ConvertTenHourFlight)->Unit(benchmark::kMillisecond);

}  // namespace

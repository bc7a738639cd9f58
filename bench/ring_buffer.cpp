// Ring-buffer throughput: write and read in pieces on one thread, and a
// producer and a consumer on two threads as a port reader and the line reader use it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <string>
#include <vector>

#include "core/memory/RingBuffer.h"

namespace {

void BM_RingWriteRead(benchmark::State& state) {
  const int32_t piece = int32_t(state.range(0));
  CRingBuffer ring;
  ring.Reserve(50000);
  std::vector<uint8_t> in(static_cast<size_t>(piece), 'n');
  std::vector<uint8_t> out(static_cast<size_t>(piece));
  for (auto _ : state) {
    ring.Write(in.data(), piece);
    int32_t count;
    ring.Read(out.data(), piece, &count);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * piece);
}

// NMEA-like lines written in port-sized blocks and taken out line by line.
void BM_RingReadLine(benchmark::State& state) {
  CRingBuffer ring;
  ring.Reserve(50000);
  std::string block;
  while (block.size() < 2000) block += "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
  char line[128];
  for (auto _ : state) {
    ring.Write(block.data(), int32_t(block.size()));
    int32_t count;
    do ring.ReadLine(line, 127, &count);
    while (count > 0);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(block.size()));
}

void BM_RingTwoThreads(benchmark::State& state) {
  const int32_t piece = int32_t(state.range(0));
  constexpr int64_t kBytes = 64 << 20;
  for (auto _ : state) {
    CRingBuffer ring;
    ring.Reserve(50000);
    std::thread producer([&] {
      std::vector<uint8_t> in(size_t(piece), 'p');
      for (int64_t sent = 0; sent < kBytes; sent += piece)
        while (!ring.Write(in.data(), piece)) std::this_thread::yield();
    });
    std::vector<uint8_t> out(4096);
    int64_t received = 0;
    while (received < kBytes) {
      int32_t count;
      ring.Read(out.data(), int32_t(out.size()), &count);
      if (count == 0) std::this_thread::yield();
      received += count;
    }
    producer.join();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}

}  // namespace

BENCHMARK(BM_RingWriteRead)->Arg(64)->Arg(2048);
BENCHMARK(BM_RingReadLine);
BENCHMARK(BM_RingTwoThreads)->Arg(64)->Arg(2048)->UseRealTime()->Unit(benchmark::kMillisecond);

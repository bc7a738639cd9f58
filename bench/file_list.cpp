// The file list's "File" scanner over a folder of 10,000 files (one of them
// damaged): the time until the first screen (12 rows) is in the list, for a
// search of "*.igc" and for the logbook, which reads each file's summary.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/memory/FixedAllocPool.h"
#include "dialogs/app/files/FileScanThread.h"
#include "platform/os/fs/device_root.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kScreenRows = 12;
const char* const kRoot = "/tmp/mv-bench-file-list";

struct Setup {
  Setup() {
    InitFixedAllocPool();
    const std::filesystem::path folder = std::filesystem::path(kRoot) / "Flights";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
      char name[40];
      // The day runs from 1 to 28, so each date is valid, and the running number keeps the names
      // distinct: file 77 becomes "2024-05-22-XQW-QVM-0077.igc".
      std::snprintf(name, sizeof(name), "2024-05-%02d-XQW-QVM-%04d.igc", 1 + i % 28, i);
      std::ofstream file(folder / name, std::ios::binary);
      if (i == 77) {
        // The length is given so that exactly these 12 bytes are written, without flight records.
        file << std::string("\x01\xff damaged \xfe", 12);
        continue;
      }
      file << "AXQWQVM\r\nHFDTE030524\r\nHFPLTPILOT:Eva\r\nB0850004630500N01403250EA0152001587\r\n"
              "B1330004630500N01403250EA0152001587\r\nLMQV::TKOFFLAND:1,20240503085000,20240503133000\r\n"
              "LMQV::ENDINFO\r\n";
    }
    plat::SetDeviceRoot(kRoot);
  }
};

void FirstScreen(benchmark::State& state, int32_t mode) {
  // Made at the first call and shared by both benchmarks, so writing the files is never timed.
  static Setup setup;
  for (auto _ : state) {
    // Declared before the scanner, which works on it, so that it outlives the scanner.
    SFileRows rows;
    SFileScanSetup scan;
    scan.mode = mode;
    scan.patterns = {L"*.igc"};
    CFileScanThread scanner(rows, nullptr, scan);
    const auto start = std::chrono::steady_clock::now();
    scanner.Start();
    for (;;) {
      {
        // Held for the count alone; the inner block frees it before the yield, so the scanner can
        // add rows meanwhile.
        CCritSecLock lock(rows.lock);
        if (rows.Count() >= kScreenRows) break;
      }
      std::this_thread::yield();
    }
    // Read before Stop, so ending the scan of the remaining files does not count.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    scanner.Stop();
  }
}

void BM_FileSearchFirstScreen(benchmark::State& state) { FirstScreen(state, kFileSearch); }
void BM_LogbookFirstScreen(benchmark::State& state) { FirstScreen(state, kFileLogbook); }

// UseManualTime makes the reported time the one set in FirstScreen, and the number of rounds is
// fixed at five.
BENCHMARK(BM_FileSearchFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LogbookFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// Reading a 50 MB text file line by line: the string list's mapped line reader
// and whole-file load against std::getline on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/ConverterBase.h"
#include "core/lists/StrList.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"

namespace {

// Measures four ways through one shared text file: two with the string list and two with
// std::getline, without and with decoding to wide text. The file is made when first needed and
// kept for later runs. Each benchmark calls SetUp itself, so any of them can be run alone with a
// filter, and throughput is worked out from the file's real size.
constexpr size_t kFileSize = 50u << 20;
const char* const kRoot = "/tmp/mv-bench-string-list";
const char* const kFile = "/tmp/mv-bench-string-list/lines.txt";

// Waypoint-like CSV lines, one in eight with a non-ASCII name.
void MakeFile() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(kFile, ec);
  // A file that is large enough is reused without a look at its contents, so after a change to the
  // line format the old one must be deleted. A missing file sets ec instead of throwing.
  if (!ec && size >= kFileSize) return;
  std::filesystem::create_directories(kRoot);
  std::ofstream out(kFile, std::ios::binary);
  char line[160];
  size_t written = 0;
  // The last line may run past kFileSize but never stops short of it, which is what lets the size
  // check accept the finished file next time.
  for (unsigned i = 0; written < kFileSize; ++i) {
    const char* name = (i % 8 == 0) ? "Z\xC3\xBCrich Nord" : "Turnpoint West";
    // For i = 8 the numbers come out as TP00008, 4723.008N, 00832.056E and 408m. The longest line
    // stays well under 160 bytes, so n is the count really in the buffer.
    int n = snprintf(line, sizeof line, "\"%s %u\",TP%05u,CH,4723.%03uN,00832.%03uE,%um,1,,,,\"landable\"\r\n", name,
                     i, i % 100000, i % 1000, (i * 7) % 1000, 400 + i % 3000);
    out.write(line, n);
    written += static_cast<size_t>(n);
  }
}

void SetUp() {
  MakeFile();
  // The list's path \lines.txt is resolved under this root and so means kFile, which the getline
  // benchmarks open directly.
  plat::SetDeviceRoot(kRoot);
}

void BM_StrListReadLine(benchmark::State& state) {
  SetUp();
  CConverterBase converter;
  std::wstring line;
  for (auto _ : state) {
    // A new reader per iteration starts at the first line again and puts the opening of the file
    // into the measured time.
    CStrList reader;
    reader.OpenFile(L"\\lines.txt", true);
    size_t lines = 0, chars = 0;
    while (reader.ReadLine(converter, line)) {
      ++lines;
      chars += line.size();
    }
    benchmark::DoNotOptimize(chars);
    state.counters["lines"] = static_cast<double>(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(kFile)));
}

void BM_StrListLoadFromFile(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    CStrList list;
    list.LoadFromFile(L"\\lines.txt");
    benchmark::DoNotOptimize(list.GetSize());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(kFile)));
}

void BM_StdGetline(benchmark::State& state) {
  SetUp();
  std::string line;
  for (auto _ : state) {
    std::ifstream in(kFile, std::ios::binary);
    size_t lines = 0, chars = 0;
    while (std::getline(in, line)) {
      ++lines;
      chars += line.size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(kFile)));
}

// getline with the same decoding to wide text that the list does.
void BM_StdGetlineToWide(benchmark::State& state) {
  SetUp();
  std::string line;
  for (auto _ : state) {
    std::ifstream in(kFile, std::ios::binary);
    size_t chars = 0;
    while (std::getline(in, line)) {
      // getline removes the line feed but leaves the carriage return, which must go before
      // decoding.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      chars += plat::Utf8ToWide(line).size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(kFile)));
}

BENCHMARK(BM_StrListReadLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrListLoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdGetlineToWide)->Unit(benchmark::kMillisecond);

}  // namespace

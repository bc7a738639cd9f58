// Loading 10 000 waypoints from the binary memory images and from a CUPX
// archive through CWpContainerBase::LoadFile. An image holds at most 600
// (".da4") or 200 (".att") points, so the images are spread over as many full
// files as 10 000 points need; the CUPX holds them all, after a picture part.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/StrmMem.h"
#include "core/io/ZipArchive.h"
#include "core/memory/FixedAllocPool.h"
#include "platform/os/fs/device_root.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/container/WpContainer.h"

namespace {

// Writes waypoint files into a temporary folder and times loading them into an empty container.
// The image builders fill zeroed strings at fixed offsets, and CFiles saves them and keeps their
// device paths by format. The first call of Files() does this writing, and the folder is removed
// when the program ends. LoadAll then reads a list of paths on each pass and reports how many
// points the container held.
constexpr int kPoints = 10000;

// Copies the bytes in the machine's own order. memcpy is needed because the records have odd
// lengths, so a float may lie at an address not aligned for it.
void PutFloat(std::string& image, size_t at, float value) { std::memcpy(&image[at], &value, 4); }
// Writes exactly eight characters, 42 becoming "WP000042". The terminating null stays behind in
// the buffer, and the image's own zero bytes end the name.
void PutName(std::string& image, size_t at, int n) {
  char name[10];
  std::snprintf(name, sizeof name, "WP%06d", n);
  std::memcpy(&image[at], name, 8);
}

// Together with Lon this gives a place of its own to each number: 2345 lies at 45.345 north and
// 7.02 east.
float Lat(int n) { return 45.0f + float(n % 1000) * 0.001f; }
float Lon(int n) { return 7.0f + float(n / 1000) * 0.01f; }

std::string Da4Image(int first) {
  std::string image(kDa4ImageSize, '\0');
  for (int i = 0; i < 600; ++i) {
    const size_t at = size_t(i) * 31;
    image[at] = char(1 + i % 3);
    PutName(image, at + 1, first + i);
    PutFloat(image, at + 10, Lat(first + i));
    PutFloat(image, at + 14, Lon(first + i));
    // The height is stored high byte first, unlike a copied number on a little-endian machine:
    // 0x03E8 is 1000.
    image[at + 18] = 0x03;  // 1000 ft
    image[at + 19] = char(0xE8);
    // Only records whose first byte is 2 get a frequency, as that byte is 1 + i % 3.
    PutFloat(image, at + 20, i % 3 == 1 ? 122.5f : 0.0f);
  }
  return image;
}

// 100 turnpoints and 100 airfields in the layout of the image size.
std::string AttImage(int first, size_t size) {
  const size_t turnpointSize = size == kAtt12000Size ? 18 : 20;
  const size_t airfieldSize = size == kAtt12400Size ? 35 : 34;
  // In the 35-byte airfield record the fields behind the first byte lie one byte further on, so
  // the name starts at 2 instead of 1. The first byte itself does not move.
  const size_t shift = size == kAtt12400Size ? 1 : 0;
  std::string image(size, '\0');
  for (int i = 0; i < 100; ++i) {
    const size_t at = size_t(i) * turnpointSize;
    image[at] = 1;
    PutName(image, at + 1, first + i);
    PutFloat(image, at + 10, Lat(first + i));
    PutFloat(image, at + 14, Lon(first + i));
  }
  for (int i = 0; i < 100; ++i) {
    // The airfields start right behind the 100 turnpoints, at byte 1800 or 2000, and go on with
    // the numbers from first + 100.
    const size_t at = 100 * turnpointSize + size_t(i) * airfieldSize;
    image[at] = 1;
    PutName(image, at + shift + 1, first + 100 + i);
    PutFloat(image, at + shift + 15, Lat(first + 100 + i));
    PutFloat(image, at + shift + 19, Lon(first + 100 + i));
    PutFloat(image, at + shift + 25, 123.45f);
    image[at + shift + 30] = 'G';
  }
  return image;
}

// Row 61 reads 4601.000N, 00802.000E, 161.0m, style 2. The places repeat after 3540 rows, the
// common period of the minutes; the names do not.
std::string CupText() {
  std::string text = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";
  char line[200];
  for (int n = 0; n < kPoints; ++n) {
    std::snprintf(line, sizeof line,
                  "\"Waypoint %d\",\"W%d\",DE,%02d%06.3fN,%03d%06.3fE,%d.0m,%d,090,800.0m,,\"123.500\",,,\"p%d.jpg\"\r\n",
                  n, n, 45 + n % 10, double(n % 60), 7 + n % 20, double(n % 59), 100 + n % 900, 1 + n % 5, n % 3);
    text += line;
  }
  return text;
}

struct CFiles {
  CFiles() {
    InitFixedAllocPool();
    root = std::filesystem::temp_directory_path() / "mv_bench_wp_binary";
    // Clears what an interrupted run may have left under the same name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    plat::SetDeviceRoot(root.string());
    // 10 000 points need 17 files of 600, and the last one is full too, so this set holds 10 200.
    // The 50 files of 200 below come out even.
    for (int first = 0, n = 0; first < kPoints; first += 600, ++n) Write("d" + std::to_string(n) + ".da4", Da4Image(first), da4);
    const size_t sizes[] = {kAtt12000Size, kAtt12300Size, kAtt12400Size};
    for (size_t k = 0; k < 3; ++k)
      for (int first = 0, n = 0; first < kPoints; first += 200, ++n)
        Write("a" + std::to_string(sizes[k]) + "_" + std::to_string(n) + ".att", AttImage(first, sizes[k]), att[k]);
    MakeCupx();
  }
  ~CFiles() { std::filesystem::remove_all(root); }

  // The temporary stream is closed at the end of its statement, so the file is complete before its
  // path is listed. Widening character by character suits only plain ASCII names.
  void Write(const std::string& name, const std::string& bytes, std::vector<std::wstring>& paths) {
    std::ofstream(root / name, std::ios::binary) << bytes;
    paths.push_back(L"\\" + std::wstring(name.begin(), name.end()));
  }

  void AddArchive(const std::string& member, const std::string& bytes) {
    ZipHandle zip = ZipOpenAppend(L"\\p.cupx");
    CStrmMem source(bytes.data(), uint32_t(bytes.size()));
    ZipAddStream(zip, member, &source);
    ZipCloseWrite(zip);
  }

  void MakeCupx() {
    // Creates the archive empty, or cuts it to nothing, before the two members are appended.
    std::ofstream(root / "p.cupx", std::ios::binary).flush();
    AddArchive("PICS/p0.jpg", std::string(50000, 'j'));
    AddArchive("POINTS.CUP", CupText());
  }

  std::filesystem::path root;
  std::vector<std::wstring> da4, att[3];
};

CFiles& Files() {
  static CFiles files;
  return files;
}

// Container and routes are new on each pass, and the routes, made last, are destroyed first. Their
// destruction falls inside the timed loop.
void LoadAll(benchmark::State& state, const std::vector<std::wstring>& paths) {
  int64_t points = 0;
  for (auto _ : state) {
    CWpContainerBase container;
    CRteContainerBase routes(&container);
    int32_t count;
    for (const std::wstring& path : paths) container.LoadFile(path, count, true);
    points = container.GetCount();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
  state.counters["files"] = double(paths.size());
}

void BM_LoadDa4(benchmark::State& state) { LoadAll(state, Files().da4); }
void BM_LoadAtt12000(benchmark::State& state) { LoadAll(state, Files().att[0]); }
void BM_LoadAtt12300(benchmark::State& state) { LoadAll(state, Files().att[1]); }
void BM_LoadAtt12400(benchmark::State& state) { LoadAll(state, Files().att[2]); }
void BM_LoadCupx(benchmark::State& state) { LoadAll(state, {L"\\p.cupx"}); }

}  // namespace

BENCHMARK(BM_LoadDa4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAtt12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAtt12300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAtt12400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCupx)->Unit(benchmark::kMillisecond);

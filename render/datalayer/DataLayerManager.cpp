/*
 * Loads containers from disk into two name-sorted lists and picks from them the one that suits a
 * view. Loading opens each file, logs and reports the outcome, and keeps only containers whose
 * meta data has a format. Lookups hand out raw pointers into these lists, and renderers hold such
 * pointers too, so clearing resets the renderers before it frees the containers. The lock covers
 * the renderer list alone; loading and clearing must not overlap with drawing or lookups.
 */
#include "render/datalayer/DataLayerManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/io/FileSystem.h"
#include "core/io/StrmFile.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "render/datalayer/DataContainer.h"
#include "render/datalayer/DataLayerRenderer.h"

namespace {

void WriteLog(CStrmFile& log, const std::string& text) {
  uint32_t count = 0;
  log.Write(text.data(), static_cast<uint32_t>(text.size()), &count);
  log.Flush();
}

// Meaningful only for rectangles that overlap: the absolute values turn a gap into a positive
// size. West-east ranges 0..10 and 5..20 share 5, but 0..10 and 20..30 would give 10, so Choose
// tests for overlap first.
double Overlap(const GeoRect& a, const GeoRect& b) {
  return std::fabs(std::min(a.east, b.east) - std::max(a.west, b.west)) *
         std::fabs(std::min(a.north, b.north) - std::max(a.south, b.south));
}

// Two passes: the first accepted container that passes the inside test wins whatever its size;
// failing that, the largest overlap wins, and the earlier one on a tie. Null when nothing accepted
// overlaps.
template <class Accept, class Inside>
CDataContainer* Choose(const std::vector<std::unique_ptr<CDataContainer>>& list, const GeoRect& view, Accept accept,
                       Inside inside) {
  for (const auto& c : list)
    if (accept(*c) && inside(c->GetMeta().bounds)) return c.get();
  CDataContainer* best = nullptr;
  double largest = 0;
  for (const auto& c : list) {
    if (!accept(*c) || !GeoRectsOverlap(c->GetMeta().bounds, view)) continue;
    const double area = Overlap(c->GetMeta().bounds, view);
    if (!best || area > largest) {
      best = c.get();
      largest = area;
    }
  }
  return best;
}

}  // namespace

CDataLayerManager::CDataLayerManager() = default;
CDataLayerManager::~CDataLayerManager() = default;

CDataLayerManager& GetDataLayerManager() {
  static CDataLayerManager manager;
  return manager;
}

// Renderers are reset, not removed, so references given out by GetRenderer stay valid.
void CDataLayerManager::Clear() {
  {
    CCritSecLock lock(m_lock);
    for (auto& entry : m_renderers) entry.second->Reset();
  }
  m_containers.clear();
  m_weather.clear();
}

void CDataLayerManager::LoadList(List& list, const std::wstring& folder, const wchar_t* mask, const wchar_t* logName,
                                 const LoadReport& report) {
  CStrmFile log(folder + logName, plat::CREATE_ALWAYS, plat::GENERIC_WRITE, plat::FILE_SHARE_READ, 0);
  std::vector<plat::FindData> found;
  plat::FindFiles(folder + mask, found);
  // List order decides ties and duplicate names, so sorting makes the choice independent of the
  // order in which the folder is read.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const plat::FindData& f : found) {
    if (f.name.empty() || f.name[0] == L'.' || (f.attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) continue;
    // Written and flushed before the open, so a load that stops there leaves the file's name last
    // in the log.
    WriteLog(log, plat::WideToUtf8(f.name) + ": ");
    auto container = std::make_unique<CDataContainer>();
    int status = 0;
    container->Open(folder + f.name, &status);
    // The format decides, not the status, which is only logged and reported.
    const bool usable = container->GetMeta().format != 0;
    WriteLog(log, std::string(usable ? "OK" : "FAILED") + ", " + std::to_string(status) + "\r\n");
    if (report) report(folder + f.name, status, usable);
    if (usable) list.push_back(std::move(container));
  }
}

// Clears first, so a missing folder leaves both lists empty.
void CDataLayerManager::Load(const std::wstring& path, const LoadReport& report) {
  Clear();
  if (!FolderExists(path)) return;
  const std::wstring folder = path.empty() || path.back() == L'\\' ? path : path + L"\\";
  LoadList(m_containers, folder, L"*.tdb", L"containers.txt", report);
  const std::wstring weather = folder + L"weather\\";
  if (!FolderExists(weather)) CreateFolderPath(weather);
  LoadList(m_weather, weather, L"*.wdb", L"weather.txt", report);
}

// The list owns renderers by pointer, so a reference survives its growth. The lock is needed only
// for the search, as each thread uses its own renderer.
CDataLayerRenderer& CDataLayerManager::GetRenderer() {
  CCritSecLock lock(m_lock);
  const auto self = std::this_thread::get_id();
  for (auto& [id, renderer] : m_renderers)
    if (id == self) return *renderer;
  m_renderers.emplace_back(self, std::make_unique<CDataLayerRenderer>());
  return *m_renderers.back().second;
}

// Of containers with the same name, the first in file name order is found.
CDataContainer* CDataLayerManager::FindContainer(const std::string& name) const {
  for (const auto& c : m_containers)
    if (c->GetMeta().name == name) return c.get();
  return nullptr;
}

CDataContainer* CDataLayerManager::FindWeatherContainer(const std::string& name) const {
  for (const auto& c : m_weather)
    if (c->GetMeta().name == name) return c.get();
  return nullptr;
}

CDataContainer* CDataLayerManager::FindViewContainer(const GeoRect& view) const {
  return Choose(
      m_containers, view, [](const CDataContainer&) { return true; },
      [&](const GeoRect& bounds) { return GeoRectContains(view, bounds); });
}

CDataContainer* CDataLayerManager::FindWeatherViewContainer(const GeoRect& view, const std::string& product) const {
  return Choose(
      m_weather, view, [&](const CDataContainer& c) { return c.GetMeta().product == product; },
      [&](const GeoRect& bounds) { return GeoRectContains(bounds, view); });
}

// The two arrays must be distinct, because out is filled before it is compared with previous. The
// third text holds the slice's start, not the time asked for, so times that select the same slice
// count as no change.
bool CDataLayerManager::GetSignatures(const GeoRect& view, int64_t minutes, const std::wstring previous[3],
                                      std::wstring out[3]) const {
  const CDataContainer* container = FindViewContainer(view);
  out[0] = container ? plat::Utf8ToWide(container->GetMeta().name) : std::wstring();
  const SDataLayerChoice weather = ChooseWeatherLayer(view, minutes);
  out[1].clear();
  out[2].clear();
  if (weather.container) {
    out[1] = plat::Utf8ToWide(weather.container->GetMeta().name + "::" + weather.layer->key);
    if (weather.entry) out[2] = plat::Utf8ToWide(weather.entry->name + "::" + std::to_string(weather.time));
  }
  return out[0] != previous[0] || out[1] != previous[1] || out[2] != previous[2];
}

// These codes are not Open's status codes: here 7 is OK, and 0 is unknown.
const wchar_t* CDataLayerManager::GetStatusText(int code) {
  switch (code) {
    case 2: return L"No data for current position";
    case 3: return L"No data for current time";
    case 5: return L"Increase zoom to display data";
    case 6: return L"Decrease zoom to display data";
    case 7: return L"OK";
    default: return L"Unknown";
  }
}

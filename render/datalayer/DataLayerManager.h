#pragma once
// The loaded data-layer containers: "*.tdb" files of the data folder and
// "*.wdb" weather files of its "weather\" subfolder, with one renderer per
// drawing thread. Containers are loaded and cleared while no thread draws;
// the renderer list is under the manager's lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "core/objects/SyncObj.h"

class CCanvas;
class CDataContainer;
class CDataLayerRenderer;
class CProjection;
struct CDataLayer;
struct CDataLayerEntry;

// The weather product drawn as wind barbs.
inline constexpr char kWindProduct[] = "wind";
// Minutes since 1970 of a time in days since 30 December 1899; no time (0) for
// the no-value.
int64_t DataLayerMinutes(double days);

// A layer to draw: its container, the layer, and the time slice (none for a
// layer without them) with the time of its tile keys.
struct SDataLayerChoice {
  CDataContainer* container = nullptr;
  const CDataLayer* layer = nullptr;
  const CDataLayerEntry* entry = nullptr;
  int64_t time = 0;
};

class CDataLayerManager {
 public:
  CDataLayerManager();
  ~CDataLayerManager();
  CDataLayerManager(const CDataLayerManager&) = delete;
  CDataLayerManager& operator=(const CDataLayerManager&) = delete;

  // Told of each file loaded: its path, its status and whether it was kept.
  using LoadReport = std::function<void(const std::wstring& path, int status, bool kept)>;
  // Loads both lists anew, logging each file into "containers.txt" and
  // "weather\weather.txt"; the weather folder is made when missing.
  void Load(const std::wstring& folder, const LoadReport& report = {});
  void Clear();
  CDataLayerRenderer& GetRenderer();

  int GetContainerCount() const { return static_cast<int>(m_containers.size()); }
  int GetWeatherCount() const { return static_cast<int>(m_weather.size()); }
  CDataContainer* FindContainer(const std::string& name) const;
  CDataContainer* FindWeatherContainer(const std::string& name) const;
  // The first container wholly inside the view, else the one overlapping it most.
  CDataContainer* FindViewContainer(const GeoRect& view) const;
  // The first weather container of the product covering the whole view, else
  // the one of the product overlapping it most.
  CDataContainer* FindWeatherViewContainer(const GeoRect& view, const std::string& product) const;
  // The view container's first layer.
  SDataLayerChoice ChooseViewLayer(const GeoRect& view) const;
  // The wind of the weather folder over the view at a time (minutes since
  // 1970, 0 none: the layer's default slice, else its first).
  SDataLayerChoice ChooseWeatherLayer(const GeoRect& view, int64_t minutes) const;
  // What the layers would draw over a view: the container's name, and two
  // texts of the weather layer (its container and layer; its time slice),
  // empty while none is in use. True when a text differs from the previous one.
  bool GetSignatures(const GeoRect& view, int64_t minutes, const std::wstring previous[3],
                     std::wstring out[3]) const;
  // Draws the bitmap tiles of the view's container, then the wind barbs, over
  // a north-up canvas (the layers chosen for the view); false when abort said so.
  bool DrawView(CCanvas& canvas, const CProjection& projection, const GeoRect& view, int64_t minutes,
                const std::function<bool()>& abort);

  static const wchar_t* GetStatusText(int code);

 private:
  using List = std::vector<std::unique_ptr<CDataContainer>>;
  bool DrawLayer(CCanvas& canvas, const CProjection& projection, const SDataLayerChoice& choice,
                 const std::function<bool()>& abort);
  static void LoadList(List& list, const std::wstring& folder, const wchar_t* mask, const wchar_t* logName,
                       const LoadReport& report);

  List m_containers;
  List m_weather;
  CCritSec m_lock;  // guards m_renderers
  std::vector<std::pair<std::thread::id, std::unique_ptr<CDataLayerRenderer>>> m_renderers;
};

// The program's one manager.
CDataLayerManager& GetDataLayerManager();

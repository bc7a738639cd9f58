#pragma once
// The loaded data-layer containers: "*.tdb" files of the data folder and
// "*.wdb" weather files of its "weather\" subfolder, with one renderer per
// drawing thread. Containers are loaded and cleared while no thread draws;
// the renderer list is under the manager's lock.
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "core/objects/SyncObj.h"

class CDataContainer;
class CDataLayerRenderer;

class CDataLayerManager {
 public:
  CDataLayerManager();
  ~CDataLayerManager();
  CDataLayerManager(const CDataLayerManager&) = delete;
  CDataLayerManager& operator=(const CDataLayerManager&) = delete;

  // Loads both lists anew, logging each file into "containers.txt" and
  // "weather\weather.txt"; the weather folder is made when missing.
  void Load(const std::wstring& folder);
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
  // What the layers would draw over a view: the container's name, and two
  // texts of weather layers (empty while none is in use). True when a text
  // differs from the previous one.
  bool GetSignatures(const GeoRect& view, const std::wstring previous[3], std::wstring out[3]) const;

  static const wchar_t* GetStatusText(int code);

 private:
  using List = std::vector<std::unique_ptr<CDataContainer>>;
  static void LoadList(List& list, const std::wstring& folder, const wchar_t* mask, const wchar_t* logName);

  List m_containers;
  List m_weather;
  CCritSec m_lock;  // guards m_renderers
  std::vector<std::pair<std::thread::id, std::unique_ptr<CDataLayerRenderer>>> m_renderers;
};

// The program's one manager.
CDataLayerManager& GetDataLayerManager();

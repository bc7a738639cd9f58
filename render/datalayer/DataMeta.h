#pragma once
// What a data-layer container says about itself: its name and product, the
// area it covers, its tiles and its layers with their entries (time slices).
// Written as "key=value" lines:
//   format=1            1 gridded wind, 2 bitmap tiles (PNG or JPEG), other
//                       non-zero values kept but not drawable
//   version=2           2: every tile record is followed by its Adler-32
//   name=..., product=...
//   bounds=W,N,E,S      degrees
//   tilesize=256, margin=8   pixels at the native zoom
//   layer=KEY,LOWZOOM,HIGHZOOM   then its entries:
//   entry=NAME,START,END   START <= time < END, minutes since 1970 (UTC)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/geo/GeoShapes.h"

inline constexpr int kGriddedData = 1;
inline constexpr int kBitmapTiles = 2;

struct CDataLayerEntry {
  std::string name;
  int start = 0;
  int end = 0;
};

struct CDataLayer {
  std::string key;
  int lowestZoom = 0;
  int highestZoom = 0;
  std::vector<CDataLayerEntry> entries;

  const CDataLayerEntry* FindEntry(const std::string& name) const;
  // The entry whose time slice holds t; before all, the earliest; after all, the latest.
  const CDataLayerEntry* SelectEntryForTime(int t) const;
  // "pfd18m_daily" of the "pfd" layer, else the layer's first entry; none for other layers.
  const CDataLayerEntry* GetDefaultEntry() const;
};

struct CDataMeta {
  std::string name;
  std::string product;
  int format = 0;
  int version = 1;
  GeoRect bounds{0, 0, 0, 0};  // radians
  int tileSize = 0;
  int tileMargin = 0;
  std::vector<CDataLayer> layers;

  const CDataLayer* FindLayer(const std::string& key) const;
};

// False for text that is no meta data: an unknown key, a bad number or an
// entry before any layer.
bool ParseDataMeta(std::string_view text, CDataMeta& meta);

#pragma once
// Draws one data layer of a container over a view: picks the zoom of the
// tile pyramid, fetches and decodes tiles (over-zooming up to four levels by
// sampling the native parent tile) and walks them column by column. One
// renderer per drawing thread; it keeps the tile decoded last.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/types.h"
#include "render/datalayer/WindGrid.h"

class CCanvas;
class CDibCanvas;
class CDataContainer;
class CProjection;
struct CDataLayer;
struct CDataLayerEntry;

class CDataLayerRenderer {
 public:
  // Largest tile size and margin a container may ask for, in pixels.
  static constexpr int kLargestTileSize = 1024;
  static constexpr int kLargestMargin = 256;

  CDataLayerRenderer();
  ~CDataLayerRenderer();
  CDataLayerRenderer(const CDataLayerRenderer&) = delete;
  CDataLayerRenderer& operator=(const CDataLayerRenderer&) = delete;

  // False (renderer reset) for a container that cannot be drawn: format 0,
  // a format other than gridded data or bitmap tiles, or tile sizes out of range.
  bool SelectLayer(CDataContainer& container, const CDataLayer& layer, const CDataLayerEntry* entry, int64_t time);
  // Zoom and tile grid of a view: false outside the layer's zooms (at most
  // four levels above its native maximum) or for an invalid projection.
  bool Prepare(CDataContainer& container, const CDataLayer& layer, const CDataLayerEntry* entry, int64_t time,
               double referenceLon, double referenceLat, const CProjection& projection);
  // Fetches, decodes and resamples tile (x, y) of the prepared zoom into cells().
  bool LoadTile(int x, int y);
  // One tile of wind barbs per call; more becomes false after the last.
  void DrawWindStep(CCanvas& canvas, bool* more);
  // One bitmap tile per call, the same walk.
  void DrawBitmapStep(CCanvas& canvas, bool* more);
  int GetFormat() const { return m_format; }

  // Forgets the container and the tiles of it (the containers are cleared).
  void Reset();

  int GetZoom() const { return m_zoom; }
  int GetDrawnTileSize() const { return m_drawnSize; }
  int GetScaledMargin() const { return m_scaledMargin; }
  int GetFirstColumn() const { return m_firstColumn; }
  int GetFirstRow() const { return m_firstRow; }
  const WindGrid& Cells() const { return m_cells; }
  size_t GetDecodedCapacity() const { return m_decodedCapacity; }

 private:
  bool Decode(const std::vector<uint8_t>& raw);
  // The tile the walk stands on: its screen corner, false past the canvas
  // (more false past the last column, the walk moved on below the canvas).
  bool NextTile(const CCanvas& canvas, int* x0, int* y0, bool* more);
  // Reads the native tile that tile (x, y) of the prepared zoom shows; s: the
  // levels the zoom lies above the native one.
  bool FetchNative(int x, int y, int* s);
  // The native tile of (x, y) as a picture, and the square of it that (x, y) shows.
  bool LoadBitmap(int x, int y, plat::RECT* source);

  int m_format = 0;  // of the buffers made, 0 none
  CDataContainer* m_container = nullptr;
  const CDataLayer* m_layer = nullptr;
  std::string m_prefix;
  int m_tileSize = 0, m_margin = 0;
  size_t m_decodedCapacity = 0, m_cellCapacity = 0;
  int m_zoom = 0;
  int m_drawnSize = 0, m_scaledMargin = 0;
  int m_firstColumn = 0, m_firstRow = 0, m_column = 0, m_row = 0;
  int m_originX = 0, m_originY = 0;
  std::string m_fetchedKey, m_decodedKey;
  std::vector<uint8_t> m_raw, m_decoded;
  WindGrid m_grid;   // the tile as decoded
  WindGrid m_cells;  // the tile as drawn (a sub-square of it when over-zoomed)
  std::unique_ptr<CDibCanvas> m_image;  // the bitmap tile decoded last
};

// Buffer sizes of a tile size and margin: false when out of range.
bool DataLayerBufferSizes(int tileSize, int margin, size_t* decoded, size_t* cells);

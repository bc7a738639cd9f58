#pragma once
// The terrain and map database: one map file (".vtm") whose header and tile
// table stay in memory while section data is read on demand through per-thread
// windows. Positions in radians, longitude first; elevations in metres;
// -16384 for "none". A corrupt or truncated file is refused at open or makes
// the query that needs the damaged part answer "none"; nothing is read outside
// the file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/objects/SyncObj.h"
#include "platform/os/types.h"
#include "terrain/TerrainElevation.h"
#include "terrain/TileWalk.h"

class CStrm;
class CStrmPtr;
class CCanvas;
class CLabelDensityGrid;
class CMapPage;
class CProjection;
struct CMapLabel;
struct GeoRect;

// Open error codes (text ids of the messages the caller shows).
inline constexpr int kTerrainOpenFailed = 45301;
inline constexpr int kTerrainBadFormat = 45298;
// A good head with a body that does not fit it (cut short or overwritten).
inline constexpr int kTerrainDamaged = 45299;

class CTerrain : public ITerrainElevation {
 public:
  enum Section { kIso300, kIso100, kIso50, kWrcr, kName, kAlt, kSectionCount };

  CTerrain();
  ~CTerrain() override;
  CTerrain(const CTerrain&) = delete;
  CTerrain& operator=(const CTerrain&) = delete;

  // Closes any open file first; error gets 0 or an open error code.
  bool Open(const std::wstring& path, int* error);
  void Close();
  bool IsOpen() const { return m_header != nullptr; }

  double GetElevation(double longitude, double latitude, double* spread = nullptr) const override;
  bool IsFlatTerrain(double longitude, double latitude) const;
  // count elevations (whole metres) into the y members of points.
  void GetElevationProfile(double lon1, double lat1, double lon2, double lat2, plat::POINT* points, int count) const;
  GeoPoint FindLowestClearance(double lon1, double lat1, double alt1, double lon2, double lat2, double alt2,
                               double* clearance, double* elevation) const override;
  bool GetCentre(double* longitude, double* latitude) const;

  // A 160-byte tile record, or null.
  const uint8_t* GetTile(int column, int row) const;
  int GetTileCount(const CTileWalk* walk) const;
  // The calling thread's walk, created on first use. The walk stays alive while
  // its holder keeps the pointer, even across ClearTileWalks or Close.
  std::shared_ptr<CTileWalk> GetTileWalk();
  void ClearTileWalks();
  // Tile column and row of a position (the grid's point rule).
  void LocateTile(double longitude, double latitude, int* column, int* row) const;
  // The view over one section, or null when closed.
  CStrmPtr* GetSectionView(Section section) const;
  bool HasElement(int index) const { return index >= 0 && index < 18 && m_present[index]; }
  // Some tile has elevation bands (the coarsest level).
  bool HasBands() const { return m_hasBands; }
  // Drawing parameters of a view into the walk: its tiles, vertex classes,
  // band level and smallest polygon area. Nothing without a file.
  void PrepareTileWalk(const GeoRect& area, const CProjection& projection, const CMapPage* page,
                       CTileWalk& walk) const;
  // The tile passes below draw from *index downwards, stop after a time slice
  // and leave the index to resume at (-1 when done).
  // Elevation bands as 16-bit codes (metres) of the canvas's pixel format.
  // landMask: only the land (the coarsest bands at or below 0 m, code 1), the
  // sea left as it is.
  void DrawElevationBands(CCanvas& canvas, const CProjection& projection, const CMapPage* page, CTileWalk& walk,
                          int* index, bool landMask = false) const;
  // The map elements of the page's styles.
  void DrawSurfaceObjects(CCanvas& canvas, const CProjection& projection, const CMapPage* page, CTileWalk& walk,
                          int* index) const;
  // Place names of the classes in mask inside the area, as labels the grid accepts.
  void CollectNames(uint8_t classMask, const GeoRect& area, CTileWalk& walk, int* index,
                    std::vector<CMapLabel>& labels, CLabelDensityGrid& grid) const;
  double GetSpacingLon() const { return m_spacingLon; }
  double GetSpacingLat() const { return m_spacingLat; }
  bool HasElevations() const { return IsOpen() && m_altStart != 0; }
  // A block of the tile record field (offset, count) of a section, copied.
  // False when absent or unreadable.
  bool ReadBlock(Section section, const uint8_t* tile, int field, std::vector<uint8_t>& out) const;
  double GetVectorUnit() const { return m_vectorUnit; }
  double GetTileUnitsX() const { return m_tileUnitsX; }
  double GetTileUnitsY() const { return m_tileUnitsY; }
  uint32_t GetVectorRecordSize() const { return m_vectorRecordSize; }
  int GetColumns() const { return m_columns; }
  int GetRows() const { return m_rows; }

 private:
  bool ReadHeader(int* error);
  bool CheckGeometry() const;
  bool MakeSectionViews();
  // False when the table is cut short.
  bool LoadTileTable();
  // Every section and every listed tile's blocks lie within the file, and the
  // tiles within the area the head names.
  bool CheckBody() const;
  uint32_t TileCount() const;
  const uint8_t* TileAt(uint32_t index) const;
  // Pointer to the bytes of a tile's elevation block, or null.
  const uint8_t* ElevationBlock(const uint8_t* tile, int32_t* size) const;

  std::unique_ptr<CStrm> m_stream;
  uint32_t m_fileSize = 0;
  std::unique_ptr<uint8_t[]> m_header;
  std::array<std::unique_ptr<CStrmPtr>, kSectionCount> m_views;
  int m_columns = 0, m_rows = 0;
  int m_columnOffset = 0, m_rowOffset = 0;
  uint32_t m_rowStride = 0;
  uint32_t m_altStart = 0;
  uint32_t m_vectorRecordSize = 0;
  uint32_t m_tileRecords = 0;
  uint32_t m_vertexCapacity = 0;
  double m_spacingLon = 0, m_spacingLat = 0;
  double m_halfSpacingLon = 0, m_halfSpacingLat = 0;
  double m_tileWidth = 0, m_tileHeight = 0;
  double m_vectorUnit = 0;
  double m_tileUnitsX = 65536, m_tileUnitsY = 32768;
  // Only the listed tiles: a map covers a small part of a grid of up to
  // millions of cells, so the grid itself is not kept.
  std::vector<uint8_t> m_tileBytes;                  // kTileRecordSize bytes a tile
  std::unordered_map<uint32_t, uint32_t> m_tileSlot;  // grid cell -> tile number
  bool m_present[18] = {};
  bool m_hasBands = false;
  CCritSec m_walkLock;  // guards the list of walks only
  std::vector<std::shared_ptr<CTileWalk>> m_walks;
};

// The program's one terrain database.
CTerrain& GetTerrain();

// Opening and closing the map file: header, geometry checks, section views and
// the in-memory tile table.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/io/StrmPtr.h"
#include "core/io/StrmUtil.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFormat.h"

namespace {

// Nearest integer, halves away from zero.
int Nint(double v) { return static_cast<int>(std::lround(v)); }

// Larger grids than this come only from a damaged header.
constexpr double kMaxGridCells = 4.0e6;

}  // namespace

CTerrain::CTerrain() = default;

CTerrain::~CTerrain() { Close(); }

// The one instance is built on the first call and lives until the program ends.
CTerrain& GetTerrain() {
  static CTerrain terrain;
  return terrain;
}

// Returns the object to its closed state, also after an Open that stopped halfway, so members may
// still be empty here. The views were created on the raw stream pointer and are therefore dropped
// before the stream.
void CTerrain::Close() {
  for (auto& view : m_views) view.reset();
  m_stream.reset();
  m_header.reset();
  m_tileBytes.clear();
  m_tileBytes.shrink_to_fit();
  m_tileSlot.clear();
  m_fileSize = 0;
  m_columns = m_rows = m_columnOffset = m_rowOffset = 0;
  m_rowStride = m_altStart = m_vectorRecordSize = m_tileRecords = m_vertexCapacity = 0;
  m_spacingLon = m_spacingLat = m_halfSpacingLon = m_halfSpacingLat = 0;
  m_tileWidth = m_tileHeight = m_vectorUnit = 0;
  // The same tile sizes that ReadHeader falls back on when the file gives no positive vector unit.
  m_tileUnitsX = 65536;
  m_tileUnitsY = 32768;
  for (bool& p : m_present) p = false;
  m_hasBands = false;
  ClearTileWalks();
}

// Copies the header and derives the grid from it. On failure some members are already set; Open
// sees the error code and calls Close to clear them.
bool CTerrain::ReadHeader(int* error) {
  auto view = CreateStrmPtr(L"Terrain", m_stream.get(), vtm::kHeaderSize, 1, 0);
  m_fileSize = GetStreamSize(m_stream.get());
  if (!view || m_fileSize == 0) {
    *error = kTerrainOpenFailed;
    return false;
  }
  m_header = std::make_unique<uint8_t[]>(vtm::kHeaderSize);
  // If no record can be read, the zeros stay, the magic matches neither value and the file is
  // refused as bad format.
  std::memset(m_header.get(), 0, vtm::kHeaderSize);
  if (const uint8_t* record = view->MoveRecordPtr(STRM_BEGIN, 0, 1))
    std::memcpy(m_header.get(), record, vtm::kHeaderSize);
  const uint32_t magic = vtm::Get<uint32_t>(m_header.get(), 0);
  if (magic != vtm::kMagic && magic != vtm::kMagicAlt) {
    *error = kTerrainBadFormat;
    return false;
  }
  const uint8_t* h = m_header.get();
  m_tileRecords = vtm::Get<uint32_t>(h, vtm::kHdrTileCount);
  m_vertexCapacity = vtm::Get<uint32_t>(h, vtm::kHdrVertexCapacity);
  m_vectorRecordSize = vtm::Get<uint32_t>(h, vtm::kHdrVectorRecordSize);
  m_altStart = vtm::Get<uint32_t>(h, vtm::kHdrAlt);
  m_vectorUnit = vtm::Get<double>(h, vtm::kHdrVectorUnit);
  m_tileWidth = vtm::Get<double>(h, vtm::kHdrTileWidth);
  m_tileHeight = vtm::Get<double>(h, vtm::kHdrTileHeight);
  m_spacingLon = vtm::Get<double>(h, vtm::kHdrSpacingLon);
  m_spacingLat = vtm::Get<double>(h, vtm::kHdrSpacingLat);
  m_rowStride = vtm::Get<uint32_t>(h, vtm::kHdrRowStride);
  m_halfSpacingLon = m_spacingLon / 2.0;
  m_halfSpacingLat = m_spacingLat / 2.0;
  // Has to pass before the divisions below, which rely on finite tile sizes above zero.
  if (!CheckGeometry()) {
    *error = kTerrainBadFormat;
    return false;
  }
  m_tileUnitsX = m_vectorUnit > 0 ? m_tileWidth / m_vectorUnit : 65536;
  m_tileUnitsY = m_vectorUnit > 0 ? m_tileHeight / m_vectorUnit : 32768;
  // Tiles of one degree give 360 columns and 180 rows. The offsets, then 180 and 90, shift tile
  // numbers counted from longitude and latitude 0, so that column -180 becomes index 0.
  m_columns = Nint(2 * M_PI / m_tileWidth);
  m_rows = Nint(M_PI / m_tileHeight);
  m_columnOffset = m_columns / 2;
  m_rowOffset = m_rows / 2;
  return true;
}

// Sizes the grid and the section reads are built from; a damaged header would
// otherwise ask for absurd allocations or divide by zero.
bool CTerrain::CheckGeometry() const {
  auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  if (!positive(m_tileWidth) || !positive(m_tileHeight)) return false;
  // Tiles of one degree make 360 * 180 = 64800 cells, well under the limit.
  if ((2 * M_PI / m_tileWidth) * (M_PI / m_tileHeight) > kMaxGridCells) return false;
  if (m_vectorRecordSize == 0 || m_vectorRecordSize > 4096) return false;
  const uint32_t tileRecordSize = vtm::Get<uint32_t>(m_header.get(), vtm::kHdrTileRecordSize);
  if (tileRecordSize == 0 || tileRecordSize > 65536) return false;
  if (m_vertexCapacity > 1000000) return false;
  // Elevation geometry is checked only where elevations are used.
  if (m_altStart != 0 && (!positive(m_spacingLon) || !positive(m_spacingLat) || m_rowStride == 0)) return false;
  return true;
}

// Names share the start of the wrcr section but get 1-byte records, because they are addressed by
// byte offset. A view that could not be created is not reported here; ElevationBlock tests its own
// for null.
bool CTerrain::MakeSectionViews() {
  const uint8_t* h = m_header.get();
  struct Def {
    Section section;
    const wchar_t* name;
    int startField;
    uint32_t recordSize;
  };
  const Def defs[] = {{kIso300, L"TerrainIso300", vtm::kHdrIso300, m_vectorRecordSize},
                      {kIso100, L"TerrainIso100", vtm::kHdrIso100, m_vectorRecordSize},
                      {kIso50, L"TerrainIso50", vtm::kHdrIso50, m_vectorRecordSize},
                      {kWrcr, L"TerrainWrcr", vtm::kHdrWrcr, m_vectorRecordSize},
                      {kName, L"TerrainName", vtm::kHdrWrcr, 1},
                      {kAlt, L"TerrainAlt", vtm::kHdrAlt, 1}};
  for (const Def& d : defs)
    m_views[d.section] = CreateStrmPtr(d.name, m_stream.get(), static_cast<int32_t>(d.recordSize), 100,
                                       vtm::Get<uint32_t>(h, d.startField));
  return true;
}

// Copies the records into fixed 160-byte entries and maps grid cells to them. A record outside the
// grid, or a second one for a cell, gets no entry.
bool CTerrain::LoadTileTable() {
  const uint32_t recordSize = vtm::Get<uint32_t>(m_header.get(), vtm::kHdrTileRecordSize);
  auto items = CreateStrmPtr(L"TerrainItem", m_stream.get(), static_cast<int32_t>(recordSize), 100, vtm::kHeaderSize);
  m_tileBytes.clear();
  m_tileSlot.clear();
  // The file states its own record size: a 200-byte record is cut to 160, a 120-byte one leaves
  // the last 40 bytes of its entry zero.
  const uint32_t copy = std::min<uint32_t>(recordSize, vtm::kTileRecordSize);
  for (uint32_t i = 0; i < m_tileRecords; ++i) {
    const uint8_t* record = items ? items->MoveRecordPtr(STRM_BEGIN, static_cast<int32_t>(i), 1) : nullptr;
    if (!record) {
      m_tileRecords = 0;  // a truncated table: no tile counts as listed
      return false;
    }
    const double lon = vtm::Get<double>(record, vtm::kTileLon);
    const double lat = vtm::Get<double>(record, vtm::kTileLat);
    if (!std::isfinite(lon) || !std::isfinite(lat)) continue;
    const double c = (lon - m_halfSpacingLon) / m_tileWidth, r = (lat + m_halfSpacingLat) / m_tileHeight;
    // Keeps a far-off quotient from reaching the conversion to int.
    if (std::fabs(c) > m_columns || std::fabs(r) > m_rows) continue;
    const int column = Nint(c) + m_columnOffset, row = Nint(r) + m_rowOffset;
    if (column >= 0 && column < m_columns && row >= 0 && row < m_rows) {
      const uint32_t cell = static_cast<uint32_t>(row) * static_cast<uint32_t>(m_columns) + column;
      // TileCount() is read before the table grows, so it is the index the new entry will have.
      if (m_tileSlot.try_emplace(cell, TileCount()).second) {  // the first record of a cell counts
        m_tileBytes.resize(m_tileBytes.size() + vtm::kTileRecordSize, 0);
        std::memcpy(m_tileBytes.data() + m_tileBytes.size() - vtm::kTileRecordSize, record, copy);
      }
    }
    if (vtm::kTileIso300 + 8 <= static_cast<int>(copy) && vtm::Get<int32_t>(record, vtm::kTileIso300 + 4) > 0)
      m_hasBands = true;
    // Elements can share a block: 1 and 3 both look at offset 48, so an offset of 0 or more there
    // marks both as present.
    for (uint32_t k = 0; k < vtm::kElementCount; ++k)
      if (vtm::kElementBlock[k] + 4 <= static_cast<int>(copy) && vtm::Get<int32_t>(record, vtm::kElementBlock[k]) >= 0)
        m_present[k] = true;
  }
  return true;
}

// Ends either with a file that passed the checks or in the closed state. The caller may pass null
// for error.
bool CTerrain::Open(const std::wstring& path, int* error) {
  Close();
  int code = 0;
  m_stream = OpenFileStream(path);
  if (!m_stream)
    code = kTerrainOpenFailed;
  else
    ReadHeader(&code);
  if (code) {
    Close();
    if (error) *error = code;
    return false;
  }
  MakeSectionViews();
  // CheckBody walks the table that LoadTileTable fills, so the order matters.
  if (!LoadTileTable() || !CheckBody()) {
    Close();
    if (error) *error = kTerrainDamaged;
    return false;
  }
  if (error) *error = 0;
  return true;
}

// Finds the calling thread's walk or makes one sized for the current grid. The shared pointer
// keeps a walk alive for its user even after ClearTileWalks has emptied the list.
std::shared_ptr<CTileWalk> CTerrain::GetTileWalk() {
  CCritSecLock lock(m_walkLock);
  const auto self = std::this_thread::get_id();
  for (auto& walk : m_walks)
    if (walk->GetThread() == self) return walk;
  m_walks.push_back(std::make_shared<CTileWalk>(m_columns, m_rows, m_vertexCapacity));
  return m_walks.back();
}

// Walks carry the grid size of the file they were made for, so Close drops them before another
// file can be opened.
void CTerrain::ClearTileWalks() {
  CCritSecLock lock(m_walkLock);
  m_walks.clear();
}

// Without a walk this is the record count from the header, which may exceed TileCount(), since
// skipped records have no entry.
int CTerrain::GetTileCount(const CTileWalk* walk) const {
  if (!IsOpen()) return 0;
  return walk ? walk->GetCount() : static_cast<int>(m_tileRecords);
}

CStrmPtr* CTerrain::GetSectionView(Section section) const {
  return section >= 0 && section < kSectionCount ? m_views[section].get() : nullptr;
}

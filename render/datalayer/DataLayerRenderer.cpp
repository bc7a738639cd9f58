/*
 * Turns stored tiles into wind barbs or pictures on a canvas, one tile per step. Prepare must
 * succeed first: it selects the layer, derives the zoom and places the first tile, after which the
 * draw steps walk down each column until more becomes false. Two keys track the cached data, one
 * for the raw bytes last fetched and one for what was decoded from them, so neighbouring
 * over-zoomed tiles reuse one native tile. The container and layer are borrowed pointers, valid
 * until Reset.
 */
#include "render/datalayer/DataLayerRenderer.h"

#include <zlib.h>

#include <cmath>

#include "core/io/StrmMem.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/DibCanvas.h"
#include "render/datalayer/DataContainer.h"
#include "render/datalayer/WindBarb.h"
#include "render/picture/DecodeImage.h"
#include "render/picture/DibImage.h"
#include "render/projection/Mercator.h"
#include "render/projection/Projection.h"

namespace {

constexpr int kOverZoom = 4;

// Inflates a raw deflate stream into at most capacity bytes.
bool Inflate(const uint8_t* in, size_t length, size_t capacity, std::vector<uint8_t>& out) {
  out.assign(capacity, 0);
  z_stream z{};
  // Negative window bits tell zlib to expect bare deflate data without a zlib header.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(length);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(capacity);
  // The whole stream must end within the buffer in this one call; output larger than capacity
  // fails instead of growing it.
  const int r = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return r == Z_STREAM_END;
}

}  // namespace

// The outputs are set only on success. For size 256 and margin 0, e is 36352 / 100 = 363, decoded
// is 4 * 363 * 366 = 531432 and cells is 4 * 256 * 259 = 265216.
bool DataLayerBufferSizes(int w, int m, size_t* decoded, size_t* cells) {
  // File-supplied: sizes out of range would overflow or ask for absurd memory.
  if (w < 1 || w > CDataLayerRenderer::kLargestTileSize || m < 0 || m > CDataLayerRenderer::kLargestMargin)
    return false;
  const size_t e = (2272 * size_t(m) + 142 * size_t(w)) / 100;
  *decoded = 4 * e * (e + 3);
  *cells = 4 * (size_t(w) + m) * (size_t(w) + m + 3);
  return true;
}

CDataLayerRenderer::CDataLayerRenderer() = default;
CDataLayerRenderer::~CDataLayerRenderer() = default;

void CDataLayerRenderer::Reset() {
  m_format = 0;
  m_image.reset();
  m_container = nullptr;
  m_layer = nullptr;
  m_prefix.clear();
  m_tileSize = m_margin = 0;
  m_decodedCapacity = m_cellCapacity = 0;
  m_fetchedKey.clear();
  m_decodedKey.clear();
  m_grid = WindGrid();
  m_cells = WindGrid();
}

bool CDataLayerRenderer::SelectLayer(CDataContainer& container, const CDataLayer& layer,
                                     const CDataLayerEntry* entry, int64_t time) {
  const CDataMeta& meta = container.GetMeta();
  // Tile keys begin with "name/time/" for a time slice; without an entry, or at time 0, they have
  // no prefix.
  m_prefix = entry && time ? entry->name + "/" + std::to_string(time) + "/" : std::string();
  if (meta.format == 0) {
    Reset();
    return false;
  }
  // Keys do not name their container, so an equal key from another one would pass for a cached
  // tile.
  if (m_container != &container) {
    m_fetchedKey.clear();
    m_decodedKey.clear();
  }
  m_container = &container;
  m_layer = &layer;
  if (m_format == meta.format && meta.tileSize == m_tileSize && meta.tileMargin == m_margin) return true;
  // Stays 0 until the checks below pass, so after a failure the tile loaders refuse to work.
  m_format = 0;
  m_decodedCapacity = m_cellCapacity = 0;
  m_decodedKey.clear();
  m_image.reset();
  if ((meta.format != kGriddedData && meta.format != kBitmapTiles) ||
      !DataLayerBufferSizes(meta.tileSize, meta.tileMargin, &m_decodedCapacity, &m_cellCapacity))
    return false;
  if (meta.format == kBitmapTiles) m_decodedCapacity = m_cellCapacity = 0;  // pictures need no grid
  m_format = meta.format;
  m_tileSize = meta.tileSize;
  m_margin = meta.tileMargin;
  return true;
}

bool CDataLayerRenderer::Prepare(CDataContainer& container, const CDataLayer& layer, const CDataLayerEntry* entry,
                                 int64_t time, double lon, double lat, const CProjection& projection) {
  if (!SelectLayer(container, layer, entry, time) || !projection.IsValid()) return false;
  // The zoom at which tiles of the native size add up to the projection's scale. With scale 300000
  // and tile size 256, z is about 10.19, so zoom is 10 and a tile is drawn 293 pixels wide.
  const double z = std::log2(projection.GetYScale() / m_tileSize);
  // A zero or negative scale ends here, before the cast to int.
  if (!std::isfinite(z)) return false;
  const int zoom = static_cast<int>(z + 0.5);
  if (zoom < layer.lowestZoom || zoom > layer.highestZoom + kOverZoom || zoom > 30) return false;
  m_zoom = zoom;
  const double scale = std::pow(2.0, z - zoom);
  const int s = std::max(0, zoom - layer.highestZoom);
  m_drawnSize = static_cast<int>(std::lround(m_tileSize * scale));
  m_scaledMargin = static_cast<int>(std::lround((m_margin << s) * scale));
  double u, v;
  if (!WorldToMercator(lon, lat, &u, &v)) return false;
  const double tiles = std::ldexp(1.0, zoom);
  // Truncation picks the tile that contains the point: u = 0.53 at zoom 10 is 542.72, column 542.
  m_firstColumn = m_column = static_cast<int>(u * tiles);
  m_firstRow = m_row = static_cast<int>(v * tiles);
  double cornerLon, cornerLat;
  if (!MercatorToWorld(m_firstColumn / tiles, m_firstRow / tiles, &cornerLon, &cornerLat)) return false;
  int32_t x, y;
  projection.WorldToScreen(cornerLon, cornerLat, &x, &y);
  // The screen position of the first tile's corner. Later tiles are placed from it in whole steps
  // of m_drawnSize, not projected one by one, so they meet exactly.
  m_originX = x;
  m_originY = y;
  return true;
}

bool CDataLayerRenderer::Decode(const std::vector<uint8_t>& raw) {
  // Gzip data start with 1F 8B; skipping the ten-byte header leaves the raw deflate stream.
  // Inflating stops at the stream's end, so the gzip trailer is ignored.
  size_t skip = raw.size() >= 10 && raw[0] == 0x1F && raw[1] == 0x8B ? 10 : 0;
  if (!Inflate(raw.data() + skip, raw.size() - skip, m_decodedCapacity, m_decoded)) return false;
  return m_grid.Decode(m_decoded);
}

// Above the highest native zoom, several tiles map to one ancestor: with highest zoom 8 and
// prepared zoom 10, s is 2 and column 542 reads native column 135.
bool CDataLayerRenderer::FetchNative(int x, int y, int* s) {
  if (!m_container || !m_layer) return false;
  *s = std::max(0, m_zoom - m_layer->highestZoom);
  return *s <= 31 && m_container->FetchTile(m_raw, m_prefix, x >> *s, y >> *s, m_zoom - *s, m_fetchedKey);
}

bool CDataLayerRenderer::LoadTile(int x, int y) {
  int s;
  if (m_format != kGriddedData || !FetchNative(x, y, &s)) return false;
  if (m_fetchedKey != m_decodedKey) {
    // Cleared before decoding, so a failed tile is not taken for a decoded one next time.
    m_decodedKey.clear();
    if (!Decode(m_raw)) return false;
    m_decodedKey = m_fetchedKey;
  }
  // The grid's side comes from the file, so it is checked against both capacities before cells are
  // copied.
  const size_t need = static_cast<size_t>(m_grid.n) * m_grid.n * 16;
  if (need > m_decodedCapacity || need > m_cellCapacity) return false;
  if (s == 0) {
    m_cells = m_grid;
    return true;
  }
  // The sub-square of the native tile this tile shows, in 1/4096 of the native tile.
  const double size = 4096.0 / (1 << s);
  // The low s bits give the position within the native tile: column 542 with s = 2 has remainder 2
  // and size 1024, so ox is 2048.
  const double ox = (x & ((1 << s) - 1)) * size, oy = (y & ((1 << s) - 1)) * size;
  m_cells = m_grid;
  for (int j = 0; j < m_grid.n; ++j)
    for (int i = 0; i < m_grid.n; ++i) {
      // Centres lie twice the first centre's distance apart: 128, 384, 640, or -128, 128, 384 when
      // the grid starts with a border cell.
      const double cx = m_grid.firstCentre + 2 * std::fabs(m_grid.firstCentre) * i;
      const double cy = m_grid.firstCentre + 2 * std::fabs(m_grid.firstCentre) * j;
      WindCell cell;
      if (!m_grid.Sample(ox + cx * size / 4096.0, oy + cy * size / 4096.0, &cell)) cell = WindCell();
      m_cells.cells[static_cast<size_t>(j) * m_grid.n + i] = cell;
    }
  return true;
}

// False with more still true means only that this column is finished: the step draws nothing and
// the next call starts the next column. A drawn size of 0 ends the walk, which would otherwise
// never leave the canvas.
bool CDataLayerRenderer::NextTile(const CCanvas& canvas, int* x0, int* y0, bool* more) {
  *more = false;
  if (!m_container || m_drawnSize <= 0) return false;
  *x0 = m_originX + (m_column - m_firstColumn) * m_drawnSize;
  if (*x0 > canvas.GetMaxX()) return false;
  *y0 = m_originY + (m_row - m_firstRow) * m_drawnSize;
  *more = true;
  if (*y0 > canvas.GetMaxY()) {
    ++m_column;
    m_row = m_firstRow;
    return false;
  }
  return true;
}

void CDataLayerRenderer::DrawWindStep(CCanvas& canvas, bool* more) {
  int x0, y0;
  if (!NextTile(canvas, &x0, &y0, more)) return;
  if (LoadTile(m_column, m_row)) {
    // Thins the barbs: every cell below zoom 9, every second at 9 and 10, every third above.
    const int d = m_zoom > 10 ? 3 : m_zoom < 9 ? 1 : 2;
    const WindGrid& g = m_cells;
    const int inner = g.n - 2 * g.border;
    for (int j = 0; j < g.n; ++j)
      for (int i = 0; i < g.n; ++i) {
        // Cells are numbered across the whole zoom level, so the thinning continues evenly over
        // tile edges. With 16 inner cells, column 3 and two cells past the border give 50, kept
        // for d = 2 and skipped for d = 3.
        const long gi = static_cast<long>(m_column) * inner + i - g.border;
        const long gj = static_cast<long>(m_row) * inner + j - g.border;
        if (gi % d || gj % d) continue;
        const double cx = g.firstCentre + 2 * std::fabs(g.firstCentre) * i;
        const double cy = g.firstCentre + 2 * std::fabs(g.firstCentre) * j;
        const WindCell& cell = g.At(i, j);
        // Border cells centred outside the tile serve sampling only; the neighbouring tile draws
        // them.
        if (cx < 0 || cx > 4095 || cy < 0 || cy > 4095 || cell.speed == kNoWind) continue;
        DrawWindBarb(canvas, x0 + static_cast<int>(std::lround(cx * m_drawnSize / 4096.0)),
                     y0 + static_cast<int>(std::lround(cy * m_drawnSize / 4096.0)), 0, cell.speed * 5,
                     cell.direction);
      }
  }
  // Advances even when the tile failed to load, so a missing tile leaves a gap and does not stall
  // the walk.
  ++m_row;
}

bool CDataLayerRenderer::LoadBitmap(int x, int y, plat::RECT* source) {
  int s;
  if (m_format != kBitmapTiles || !FetchNative(x, y, &s)) return false;
  if (m_fetchedKey != m_decodedKey) {
    m_decodedKey.clear();
    m_image.reset();
    CStrmMem bytes(m_raw.data(), static_cast<uint32_t>(m_raw.size()));
    // FF D8 opens a JPEG file; anything else is tried as PNG.
    const bool jpeg = m_raw.size() >= 2 && m_raw[0] == 0xFF && m_raw[1] == 0xD8;
    std::unique_ptr<CDibImage> picture = ConvertToScreenFormat(jpeg ? DecodeJpeg(&bytes, 0) : DecodePng(&bytes, 0));
    // A picture smaller than its tile and margin is no tile of this container.
    if (!picture || picture->GetWidth() < m_tileSize + m_margin || picture->GetHeight() < m_tileSize + m_margin)
      return false;
    m_image = std::make_unique<CDibCanvas>(std::move(picture));
    m_decodedKey = m_fetchedKey;
  }
  const int size = m_tileSize >> s;
  // Half the margin lies before the tile's own pixels. For size 256, s = 2 and margin 0, a square
  // is 64 pixels, and column 542 starts at 128.
  const int left = m_margin / 2 + (x & ((1 << s) - 1)) * size, top = m_margin / 2 + (y & ((1 << s) - 1)) * size;
  *source = plat::RECT{left, top, left + std::max(1, size), top + std::max(1, size)};
  return true;
}

void CDataLayerRenderer::DrawBitmapStep(CCanvas& canvas, bool* more) {
  int x0, y0;
  if (!NextTile(canvas, &x0, &y0, more)) return;
  plat::RECT from;
  if (LoadBitmap(m_column, m_row, &from)) {
    // Pictures have no alpha channel: one pixel more closes the seams between tiles.
    const int size = m_drawnSize + 1;
    // For a picture 256 high, a square ending at 192 from the top starts at row 64 from the
    // bottom.
    const int sourceRow = m_image->GetHeight() - from.bottom;  // the surface holds the picture bottom-up
    canvas.StretchBlit(x0, y0, size, size, *m_image, from.left, sourceRow, from.right - from.left,
                       from.bottom - from.top, 0);
  }
  ++m_row;
}

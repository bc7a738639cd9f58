// The map elements of a view: forests, fields, towns, waters, roads, rails and
// power lines, each block walked polyline by polyline; the record that ends a
// polyline tells which of the block's two elements it belongs to.
#include <algorithm>
#include <vector>

#include "config/mappage/MapPage.h"
#include "render/canvas/Canvas.h"
#include "terrain/Terrain.h"
#include "render/terrain/TileBlocks.h"

namespace {

enum class Act : uint8_t { kDrop, kPolygon, kPolyline, kGoOn };
enum class Style : uint8_t { kFill, kPenBrush, kPen };

// One block of the drawing order: the element and action of an A end and of a C end.
struct ObjectRule {
  int aElement;
  Act aAct;
  int cElement;
  Act cAct;
  bool needsSurfaceObjects;
  Style style;
  bool bandClass;
};

constexpr ObjectRule kRules[] = {
    {5, Act::kPolygon, 5, Act::kPolygon, true, Style::kFill, false},        // glacier
    {6, Act::kPolygon, 6, Act::kPolygon, true, Style::kFill, false},        // forest
    {15, Act::kPolygon, 15, Act::kPolygon, true, Style::kFill, false},      // minor forest
    {7, Act::kPolygon, 8, Act::kPolygon, true, Style::kFill, false},        // field, grass
    {16, Act::kPolygon, 17, Act::kPolygon, true, Style::kFill, false},      // minor field, minor grass
    {4, Act::kDrop, 4, Act::kPolygon, false, Style::kPenBrush, true},       // town
    {0, Act::kPolyline, 0, Act::kPolygon, false, Style::kPenBrush, false},  // water
    {9, Act::kPolyline, 9, Act::kPolygon, false, Style::kPenBrush, false},  // minor water
    {1, Act::kPolyline, 3, Act::kPolyline, false, Style::kPen, false},      // road, highway
    {10, Act::kPolyline, 11, Act::kPolyline, false, Style::kPen, false},    // street, minor road
    {12, Act::kPolyline, 13, Act::kPolyline, false, Style::kPen, false},    // track, airport
    {2, Act::kPolyline, 2, Act::kGoOn, false, Style::kPen, true},           // rail
    {14, Act::kPolyline, 14, Act::kPolyline, true, Style::kPen, true},      // power line
};

bool Allowed(const CMapPage& page, const CTileWalk& walk, int element) {
  return walk.viewSpan <= page.elementStyles[element].zoom;
}

class ObjectPainter {
 public:
  ObjectPainter(CCanvas& canvas, const CProjection& projection, double unit, const CMapPage& page, CTileWalk& walk)
      : m_canvas(canvas), m_points(projection, unit), m_page(page), m_walk(walk) {}

  void SetTile(const uint8_t* tile) { m_points.SetTile(tile); }

  void Block(const ObjectRule& rule, const std::vector<uint8_t>& block) {
    CPointArray& points = m_walk.Points();
    const uint8_t cls = rule.bandClass ? m_walk.bandClass : m_walk.elementClass;
    size_t n = 0;
    for (size_t at = 0; at + tiles::kVertexSize <= block.size(); at += tiles::kVertexSize) {
      const uint8_t* r = &block[at];
      const bool end = (r[0] & 0x80) != 0;
      const bool aEnd = end && (r[0] & 0xA0) == 0xA0, cEnd = end && r[0] >= 0xC0;
      Act act = Act::kDrop;
      int element = rule.aElement;
      if (aEnd) {
        act = rule.aAct;
      } else if (cEnd) {
        act = rule.cAct;
        element = rule.cElement;
      }
      // A C end alone continues a rail; any other end record carries the last vertex.
      const bool ends = end && act != Act::kGoOn;
      if (ends || act == Act::kGoOn || tiles::KeepVertex(r[0], cls)) {
        if (n >= points.size()) return;  // buffer full: the rest of the block is skipped
        points[n++] = m_points.Project(tiles::X(r), tiles::Y(r));
      }
      if (!ends) continue;
      if (act != Act::kDrop && Allowed(m_page, m_walk, element)) Draw(rule.style, element, act, points.data(), n);
      n = 0;
    }
  }

 private:
  void Draw(Style style, int element, Act act, const plat::POINT* points, size_t n) {
    const CPenBrush& pen = m_page.elementStyles[element].pen;
    if (style == Style::kFill)
      pen.SelectBrushAndOutline(&m_canvas);
    else if (style == Style::kPenBrush)
      pen.SelectInto(&m_canvas);
    else
      pen.SelectPen(&m_canvas);
    if (act == Act::kPolygon && n >= 3)
      m_canvas.Polygon(points, static_cast<int>(n), false, true);
    else if (act == Act::kPolyline && n >= 2)
      m_canvas.Polyline(points, static_cast<int>(n), false, true, false);
  }

  CCanvas& m_canvas;
  tiles::TilePoints m_points;
  const CMapPage& m_page;
  CTileWalk& m_walk;
};

// The largest view span either element of a rule is drawn at.
double LargestSpan(const CMapPage& page, const ObjectRule& rule) {
  return std::max(page.elementStyles[rule.aElement].zoom, page.elementStyles[rule.cElement].zoom);
}

}  // namespace

void CTerrain::DrawSurfaceObjects(CCanvas& canvas, const CProjection& projection, const CMapPage* page,
                                  CTileWalk& walk, int* index) const {
  if (!IsOpen() || !page || m_tileSlot.empty() || m_vectorRecordSize != tiles::kVertexSize) {
    *index = -1;
    return;
  }
  const tiles::Slice slice;
  ObjectPainter painter(canvas, projection, m_vectorUnit, *page, walk);
  std::vector<uint8_t> block;
  for (; *index >= 0 && !slice.Over(); --*index) {
    int column, row;
    const uint8_t* tile = walk.GetTile(*index, &column, &row) ? GetTile(column, row) : nullptr;
    if (!tile) continue;
    painter.SetTile(tile);
    for (const ObjectRule& rule : kRules) {
      if (rule.needsSurfaceObjects && !page->surfaceObjects) continue;
      if (walk.viewSpan > LargestSpan(*page, rule)) continue;
      if (ReadBlock(kWrcr, tile, vtm::kElementBlock[rule.aElement], block)) painter.Block(rule, block);
    }
  }
  if (*index < 0) *index = -1;
}

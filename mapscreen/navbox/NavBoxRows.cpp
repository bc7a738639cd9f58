/*
 * Finds the rows that shown navboxes form and moves their left and right edges, so that a row is
 * packed from the left or fills the view. FitNavBoxRows works out both arrangements from the cell
 * widths and changes a row only if it already lies in one of them, so it can be run repeatedly.
 * FlowedNavBoxRows and RepackNavBoxRows go together around a change of screen: the first must run
 * while the old places still stand, the second after the new layout. The lists hold plain pointers
 * to the page's items.
 */
#include "mapscreen/navbox/NavBoxRows.h"

#include <algorithm>
#include <vector>

#include "config/mappage/MapPage.h"
#include "mapscreen/navbox/MapNavBox.h"

namespace {

struct SRow {
  int32_t top, bottom;
  std::vector<CMapNavBox*> boxes;  // left to right
};

std::vector<SRow> ShownRows(CMapPage& page, const CMapSym* except) {
  std::vector<SRow> rows;
  for (CMapSym* item : page.items) {
    auto* box = item != except && item && item->GetKind() == CMapSym::kNavBox ? dynamic_cast<CMapNavBox*>(item) : nullptr;
    if (!box || !box->IsVisible(&page)) continue;
    // Top and bottom must both match, so boxes of different heights on the same line form separate
    // rows.
    auto row = std::find_if(rows.begin(), rows.end(),
                            [box](const SRow& r) { return r.top == box->rect.top && r.bottom == box->rect.bottom; });
    if (row == rows.end()) row = rows.insert(rows.end(), SRow{box->rect.top, box->rect.bottom, {}});
    row->boxes.push_back(box);
  }
  for (SRow& row : rows)
    std::sort(row.boxes.begin(), row.boxes.end(),
              [](const CMapNavBox* a, const CMapNavBox* b) { return a->rect.left < b->rect.left; });
  return rows;
}

// The left edges of boxes of these widths side by side from 0, each widened
// by its share of room; the last entry is the right edge of the row.
std::vector<int32_t> Edges(const std::vector<int32_t>& widths, int32_t total, int32_t room) {
  std::vector<int32_t> edges;
  int64_t packed = 0;
  for (int32_t w : widths) {
    // The share of room grows with the widths to the left. Widths 100, 200 and 100 with room 80
    // give the edges 0, 120, 360 and 480. total must not be 0, which FitRow checks beforehand.
    edges.push_back(static_cast<int32_t>(packed + room * packed / total));
    packed += w;
  }
  // Set directly, so rounding in the shares cannot leave a gap at the right.
  edges.push_back(total + room);
  return edges;
}

// The boxes lie at these edges, at their cell widths or spread to the next edge.
bool LieAt(const std::vector<CMapNavBox*>& boxes, const std::vector<int32_t>& widths,
           const std::vector<int32_t>& edges) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    const plat::RECT& r = boxes[i]->rect;
    // Either width is accepted because Layout sets a box back to its cell width while its left
    // edge stays at the spread place. edges has one entry more than boxes, so i + 1 is valid.
    if (r.left != edges[i] || (r.right - r.left != widths[i] && r.right != edges[i + 1])) return false;
  }
  return true;
}

// No other shown navbox lies in the room the row would spread into.
bool RoomIsFree(CMapPage& page, const SRow& row, int32_t from, int32_t to) {
  for (const CMapSym* item : page.items) {
    if (!item || item->GetKind() != CMapSym::kNavBox || !item->IsVisible(&page)) continue;
    if (std::find(row.boxes.begin(), row.boxes.end(), item) != row.boxes.end()) continue;
    const plat::RECT& r = item->rect;
    // Strict comparisons: a box that merely touches the room does not block it.
    if (r.left < to && from < r.right && r.top < row.bottom && row.top < r.bottom) return false;
  }
  return true;
}

void FitRow(const SRow& row, CMapPage& page, CCanvas* canvas, int32_t viewWidth, int32_t viewHeight,
            ENavBoxRowFit fit) {
  std::vector<int32_t> widths;
  int32_t total = 0;
  for (const CMapNavBox* box : row.boxes) {
    // Taken from the font and cell count and not from the rectangle, which may already be spread.
    widths.push_back(NavBoxCellWidth(page, canvas, box->fontIdx, viewWidth) * box->width);
    total += widths.back();
  }
  const int32_t room = viewWidth - total;
  // A row that fills the view or is wider has nothing to share and stays as it is.
  if (total <= 0 || room <= 0) return;
  const std::vector<int32_t> packed = Edges(widths, total, 0), spread = Edges(widths, total, room);
  if (!LieAt(row.boxes, widths, packed) && !LieAt(row.boxes, widths, spread)) return;
  // Only the strip right of the packed row is tested. If another navbox is there, the row is
  // packed even when spreading was asked for.
  const bool spreads = fit == ENavBoxRowFit::kSpread && RoomIsFree(page, row, total, viewWidth);
  const std::vector<int32_t>& edges = spreads ? spread : packed;
  for (size_t i = 0; i < row.boxes.size(); ++i) {
    CMapNavBox& box = *row.boxes[i];
    box.rect.left = edges[i];
    box.rect.right = edges[i + 1];
    // The anchor offsets have to follow the new edge, or they would still describe the old place.
    box.UpdateAnchorOffsets(box.rect.left, box.rect.top, viewWidth, viewHeight);
  }
}

}  // namespace

void FitNavBoxRows(CMapPage& page, CCanvas* canvas, int32_t viewWidth, int32_t viewHeight, ENavBoxRowFit fit,
                   const CMapSym* except) {
  if (viewWidth <= 0) return;
  for (const SRow& row : ShownRows(page, except)) FitRow(row, page, canvas, viewWidth, viewHeight, fit);
}

NavBoxRowList FlowedNavBoxRows(CMapPage& page) {
  NavBoxRowList flowed;
  for (const SRow& row : ShownRows(page, nullptr)) {
    int32_t x = 0;
    // x is the edge where the next box must begin. Boxes 0 to 120 and 120 to 240 end at 240 and
    // qualify; a second box starting at 130 turns x to -1 and the row is skipped.
    for (const CMapNavBox* box : row.boxes) x = box->rect.left == x ? box->rect.right : -1;
    if (x > 0) flowed.emplace_back(row.boxes.begin(), row.boxes.end());
  }
  return flowed;
}

void RepackNavBoxRows(const NavBoxRowList& rows, int32_t viewWidth, int32_t viewHeight) {
  for (const std::vector<CMapSym*>& row : rows) {
    int32_t total = 0;
    // Here the rectangles give the widths, since the boxes have just been laid out for the new
    // screen.
    for (const CMapSym* box : row) total += box->rect.right - box->rect.left;
    if (total > viewWidth) continue;
    int32_t x = 0;
    for (CMapSym* box : row) {
      const int32_t width = box->rect.right - box->rect.left;
      box->rect.left = x;
      box->rect.right = x + width;
      box->SetAnchorFrom(box->rect.left, box->rect.top, viewWidth, viewHeight);
      x += width;
    }
  }
}

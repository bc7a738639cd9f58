/*
 * Holds one snapshot across the slices of a buffer, so that a resume index keeps meaning the same
 * item while the database changes. It is released after the last slice, at a new start or with the
 * layer.
 */
#include "airspace/draw/MapAirspaceLayer.h"

#include "airspace/draw/AirspaceMapDraw.h"
#include "airspace/enum/AirspaceEnum.h"

CMapAirspaceLayer::~CMapAirspaceLayer() { DropSnapshot(); }

void CMapAirspaceLayer::DropSnapshot() {
  if (m_snapshot) m_snapshot->Release();
  m_snapshot = nullptr;
}

int CMapAirspaceLayer::DrawAirspaces(CCanvas& canvas, const CProjection& projection, const CMapPage& page,
                                     const GeoRect& area, int index, std::vector<CMapLabel>& labels) {
  const CGeoBox box{area.west, area.north, area.east, area.south};
  // Undoes the shift by one in the returned value: a slice that stops with item 2 still to draw
  // returns 3, and the next call resumes at 2.
  int resume = index - 1;
  if (index <= 0 || !m_snapshot) {
    DropSnapshot();
    m_snapshot = new CAirspaceEnum(true, true, false, false, &m_database, box, nullptr);
    resume = m_snapshot->GetCount() - 1;
  }
  // The slices go from the last item to the first; 0 is kept for a new buffer.
  ::DrawAirspaces(*m_snapshot, canvas, box, projection, &page, m_points, resume, true, &labels);
  if (resume >= 0) return resume + 1;
  DropSnapshot();
  return -1;
}

/*
 * Keeps one enumeration for its whole life, refills it for a box and draws from it in slices. Fill
 * must come first: it returns the index that Draw starts from and counts down to -1.
 */
#include "airspace/draw/MiniMapAirspaceLayer.h"

#include "airspace/database/AirspaceContainer.h"
#include "airspace/draw/AirspaceMapDraw.h"
#include "airspace/enum/AirspaceEnum.h"

CMiniMapAirspaceLayer::CMiniMapAirspaceLayer() : m_airspaces(new CAirspaceEnum()) {}

CMiniMapAirspaceLayer::~CMiniMapAirspaceLayer() { m_airspaces->Release(); }

int CMiniMapAirspaceLayer::Fill(const double box[4]) {
  m_airspaces->FillInView(true, true, false, false, &GetAirspaceDatabase(), CGeoBox{box[0], box[1], box[2], box[3]},
                          nullptr);
  // The last item's index; an empty result gives -1, which Draw takes as already finished.
  return m_airspaces->GetCount() - 1;
}

void CMiniMapAirspaceLayer::Draw(CCanvas& canvas, const double box[4], const CProjection& projection,
                                 const CMapPage* page, CPointArray& points, int& index) {
  DrawAirspaces(*m_airspaces, canvas, CGeoBox{box[0], box[1], box[2], box[3]}, projection, page, points, index, false,
                nullptr);
}

std::unique_ptr<IMiniMapAirspaces> CreateMiniMapAirspaces() { return std::make_unique<CMiniMapAirspaceLayer>(); }

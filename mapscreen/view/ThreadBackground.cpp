/*
 * Turns a frame's view into a request for the map thread and hands back that thread's result. The
 * request carries the projection, the visible world area, the page and the fix last stored through
 * SetViewFix. Waypoints and labels are reached through a buffer number, inside a callback that the
 * thread object runs on the layer.
 */
#include "mapscreen/view/ThreadBackground.h"

#include <memory>

#include "mapscreen/view/WaypointSelection.h"
#include "render/canvas/DibCanvas.h"
#include "render/mapthread/MapThread.h"
#include "render/projection/Projection.h"

int CMapThreadBackground::GetBackground(CDibCanvas& canvas, const CRotatedProjection& projection,
                                        const plat::RECT& rect, const CMapPage& page, bool keepRequest,
                                        bool allowCoarser) {
  CDibImage* image = canvas.GetImage();
  // Without an image or a valid projection nothing is requested, and the caller gets -1 as if no
  // buffer were ready.
  if (!image || !projection.IsValid()) return -1;
  double box[4];
  GetWorldBounds(projection, box, rect);
  MapViewRequest request;
  request.projection = &projection;
  request.viewport = rect;
  request.area = GeoRect{box[0], box[1], box[2], box[3]};
  request.page = &page;
  request.keepRequest = keepRequest;
  request.fixLon = m_fixLon;
  request.fixLat = m_fixLat;
  request.fixTime = m_fixTime;
  GeoRect area = request.area;
  // The copy takes the buffer's exact scale; the view's own stays as it is.
  std::unique_ptr<CProjection> view(projection.Clone());
  return m_thread.GetBackground(*image, *view, rect, request, area, allowCoarser);
}

void CMapThreadBackground::WithWaypoints(int buffer, const std::function<void(CWpEnumMid&)>& draw) {
  m_thread.WithLayer(buffer, [&](const CMapLayerBuffer& layer) {
    // The cast gives null for an empty pointer as well as for another type, so draw is then simply
    // not called.
    const auto* selection = dynamic_cast<const CMapWaypoints*>(layer.waypoints.get());
    if (selection && selection->Points()) draw(*selection->Points());
  });
}

void CMapThreadBackground::WithLabels(int buffer, const std::function<void(const std::vector<CMapLabel>&)>& draw) {
  m_thread.WithLayer(buffer, [&](const CMapLayerBuffer& layer) { draw(layer.labels); });
}

int CMapThreadBackground::GetRenderState() const { return static_cast<int>(m_thread.GetRenderState()); }

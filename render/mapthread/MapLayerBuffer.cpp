/*
 * Manages the contents of a background picture: sizing its surface, emptying it and exchanging it
 * whole with another buffer. It also holds the two process-wide pointers through which the
 * waypoint and airspace subsystems are reached; these are atomic, so one thread may set them while
 * another reads.
 */
#include "render/mapthread/MapLayerBuffer.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <utility>

#include "render/picture/ScreenFormat.h"
#include "render/projection/Projection.h"

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

GeoRect EmptyGeoRect() { return GeoRect{0, 0, 0, 0}; }

CMapLayerBuffer::CMapLayerBuffer() : outer(EmptyGeoRect()), inner(EmptyGeoRect()) {}

CMapLayerBuffer::~CMapLayerBuffer() = default;

// Releases what the buffer owns; pixels, outer and inner keep their values.
void CMapLayerBuffer::Free() {
  surface.reset();
  waypoints.reset();
  projection.reset();
  labels.clear();
  for (auto& text : signatures) text.clear();
}

// Exchanges ownership without copying pixels. A new member must be added here too, or it stays
// behind with the wrong picture.
void CMapLayerBuffer::Swap(CMapLayerBuffer& other) {
  std::swap(projection, other.projection);
  std::swap(surface, other.surface);
  std::swap(labels, other.labels);
  std::swap(waypoints, other.waypoints);
  std::swap(pixels, other.pixels);
  std::swap(outer, other.outer);
  std::swap(inner, other.inner);
  for (int i = 0; i < 3; ++i) std::swap(signatures[i], other.signatures[i]);
}

bool CMapLayerBuffer::Resize(int width, int height) {
  // An unchanged size keeps the old pixels, so clearing them is up to the caller.
  if (surface && surface->w == width && surface->h == height) return true;
  // A zero or negative size drops the old surface and makes the call return false.
  surface.reset(width > 0 && height > 0 ? CreateScreenSurface(width, height) : nullptr);
  pixels = surface ? plat::RECT{0, 0, width, height} : plat::RECT{0, 0, 0, 0};
  return surface != nullptr;
}

bool AssignProjection(std::unique_ptr<CProjection>& holder, const CProjection& source) {
  // CopyFrom is used only between equal kinds; any other source replaces the held object with a
  // clone, which ends pointers to the old one.
  if (holder && holder->GetKind() == source.GetKind())
    holder->CopyFrom(source);
  else
    holder.reset(source.Clone());
  return holder != nullptr;
}

namespace {
// Not owned: whoever sets a pointer must keep the object alive while it can be used.
std::atomic<IMapWaypointSelector*> g_waypointSelector{nullptr};
std::atomic<IMapAirspaceLayer*> g_airspaceLayer{nullptr};
}  // namespace

void SetMapWaypointSelector(IMapWaypointSelector* selector) { g_waypointSelector.store(selector); }
void SetMapAirspaceLayer(IMapAirspaceLayer* layer) { g_airspaceLayer.store(layer); }
IMapWaypointSelector* GetMapWaypointSelector() { return g_waypointSelector.load(); }
IMapAirspaceLayer* GetMapAirspaceLayer() { return g_airspaceLayer.load(); }

// The painters' side: choosing the ready buffer nearest to a view and copying
// it, rotated and scaled, into the view's picture.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "core/geo/GeoShapes.h"
#include "render/canvas/Canvas.h"
#include "render/mapthread/MapThread.h"
#include "render/mapthread/ScaledRow.h"
#include "render/picture/DibImage.h"

namespace {

// Serves a painter from the buffers the thread has already finished. GetBackground posts the view,
// then under the buffer lock picks the ready layer closest in scale and, where that one does not
// cover the area, a coarser one to lay beneath it. DrawLayerScaled turns scale and rotation into
// fixed-point steps through the source and leaves each row to CopyScaledRow. The choosing and
// drawing helpers take no lock themselves, so their callers must hold the buffer lock.
constexpr double kNoChoice = 100000.0;
constexpr double kFinerLimit = 10.0;  // metres per pixel a buffer may be finer than the view
constexpr double kCoarserLimit = 5.1;

bool Intersect(GeoRect& a, const GeoRect& b) {
  const GeoRect r{std::max(a.west, b.west), std::min(a.north, b.north), std::min(a.east, b.east),
                  std::max(a.south, b.south)};
  if (r.west > r.east || r.south > r.north) return false;
  a = r;
  return true;
}

}  // namespace

// A buffer more than 10 metres per pixel finer than the view is passed over: for v = 50, one at 35
// is out and one at 70 wins with distance 20. The result is also 0 when nothing qualifies, so
// callers still test the surface.
int CMapThread::ChooseNearest(double v) const {
  int chosen = 0;
  double best = kNoChoice;
  for (int i = 0; i < kLayers; ++i) {
    const CMapLayerBuffer& b = m_ready[i];
    if (!b.projection) continue;
    const double mpp = b.projection->GetMetresPerPixel();
    const double distance = mpp < v - kFinerLimit ? kNoChoice : std::fabs(mpp - v);
    if (distance < best) {
      best = distance;
      chosen = i;
    }
  }
  return chosen;
}

// Takes the first layer from 2 up that covers the whole area, else the last one within the scale
// limit if it overlaps at all. At v = 20 that limit is 102 metres per pixel.
int CMapThread::ChooseFillIn(double v, const GeoRect& area) const {
  int last = -1;
  for (int i = 2; i < kLayers; ++i) {
    const CMapLayerBuffer& b = m_ready[i];
    if (!b.surface || !b.projection || b.projection->GetMetresPerPixel() > kCoarserLimit * v) continue;
    if (GeoRectContains(b.inner, area)) return i;
    last = i;
  }
  return last >= 0 && GeoRectsOverlap(m_ready[last].inner, area) ? last : -1;
}

int CMapThread::GetBackground(CDibImage& target, CProjection& view, const plat::RECT& rect,
                              const MapViewRequest& request, GeoRect& area, bool allowCoarser) {
  // Comes before the buffer lock, because Request takes the request lock and the two are not held
  // together.
  Request(request);
  CCritSecLock lock(m_bufferLock);
  const double v = view.GetMetresPerPixel();
  int chosen = ChooseNearest(v);
  const int fillIn = allowCoarser && v != 0 ? ChooseFillIn(v, area) : -1;
  if (!m_ready[chosen].surface) chosen = 0;
  // A buffer of another place (drawn before the first fix, or before a jump)
  // holds nothing of this view, nor its waypoints: no background until the
  // render of this place is ready.
  if (m_ready[chosen].surface && !GeoRectsOverlap(m_ready[chosen].outer, area)) chosen = fillIn;
  if (chosen < 0 || !m_ready[chosen].surface) return -1;
  bool drawn;
  if (fillIn >= 0 && fillIn != chosen && !GeoRectContains(m_ready[chosen].inner, area)) {
    // DrawLayerScaled changes the view it is given, so the layer beneath gets a clone. It goes
    // first and whitens what it misses; the chosen layer then draws with fill off and leaves those
    // pixels standing.
    std::unique_ptr<CProjection> copy(view.Clone());
    DrawLayerScaled(target, *copy, rect, fillIn, true);
    drawn = DrawLayerScaled(target, view, rect, chosen, false);
  } else {
    drawn = DrawLayerScaled(target, view, rect, chosen, true);
  }
  if (drawn) Intersect(area, m_ready[chosen].outer);
  return chosen;
}

bool CMapThread::DrawLayerScaled(CDibImage& target, CProjection& view, const plat::RECT& rect, int layer, bool fill) {
  if (!target.GetBits() || layer < 0 || layer >= kLayers) return false;
  const CMapLayerBuffer& b = m_ready[layer];
  SDL_Surface* s = b.surface.get();
  if (!s || !b.projection) return false;
  const int bytes = s->format->BytesPerPixel;
  if (target.GetBitsPerPixel() / 8 != bytes) return false;
  if (bytes == 1) return true;
  // Buffer pixels per view pixel: a view at 20 metres per pixel on a buffer at 40 gives 0.5, so
  // unrotated c is 2048 and sn is 0.
  const double k = view.GetMetresPerPixel() / b.projection->GetMetresPerPixel();
  view.SetScaleFrom(*b.projection, k);
  const double theta = view.GetRotation();
  const int64_t c = std::llround(std::cos(theta) * k * 4096), sn = std::llround(std::sin(theta) * k * 4096);
  double lon, lat;
  view.GetCentre(&lon, &lat);
  double bx, by;
  b.projection->WorldToScreenD(lon, lat, &bx, &by);
  const plat::POINT vc = view.GetCentrePoint();
  const int left = std::max<int>(0, rect.left), right = std::min<int>(target.GetWidth(), rect.right);
  const int top = std::max<int>(0, rect.top), bottom = std::min<int>(target.GetHeight(), rect.bottom);
  for (int y = bottom - 1; y >= top; --y) {
    // Source of the row's first pixel, 20.12 fixed point; one column right adds (c, s).
    const double dx = left - vc.x, dy = y - vc.y;
    int64_t sx = std::llround((bx + k * (std::cos(theta) * dx - std::sin(theta) * dy)) * 4096);
    int64_t sy = std::llround((by + k * (std::sin(theta) * dx + std::cos(theta) * dy)) * 4096);
    uint8_t* out = target.Line(y) + static_cast<size_t>(left) * bytes;
    CopyScaledRow(*s, SScaledRow{sx, sy, c, sn, right - left, fill}, out);
  }
  return true;
}

void CMapThread::WithLayer(int layer, const std::function<void(const CMapLayerBuffer&)>& reader) {
  if (layer < 0 || layer >= kLayers) return;
  CCritSecLock lock(m_bufferLock);
  // The reader must not keep the reference: once the lock is released, FinishRender may swap the
  // contents away.
  reader(m_ready[layer]);
}

int CMapThread::FindNearestLayer(const CProjection& projection) {
  CCritSecLock lock(m_bufferLock);
  int chosen = ChooseNearest(projection.GetMetresPerPixel());
  if (!m_ready[chosen].surface) chosen = 0;
  return m_ready[chosen].surface ? chosen : -1;
}

CCanvas* CMapThread::LockLayerCanvas() {
  // Entered by hand because the lock outlives this call: a non-null canvas must go back through
  // UnlockLayerCanvas, and until then FinishRender cannot hand over a buffer.
  m_bufferLock.Enter();
  for (CMapLayerBuffer& b : m_ready)
    if (b.surface) return new CCanvas(b.surface.get());
  m_bufferLock.Leave();
  return nullptr;
}

void CMapThread::UnlockLayerCanvas(CCanvas* canvas) {
  if (!canvas) return;
  delete canvas;
  m_bufferLock.Leave();
}

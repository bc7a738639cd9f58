// Which layer a view shows, and drawing it tile by tile into a background picture.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/datalayer/DataContainer.h"
#include "render/datalayer/DataLayerManager.h"
#include "render/datalayer/DataLayerRenderer.h"
#include "render/datalayer/DataMeta.h"
#include "render/projection/Projection.h"

namespace {

// Days from 30 December 1899 to 1 January 1970.
constexpr double kDataLayerEpochDays = 25569.0;
constexpr double kDataLayerNoTime = -16384.0;

}  // namespace

// The no-value and non-finite times give 0, since casting NaN or infinity to an integer is
// undefined. Floor keeps minutes even across the epoch: 25569.5 gives 720, and 25568.75 gives
// -360.
int64_t DataLayerMinutes(double days) {
  if (days == kDataLayerNoTime || !std::isfinite(days)) return 0;
  return static_cast<int64_t>(std::floor((days - kDataLayerEpochDays) * 1440.0));
}

// Without a usable container the choice stays empty, so callers test its container. The layer and
// entry point into the container's meta data and die with it when the manager is cleared.
SDataLayerChoice CDataLayerManager::ChooseViewLayer(const GeoRect& view) const {
  SDataLayerChoice choice;
  CDataContainer* container = FindViewContainer(view);
  if (!container || container->GetMeta().layers.empty()) return choice;
  choice.container = container;
  choice.layer = &container->GetMeta().layers.front();
  choice.entry = choice.layer->GetDefaultEntry();
  if (!choice.entry && !choice.layer->entries.empty()) choice.entry = &choice.layer->entries.front();
  if (choice.entry) choice.time = choice.entry->start;
  return choice;
}

SDataLayerChoice CDataLayerManager::ChooseWeatherLayer(const GeoRect& view, int64_t minutes) const {
  SDataLayerChoice choice;
  CDataContainer* container = FindWeatherViewContainer(view, kWindProduct);
  if (!container || container->GetMeta().layers.empty()) return choice;
  choice.container = container;
  choice.layer = &container->GetMeta().layers.front();
  const CDataLayer& layer = *choice.layer;
  // Slices are whole minutes of an int; a time outside falls to the nearest end.
  const int t = static_cast<int>(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
  choice.entry = minutes ? layer.SelectEntryForTime(t) : layer.GetDefaultEntry();
  // Reached when no slice matched the time or the layer names no default; tile keys then use the
  // first slice's start.
  if (!choice.entry && !layer.entries.empty()) choice.entry = &layer.entries.front();
  if (choice.entry) choice.time = choice.entry->start;
  return choice;
}

// Returns false only on abort: a layer that cannot be prepared counts as done. Abort is asked
// after each step, the last one included.
bool CDataLayerManager::DrawLayer(CCanvas& canvas, const CProjection& projection, const SDataLayerChoice& choice, const std::function<bool()>& abort) {
  CDataLayerRenderer& renderer = GetRenderer();
  // The walk starts at the tile under the canvas's top left corner.
  double west, north;
  projection.ScreenToWorld(0, 0, &west, &north);
  if (!renderer.Prepare(*choice.container, *choice.layer, choice.entry, choice.time, west, north, projection))
    return true;
  // Read after Prepare, which selects the layer and so sets the format.
  const bool bitmap = renderer.GetFormat() == kBitmapTiles;
  for (bool more = true; more;) {
    if (bitmap)
      renderer.DrawBitmapStep(canvas, &more);
    else
      renderer.DrawWindStep(canvas, &more);
    if (abort && abort()) return false;
  }
  return true;
}

bool CDataLayerManager::DrawView(CCanvas& canvas, const CProjection& projection, const GeoRect& view,
                                 int64_t minutes, const std::function<bool()>& abort) {
  const SDataLayerChoice weather = ChooseWeatherLayer(view, minutes);
  const SDataLayerChoice base = ChooseViewLayer(view);
  // Gridded data draw only while a weather layer is in use.
  const bool baseDrawn = base.container && (base.container->GetMeta().format != kGriddedData || weather.container);
  // The base goes first so that the barbs lie on top. Both passes share this thread's renderer,
  // and an abort here skips the weather.
  if (baseDrawn && !DrawLayer(canvas, projection, base, abort)) return false;
  return !weather.container || DrawLayer(canvas, projection, weather, abort);
}

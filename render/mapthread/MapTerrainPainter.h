#pragma once
// Draws the terrain part of a background buffer: elevation bands or the
// elevation raster with hill shading, coloured by the page's scheme, the map
// elements, and the place names collected as labels. Used by one thread.
//
// The work goes in tile slices: Paint runs them all (asking its abort check
// between slices); Begin and Resume run them a time limit at a time, so a
// window may draw a picture over several messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geo/GeoShapes.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabel.h"

class CCanvas;
class CMapPage;
class CProjection;
class CTerrain;
class CTileWalk;

constexpr double kDefaultShadowDir = 135.0;

class CMapTerrainPainter {
 public:
  // Degrees a page with automatic shading ("ShadowDir" 0) is lit from.
  void SetAutomaticLight(double degrees) { m_automatic = degrees; }

  // Asked after every tile step; true gives the render up.
  using AbortCheck = std::function<bool()>;

  // False when aborted. The canvas must be clear of codes (all 0) on entry.
  bool Paint(CTerrain& terrain, CCanvas& canvas, const CProjection& projection, const CMapPage& page,
             const GeoRect& area, std::vector<CMapLabel>& labels, const AbortCheck& abort);

  // Starts a picture; nothing is drawn yet. Everything handed in must stay
  // (unchanged) until the picture is done or another begins.
  void Begin(CTerrain& terrain, CCanvas& canvas, const CProjection& projection, const CMapPage& page,
             const GeoRect& area, std::vector<CMapLabel>& labels);
  // Draws slices until the picture is done or limitMs have passed on the tick
  // counter (at least one slice a call); true when done.
  bool Resume(uint32_t limitMs);
  bool IsDone() const { return m_phase == Phase::kDone; }
  // The elevations are coloured: the background may be shown.
  bool ElevationsDone() const { return m_phase > Phase::kBands; }

 private:
  enum class Phase { kRaster, kBands, kSurface, kNames, kTowns, kVillages, kHamlets, kDone };
  // One slice of the current phase, moving on to the next phase at its end.
  void Slice();
  // Slices until done (true) or stop answers true (false).
  bool Run(const AbortCheck& stop);
  // A tile pass's slice; true when the pass is over.
  template <class Pass>
  bool TilePass(Pass pass);
  void ColourElevations();
  void EndTownNames();

  struct SPicture {
    CTerrain* terrain = nullptr;
    CCanvas* canvas = nullptr;
    const CProjection* projection = nullptr;
    const CMapPage* page = nullptr;
    GeoRect area{};
    std::vector<CMapLabel>* labels = nullptr;
    std::shared_ptr<CTileWalk> walk;
  };
  SPicture m_picture;
  Phase m_phase = Phase::kDone;
  int m_index = -1;

  double m_automatic = kDefaultShadowDir;
  std::vector<uint8_t> m_shades;
  std::vector<uint8_t> m_scratch;
  CLabelDensityGrid m_density;
};

// Light direction (radians) of hill shading for a page's "ShadowDir" in
// degrees; 0 takes the automatic direction (degrees).
double ShadingLight(int shadowDir, double automatic = kDefaultShadowDir);
// The automatic direction: the light from where the sun stands at the fix's
// place and time, shadows away from it; 135 without a place or time.
double AutomaticShadowDir(double lon, double lat, double time);

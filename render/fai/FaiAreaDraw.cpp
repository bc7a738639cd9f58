// The area drawn through the map canvas.
#include <vector>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "render/canvas/Canvas.h"
#include "render/fai/FaiArea.h"
#include "render/projection/Projection.h"

namespace {
// From this scale on the arcs are drawn without labels.
constexpr double kLabelledScale = 450.0;  // m a pixel

// Without global settings the default rule applies.
CTaskOptionSettings Rule() { return g_settings ? g_settings->Read(&CSettings::taskOptions) : CTaskOptionSettings(); }
}  // namespace

void CFaiArea::DrawOutline(CCanvas& canvas, const CProjection& projection, const SFaiVertex* v,
                           int32_t count) const {
  // The count is zero for an outline the leg doesn't have.
  if (count < 1) return;
  std::vector<plat::POINT> points(count);
  for (int32_t i = 0; i < count; ++i) projection.WorldToScreen(v[i].lon, v[i].lat, &points[i].x, &points[i].y);
  canvas.Polygon(points.data(), count, false, true);
}

void CFaiArea::Draw(CCanvas& canvas, const CProjection& projection, const CMapPage& page) {
  // Both are zero after Reset, or when the leg gave no outline. A new leg from SetPoints makes
  // them kToCompute, which passes.
  if (m_smallCount == 0 && m_largeCount == 0) return;
  const CTaskOptionSettings rule = Rule();
  // The arcs are marked as well, because they span the totals found with the outlines.
  if (m_rule[0] != rule.faiDist || m_rule[1] != rule.fac28 || m_rule[2] != rule.fac25 || m_rule[3] != rule.fac45)
    m_smallCount = m_largeCount = m_arcCount = kToCompute;
  // Must come before the arcs: ComputeArcs reads the minimum and maximum total set here.
  if (m_smallCount == kToCompute || m_largeCount == kToCompute) ComputeOutlines(rule);
  const double scale = projection.GetMetresPerPixel();
  // ComputeArcs stores the scale in m_viewScale. While the page hides the arcs they stay due, and
  // are computed when first shown.
  if ((m_arcCount == kToCompute || scale != m_viewScale) && page.showFaiKm) ComputeArcs(scale);
  const CPenBrush& style = page.flightPens[kFaiFill];
  style.SelectInto(&canvas);
  DrawOutline(canvas, projection, m_small, m_smallCount);
  DrawOutline(canvas, projection, m_large, m_largeCount);
  // The arc count can still be kToCompute here if the page hides them.
  if (m_arcCount <= 0 || !page.showFaiKm) return;
  canvas.SetFont(&page.fonts[kFontMap]);
  plat::POINT points[kArcPoints];
  for (int32_t k = 0; k < m_arcCount; ++k) {
    for (int32_t i = 0; i < kArcPoints; ++i)
      projection.WorldToScreen(m_arcs[k][i].lon, m_arcs[k][i].lat, &points[i].x, &points[i].y);
    canvas.Polyline(points, kArcPoints, false, true, false);
    if (m_viewScale >= kLabelledScale) continue;
    // The first, a middle and the last of the 20 points carry the label.
    for (int32_t i : {0, 10, 19})
      canvas.TextOut(points[i].x, points[i].y, 0, nullptr, m_labels[k].c_str(), canvas.GetTextStyle());
  }
}

CFaiArea& GetFaiArea() {
  // Built on the first call and kept until the program ends, so the reference may be held.
  static CFaiArea area;
  return area;
}

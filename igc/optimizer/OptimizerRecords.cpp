// The optimiser's results as IGC C records, for the pilot to read or claim.
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "igc/IgcRecordFormat.h"
#include "igc/optimizer/FlightOptimizer.h"

namespace {

// "label:record" lines: a header for the points, take-off and landing
// without a position around the points named PNT0, PNT1, ...; a point's
// label index may differ from its name (the triangle closes on PNT0).
struct SLabelledPoint {
  int index;
  const opt::SPoint* point;
};

std::wstring CRecords(const std::wstring& label, const std::vector<SLabelledPoint>& points) {
  CUnitConverter units;
  const double now = NowUtc();
  std::wstring text, record;
  const auto add = [&](const std::wstring& suffix, bool made) {
    if (made) text += label + suffix + L":" + record + L"\r\n";
  };
  add(L"", FormatIgcCHeaderRecord(record, now, now, static_cast<int>(points.size()), 0));
  add(L"-T", FormatIgcCPointRecord(record, units, L"", 0, 0, 0, false, L'N', L'E'));
  for (size_t i = 0; i < points.size(); ++i)
    add(L"-" + std::to_wstring(points[i].index),
        FormatIgcCPointRecord(record, units, L"PNT" + std::to_wstring(i), points[i].point->latitude,
                              points[i].point->longitude, 0, false, L'N', L'E'));
  add(L"-L", FormatIgcCPointRecord(record, units, L"", 0, 0, 0, false, L'N', L'E'));
  return text;
}

}  // namespace

std::wstring CFlightOptimizer::FormatTriangleRecords(const std::wstring& prefix) const {
  const SOptimizerResults r = GetResults();
  if (r.trianglePerimeter <= 0) return {};
  return CRecords(prefix, {{0, &r.triangle[0]}, {1, &r.triangle[1]}, {2, &r.triangle[2]}, {0, &r.triangle[0]}});
}

std::wstring CFlightOptimizer::FormatRouteRecords(const std::wstring& prefix, int32_t turnPoints) const {
  if (turnPoints < 0 || turnPoints >= opt::kLayers) return {};
  const SOptimizerResults r = GetResults();
  if (r.totals[turnPoints] <= 0) return {};
  std::vector<SLabelledPoint> points;
  for (int i = 0; i < turnPoints + 2; ++i) points.push_back({i, &r.routes[turnPoints][i]});
  return CRecords(prefix + std::to_wstring(turnPoints), points);
}

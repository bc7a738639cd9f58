// Fitting, checking and ordering the rows of the built-in glider table.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/geo/QuadFit.h"
#include "tools/glidertable/GliderRows.h"

namespace {

constexpr double kMaxLoad = 255.0;  // kg/m2, the polar page's limit

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Folded(const std::string& text) {
  std::string out = text;
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

// Position matters: BuildGliderRows keeps the first and last rows at the ends and sorts the others
// among the fitted ones.
const std::vector<SGliderRow>& FixedGliderRows() {
  // name, class, a, b, c, area, load, reference, maximum and empty mass.
  static const std::vector<SGliderRow> rows = {
      {"206 Hornet", "Club", 1.7, -2.44, 1.47, 9.8, 34, 333, 420, 227},
      {"ASW 28", "Standard", 1.53, -2.3, 1.43, 10.5, 30.95, 325, 525, 258},
      {"AMT-200", "Touring", 7.25, -14.24, 7.92, 18.7, 45.45, 850, 850, 625},
      {"FAI 15m", "15-meter", 1.39, -2.26, 1.51, 9.48, 33, 313, 0, 0},
      {"Zugvogel IIIA", "Club", 2.73, -3.5, 1.71, 14.48, 22.1, 320, 365, 245},
  };
  return rows;
}

bool FitGliderSource(const SGliderSource& source, SGliderRow& row) {
  double x[3];
  // The two factors amount to km/h divided by 100, so 100 km/h becomes x = 1.0.
  for (int i = 0; i < 3; ++i) x[i] = source.kmh[i] / 3.6 * 0.036;
  double c[3];
  bool error = false;
  FitParabola(x, source.sink, c, error);
  if (error) return false;
  // The coefficients come lowest power first, so c[2] goes to a and c[0] to c. The load stays 0
  // when no wing area is given.
  row = SGliderRow{source.name, source.className, c[2], c[1], c[0], source.wingArea, 0,
                   source.refMass, source.maxMass, source.emptyMass};
  if (source.wingArea > 0) row.load = source.refMass / source.wingArea;
  return true;
}

std::string CheckGliderRow(const SGliderRow& row) {
  if (row.name.empty() || row.name.size() > 20) return "name of 1 to 20 characters";
  // The comparisons are written negated so that NaN is refused as well.
  if (!(row.a > 0) || !(row.c > 0)) return "the polar does not open upwards";
  // Sink at the vertex of the parabola. For ASW 28 this is 1.43 - 5.29 / 6.12, about 0.57 m/s.
  const double minSink = row.c - row.b * row.b / (4 * row.a);
  // Speed over sink is greatest at x = sqrt(c / a), and 27.7778 is 1 / 0.036, which turns x back
  // into m/s. ASW 28 gives 27.7778 / (2.958 - 2.3), about 42.
  const double bestGlide = 27.7778 / (2 * std::sqrt(row.a * row.c) + row.b);
  if (!(minSink >= 0.3 && minSink <= 1.5)) return "minimum sink " + std::to_string(minSink) + " m/s";
  if (!(bestGlide >= 15 && bestGlide <= 75)) return "best glide " + std::to_string(bestGlide);
  if (!(row.load >= 0 && row.load <= kMaxLoad)) return "wing loading " + std::to_string(row.load);
  return "";
}

bool BuildGliderRows(const std::vector<SGliderSource>& sources, std::vector<SGliderRow>& rows, std::string& error) {
  const std::vector<SGliderRow>& fixed = FixedGliderRows();
  // Leaves out the two end rows, which are put back after sorting.
  std::vector<SGliderRow> middle(fixed.begin() + 1, fixed.end() - 1);
  for (const SGliderSource& source : sources) {
    SGliderRow row;
    if (!FitGliderSource(source, row)) return error = source.name + ": the three speeds do not differ", false;
    middle.push_back(row);
  }
  // Being stable, the sort keeps fixed rows ahead of fitted ones whose names differ only in case.
  std::stable_sort(middle.begin(), middle.end(),
                   [](const SGliderRow& l, const SGliderRow& r) { return Folded(l.name) < Folded(r.name); });
  rows.clear();
  rows.push_back(fixed.front());
  rows.insert(rows.end(), middle.begin(), middle.end());
  rows.push_back(fixed.back());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (const std::string why = CheckGliderRow(rows[i]); !why.empty()) return error = rows[i].name + ": " + why, false;
    // Catches a source named like a fixed row. The comparison is exact, so case alone makes names
    // different.
    for (size_t j = 0; j < i; ++j)
      if (rows[j].name == rows[i].name) return error = rows[i].name + ": name twice", false;
  }
  return true;
}

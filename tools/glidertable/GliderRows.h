#pragma once
// The rows of the built-in glider table: read from the published three-point
// polars (CSV), fitted as the polar calculation fits typed points, merged
// with the fixed rows, checked, and written as the table's C++ source.
#include <iosfwd>
#include <string>
#include <vector>

// One line of the CSV: speeds km/h, sinks m/s (positive down), masses kg (0: not known).
struct SGliderSource {
  std::string name;
  std::string className;
  double refMass = 0, maxMass = 0, emptyMass = 0, wingArea = 0;
  double kmh[3] = {};
  double sink[3] = {};
};

// A row of the table as it is written.
struct SGliderRow {
  std::string name;
  std::string className;
  double a = 0, b = 0, c = 0;
  double wingArea = 0, load = 0, refMass = 0, maxMass = 0, emptyMass = 0;
};

// The data lines after the header; false with the line and reason in error.
bool ReadGliderCsv(std::istream& in, std::vector<SGliderSource>& out, std::string& error);

// a, b, c through the three points (x = speed in m/s x 0.036, as the polar
// calculation does) and the reference load of mass and area; false when the
// points cannot be fitted.
bool FitGliderSource(const SGliderSource& source, SGliderRow& row);

// Why the row is no plausible glider polar (minimum sink 0.3..1.5 m/s, best
// glide 15..75, load 0..255 kg/m2, name 1..20 characters), "" when it is.
std::string CheckGliderRow(const SGliderRow& row);

// The fitted rows with the fixed ones: the first fixed row first, the last
// one last, the others at their place by name (case ignored).
bool BuildGliderRows(const std::vector<SGliderSource>& sources, std::vector<SGliderRow>& rows, std::string& error);

// The fixed rows, in the order of the table.
const std::vector<SGliderRow>& FixedGliderRows();

// The definition of GliderTable and GliderTableCount.
void WriteGliderTable(std::ostream& out, const std::vector<SGliderRow>& rows);

// Reading the published polars.
#include <charconv>
#include <istream>
#include <set>
#include <sstream>

#include "tools/glidertable/GliderRows.h"

namespace {

// A line must split into this many cells, an empty last one included, before its numbers are read.
constexpr size_t kColumns = 13;

// A closing comma needs the extra step: getline finds only two cells in "a,b,", and the third,
// empty one is added afterwards. Quotes have no special meaning here.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream row(line);
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

bool Number(const std::string& text, double& value) {
  // The number must fill the whole cell, so an empty cell, a leading space or a trailing unit is
  // refused.
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// Columns: name, class, ref, max, empty, area, then three speed/sink pairs, source.
bool ParseLine(const std::vector<std::string>& cells, SGliderSource& g, std::string& why) {
  if (cells.size() != kColumns) return why = "expected 13 columns", false;
  g.name = cells[0];
  g.className = cells[1];
  // These follow cells 2 to 11 in column order; the last cell is counted but not kept.
  double* numbers[] = {&g.refMass, &g.maxMass,  &g.emptyMass, &g.wingArea, &g.kmh[0], &g.sink[0],
                       &g.kmh[1],  &g.sink[1], &g.kmh[2],    &g.sink[2]};
  for (size_t i = 0; i < std::size(numbers); ++i)
    if (!Number(cells[2 + i], *numbers[i])) return why = "not a number: '" + cells[2 + i] + "'", false;
  return true;
}

}  // namespace

bool ReadGliderCsv(std::istream& in, std::vector<SGliderSource>& out, std::string& error) {
  std::string line;
  if (!std::getline(in, line)) return error = "no header line", false;
  std::set<std::string> names;
  for (int number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    SGliderSource g;
    std::string why;
    // The name is recorded only once the line has parsed. For a repeated name the assignment
    // inside the condition sets the reason, and its non-empty text makes the test true.
    if (!ParseLine(SplitCells(line), g, why) || (!names.insert(g.name).second && !(why = "name twice").empty())) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    out.push_back(g);
  }
  return true;
}

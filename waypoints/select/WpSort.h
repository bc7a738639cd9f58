#pragma once
// The comparison behind the waypoint list's sort: one key per column, numbers
// equal within 1e-6, unknown values last in either direction, and fixed
// tie-breaks (distance and display name).
#include <cstdint>
#include <string>

class CWpItem;

struct CWpSortParams {
  int32_t key = 0;
  bool ascending = true;
  double reference = 0.0;  // direction the bearing sectors are counted from (radians)
};

// What the comparison needs of one point, copied under the point's lock so
// the sort never reads a point another thread is updating.
struct CWpSortEntry {
  void* item = nullptr;
  std::wstring displayName;
  std::wstring text;  // country or code for the text keys
  double value = 0;   // the key's number
  double distance = 0;
};

CWpSortEntry MakeWpSortEntry(const CWpItem& wp, const CWpSortParams& params);
// Negative when a goes first.
int CompareWpSortEntries(const CWpSortEntry& a, const CWpSortEntry& b, const CWpSortParams& params);

// The parameters of the last sort (guarded by the sort lock).
CWpSortParams GetLastWpSortParams();

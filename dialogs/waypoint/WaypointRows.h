#pragma once
// What the waypoint list shows, without its window: a filtered snapshot of
// the waypoint container sorted by a column, the texts of a row computed
// against a fix, and the searches by display name. The list and the
// benchmarks use it alike. UI thread only; the points themselves are shared
// objects, taken under their own locks.
#include <cstdint>
#include <string>
#include <string_view>

class CGpsFix;
class CWpContainerBase;
class CWpEnumMid;
class CWpFilter;
class CWpItem;

inline constexpr int kWaypointColumns = 7;
// The sort that no column click gives and that is never stored: by the
// distance each point holds, as its owner computed it.
inline constexpr int32_t kSpecialSort = 99;

struct SWaypointRow {
  std::wstring cells[kWaypointColumns];  // column 1 (the symbol) stays empty
  int32_t style = 0;
  double runwayDirection = 0;
  bool landable = false;
  bool hasPictures = false;
  double arrival = 0;          // at the current MacCready; -16384 unknown
  double arrivalBestGlide = 0;  // at MacCready 0
};

class CWaypointRows {
 public:
  CWaypointRows() = default;
  ~CWaypointRows();
  CWaypointRows(const CWaypointRows&) = delete;
  CWaypointRows& operator=(const CWaypointRows&) = delete;

  // The points the filter accepts (all without one, or while it is off).
  void Fill(CWpContainerBase* container, const CWpFilter* filter);
  bool HasSnapshot() const { return m_snapshot != nullptr; }
  int32_t GetCount() const;
  CWpEnumMid* Snapshot() const { return m_snapshot; }

  // The sort key of a column (0..6); the special sort has its own.
  static int32_t SortKeyOf(int32_t sort);
  // sort: 1-based column, negative descending, 0 none, 99 special. With a
  // fix, what the key needs of every row is first computed from it (distance
  // and bearing, or all navigation values for arrival and glide ratio), so the
  // sort is one of now, not of when each row was last drawn.
  void Sort(int32_t sort, double reference, const CGpsFix* fix);

  // The first row whose display name equals the name, ignoring case; -1 none.
  int32_t FindName(std::wstring_view name) const;
  // From row start (0 when past the end), wrapping once: the first row whose
  // non-empty display name begins with the text, ignoring case; -1 none.
  int32_t FindPrefix(std::wstring_view text, int32_t start) const;

  // A row's point (one reference, no lock) or null.
  CWpItem* ReferencePoint(int32_t row) const;
  // A row's texts. With a fix the point's navigation values are computed
  // first under its exclusive lock, tried once; false when the point could
  // not be had at once (drawn again with the next refresh).
  bool RowTexts(int32_t row, const CGpsFix* fix, SWaypointRow& out) const;

 private:
  CWpEnumMid* m_snapshot = nullptr;
};

// Case-insensitive equality and prefix tests of display names.
bool WpNameEquals(std::wstring_view a, std::wstring_view b);
bool WpNameStartsWith(std::wstring_view name, std::wstring_view prefix);

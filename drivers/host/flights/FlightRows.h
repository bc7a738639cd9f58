#pragma once
// The flight list page's rows: the library's CSV flight list read into rows,
// their duration, and the order of the sortable columns. The sort key is the
// column + 1, negative for descending.
#include <string>
#include <vector>

struct CFlightRow {
  std::wstring file, flid, pilot;
  std::wstring dateText, takeoffText, landingText;
  double date = 0, takeoff = 0, landing = 0;  // days
  // Landing - take-off within one day, "hh:mm:ss".
  std::wstring DurationText() const;
};

enum EFlightColumn : int { kColDate = 0, kColPilot, kColTakeoff, kColLanding, kColDuration, kFlightColumns };

// Rows of the text in its order; none without a header and a row.
std::vector<CFlightRow> ParseFlightList(const std::wstring& csv);
// Negative, 0 or positive as a comes before, with or after b under the key.
int CompareFlightRows(const CFlightRow& a, const CFlightRow& b, int sortKey);
void SortFlightRows(std::vector<CFlightRow>& rows, int sortKey);
// A click on a column header: the same column reverses, another sorts ascending.
int NextSortKey(int sortKey, int column);

/*
 * Reads CSV text into flight rows and puts them in order for display. ParseFlightList finds its
 * columns by header name, so their order in the text is free and a missing one leaves its fields
 * empty. Dates and times become one number of days, which lets sorting and durations work by plain
 * comparison and subtraction. CompareFlightRows holds the whole order; SortFlightRows applies it,
 * and NextSortKey makes the signed key both use.
 */
#include "drivers/host/flights/FlightRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwctype>

#include "core/lists/StrList.h"
#include "core/text/ConverterBase.h"
#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"

namespace {

std::vector<std::wstring> Cells(const std::wstring& line) {
  CStrList list;
  list.SetDelimitedText(line, true);
  std::vector<std::wstring> cells;
  for (int i = 0; i < list.GetSize(); ++i) cells.push_back(list.GetAt(i));
  return cells;
}

int Column(const std::vector<std::wstring>& header, const wchar_t* name) {
  for (size_t i = 0; i < header.size(); ++i) {
    const std::wstring& h = header[i];
    if (h.size() == std::wcslen(name) &&
        std::equal(h.begin(), h.end(), name, [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); }))
      return static_cast<int>(i);
  }
  return -1;
}

std::wstring Cell(const std::vector<std::wstring>& cells, int column) {
  return column >= 0 && size_t(column) < cells.size() ? cells[size_t(column)] : std::wstring();
}

double ParsePart(CConverterBase& dates, const std::wstring& text, wchar_t needed) {
  // Text without its separator counts as 0 and never reaches the parser, so a row with an empty
  // take-off time gets the date itself as take-off.
  return text.find(needed) == std::wstring::npos ? 0 : dates.ParseDateTime(text);
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int Order(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

double Duration(const CFlightRow& row) {
  const double d = row.landing - row.takeoff;
  // Rows from ParseFlightList already land at or after take-off; the added day matters for rows
  // filled in another way.
  return d < 0 ? d + 1 : d;
}

int Tie(const CFlightRow& a, const CFlightRow& b) {
  const int byTakeoff = Order(a.takeoff, b.takeoff);
  return byTakeoff ? byTakeoff : CompareNoCase(a.flid, b.flid);
}

}  // namespace

std::wstring CFlightRow::DurationText() const {
  int hours = 0, minutes = 0, seconds = 0;
  const double d = landing - takeoff;
  // Taking off the floor drops whole days and lifts a negative difference into one day: -0.25
  // becomes 0.75, shown as 18:00:00.
  SplitTimeRounded(d - std::floor(d), hours, minutes, seconds);
  return FormattedText(L"%02d:%02d:%02d", hours, minutes, seconds);
}

std::vector<CFlightRow> ParseFlightList(const std::wstring& csv) {
  std::vector<std::wstring> lines;
  for (size_t at = 0; at < csv.size();) {
    size_t end = csv.find(L'\n', at);
    if (end == std::wstring::npos) end = csv.size();
    std::wstring line = csv.substr(at, end - at);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    // After the last line end is csv.size(), so this steps past the size and ends the loop.
    at = end + 1;
  }
  std::vector<CFlightRow> rows;
  if (lines.size() < 2) return rows;
  const std::vector<std::wstring> header = Cells(lines[0]);
  const int flid = Column(header, L"flid"), file = Column(header, L"file"), date = Column(header, L"date"),
            tkf = Column(header, L"tkf"), lnd = Column(header, L"lnd"), plt = Column(header, L"plt");
  CConverterBase dates;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::wstring> cells = Cells(lines[i]);
    CFlightRow row;
    row.flid = Cell(cells, flid);
    row.file = Cell(cells, file);
    row.pilot = Cell(cells, plt);
    row.dateText = Cell(cells, date);
    row.takeoffText = Cell(cells, tkf);
    row.landingText = Cell(cells, lnd);
    row.date = ParsePart(dates, row.dateText, L'.');
    row.takeoff = row.date + ParsePart(dates, row.takeoffText, L':');
    row.landing = row.date + ParsePart(dates, row.landingText, L':');
    while (row.landing < row.takeoff) row.landing += 1;  // over midnight
    rows.push_back(std::move(row));
  }
  return rows;
}

int CompareFlightRows(const CFlightRow& a, const CFlightRow& b, int sortKey) {
  int result = 0;
  // Wide: the key comes from the settings file, and INT_MIN has no opposite.
  const int64_t column = std::abs(int64_t{sortKey}) - 1;
  switch (column) {
    case kColDate: result = Order(a.date, b.date); break;
    case kColPilot: result = CompareNoCase(a.pilot, b.pilot); break;
    case kColTakeoff: result = Order(a.takeoff, b.takeoff); break;
    case kColLanding: result = Order(a.landing, b.landing); break;
    case kColDuration: result = Order(Duration(a), Duration(b)); break;
    default: break;
  }
  // Rows equal in the chosen column fall back to take-off, then to the flight id. A key that names
  // no column ends here too: 0 gives column -1, and the list is ordered by the tie alone.
  if (result == 0) result = Tie(a, b);
  return sortKey < 0 ? -result : result;
}

void SortFlightRows(std::vector<CFlightRow>& rows, int sortKey) {
  // Stable, so rows that also share take-off and id keep the order of the text.
  std::stable_sort(rows.begin(), rows.end(),
                   [sortKey](const CFlightRow& a, const CFlightRow& b) { return CompareFlightRows(a, b, sortKey) < 0; });
}

int NextSortKey(int sortKey, int column) {
  // Column 2 clicked under key 3 gives -3, and clicked again gives 3; column 0 then gives 1. In 64
  // bits the size of INT_MIN equals no column + 1, so INT_MIN is never negated.
  return column + 1 == std::abs(int64_t{sortKey}) ? -sortKey : column + 1;
}

#pragma once
// The flight list a driver reports: CSV rows "flid,file,date,tkf,lnd,plt,aircraft"
// (the header first), one per flight. Fields that hold a comma, a quote or a
// line break are quoted, so a pilot named "Doe, John" keeps the columns.
#include <memory>
#include <string>

#include "core/lists/StrList.h"

class CConverterBase;

struct CFlightListRow {
  std::wstring flid, file, pilot, aircraft;
  double takeoff = 0, landing = 0;  // day numbers
};

class CFlightListTable {
 public:
  static constexpr const wchar_t* kHeader = L"flid,file,date,tkf,lnd,plt,aircraft";

  CFlightListTable();
  ~CFlightListTable();

  // The row index, or -1 for an empty flid (nothing added, not even the header).
  // The device's file name is kept only when it is a plain file name.
  int AddFlight(const std::wstring& flid, const std::wstring& file, double takeoff, double landing,
                const std::wstring& pilot, const std::wstring& aircraft);
  // 0 done, 1 row out of range, -1 no header. A landing before the take-off
  // is on the next day.
  int GetFlight(int row, CFlightListRow& out);

  int GetRowCount() const { return m_rows.GetSize(); }
  // Every row with CR LF after it; empty without flights.
  std::wstring GetText() const;
  // Replaces the rows by the lines of a text in the same form.
  void SetText(const std::wstring& text);

 private:
  enum Field { kNone, kFlid, kFile, kDate, kTkf, kLnd, kPlt, kAircraft };
  void BuildColumnMap();
  CConverterBase& Converter();

  CStrList m_rows;
  Field m_columns[7] = {};
  bool m_hasMap = false;
  std::unique_ptr<CConverterBase> m_converter;
};

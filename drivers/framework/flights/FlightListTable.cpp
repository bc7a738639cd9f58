/*
 * Keeps a flight list as delimited text rows, with the header in row 0 and the flights from row 1.
 * A driver fills it through AddFlight and takes the whole text with GetText; a reader loads such a
 * text with SetText and fetches flights with GetFlight. Reading goes by a column map built from
 * the header at the first GetFlight, so the columns may stand in another order. SetText drops the
 * map, while AddFlight can leave it because it never changes an existing header.
 */
#include "drivers/framework/flights/FlightListTable.h"

#include <cmath>
#include <cwctype>

#include "core/io/PathText.h"
#include "core/lists/LineSplit.h"
#include "core/text/ConverterBase.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/files/DeviceFileName.h"

namespace {

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kSeparator = L',';

std::wstring DateTimeText(double days) {
  std::wstring text;
  FormatDateTimeShort(text, days, false);
  return text;
}

// A row is one line: line breaks inside a device's text would split it.
std::wstring OneLine(std::wstring text) {
  for (wchar_t& c : text)
    if (c < 32) c = L' ';
  return text;
}

}  // namespace

CFlightListTable::CFlightListTable() : m_rows(true, kDupAccept, kQuote, kSeparator, true) {}
CFlightListTable::~CFlightListTable() = default;

CConverterBase& CFlightListTable::Converter() {
  if (!m_converter) m_converter = std::make_unique<CConverterBase>();
  return *m_converter;
}

int CFlightListTable::AddFlight(const std::wstring& flid, const std::wstring& file, double takeoff, double landing,
                                const std::wstring& pilot, const std::wstring& aircraft) {
  if (flid.empty()) return -1;
  // The header goes in with the first flight, so a list without flights stays empty and the first
  // flight gets row 1.
  if (m_rows.IsEmpty()) m_rows.Add(kHeader);
  Converter();
  CStrList fields(true, kDupAccept, kQuote, kSeparator, true);
  fields.Add(OneLine(flid));
  // A refused file name leaves its field empty; the flight is still listed.
  fields.Add(IsPlainFileName(file) ? file : std::wstring());
  // The day and the two times of day are stored apart: a take-off at 45000.5 gives 45000 and 0.5.
  // The landing's day is not written, so GetFlight has to infer it.
  fields.Add(DateTimeText(std::trunc(takeoff)));
  fields.Add(DateTimeText(takeoff - std::trunc(takeoff)));
  fields.Add(DateTimeText(landing - std::trunc(landing)));
  fields.Add(OneLine(pilot));
  fields.Add(OneLine(aircraft));
  return m_rows.Add(fields.GetDelimitedText(true));
}

void CFlightListTable::BuildColumnMap() {
  m_hasMap = false;
  if (m_rows.IsEmpty()) return;
  static const struct {
    const wchar_t* name;
    Field field;
  } kNames[] = {{L"flid", kFlid}, {L"file", kFile}, {L"date", kDate},         {L"tkf", kTkf},
                {L"lnd", kLnd},   {L"plt", kPlt},   {L"aircraft", kAircraft}};
  CStrList header(true, kDupAccept, kQuote, kSeparator, true);
  header.SetDelimitedText(m_rows.GetAt(0), true);
  for (int i = 0; i < 7; ++i) {
    // A header with fewer than seven columns yields empty names here. Trimming and lower case let
    // " FLID" match "flid".
    std::wstring name = header.GetAtOrEmpty(i);
    TrimString(name);
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    // A column with an unknown name stays kNone, and GetFlight skips its values.
    m_columns[i] = kNone;
    for (const auto& known : kNames)
      if (name == known.name) m_columns[i] = known.field;
  }
  m_hasMap = true;
}

int CFlightListTable::GetFlight(int row, CFlightListRow& out) {
  // Reset first, so the caller never sees values of an earlier row, even when the call fails.
  out = CFlightListRow();
  if (!m_hasMap) BuildColumnMap();
  if (!m_hasMap) return -1;
  // Row 0 is the header and counts as out of range.
  if (row < 1 || row >= m_rows.GetSize()) return 1;
  CStrList fields(true, kDupAccept, kQuote, kSeparator, true);
  fields.SetDelimitedText(m_rows.GetAt(row), true);
  double date = 0, tkf = 0, lnd = 0;
  for (int i = 0; i < 7; ++i) {
    const std::wstring value = fields.GetAtOrEmpty(i);
    switch (m_columns[i]) {
      case kFlid: out.flid = value; break;
      case kFile: out.file = value; break;
      case kPlt: out.pilot = value; break;
      case kAircraft: out.aircraft = value; break;
      // Only the whole day is taken from the date and only the fraction from the times, so a stray
      // part in either cannot shift the sum. An empty field counts as 0.
      case kDate: date = value.empty() ? 0 : std::trunc(Converter().ParseDateTime(value)); break;
      case kTkf: tkf = value.empty() ? 0 : DayFraction(Converter().ParseDateTime(value)); break;
      case kLnd: lnd = value.empty() ? 0 : DayFraction(Converter().ParseDateTime(value)); break;
      case kNone: break;
    }
  }
  out.takeoff = date + tkf;
  out.landing = date + lnd;
  // Take-off at 23:30 and landing at 00:15 on day 45000 first give 45000.979 and 45000.010; the
  // landing then becomes 45001.010.
  if (out.landing < out.takeoff) out.landing += 1;
  return 0;
}

std::wstring CFlightListTable::GetText() const {
  std::wstring text;
  for (int i = 0; i < m_rows.GetSize(); ++i) text += m_rows.GetAt(i) + L"\r\n";
  return text;
}

void CFlightListTable::SetText(const std::wstring& text) {
  m_rows.RemoveAll();
  m_hasMap = false;
  // Blank lines are skipped so that they take no row number; the first line left serves as the
  // header.
  for (const std::wstring& line : SplitWideLines(text))
    if (!line.empty()) m_rows.Add(line);
}

// The CUP text's fields without the waypoint record: column names, quoting,
// splitting, and the readers and writers of single values.
#include "waypoints/cup/CupFields.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwctype>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/point/WpBase.h"

namespace {

constexpr double kUnset = CWpBase::kUnset;

struct CColumnName {
  const wchar_t* name;
  int32_t kind;
};

const CColumnName kColumnNames[] = {
    {L"name", kCupName},          {L"title", kCupName},         {L"code", kCupCode},
    {L"country", kCupCountry},    {L"lat", kCupLatitude},       {L"latitude", kCupLatitude},
    {L"lon", kCupLongitude},      {L"longitude", kCupLongitude}, {L"elev", kCupElevation},
    {L"elevation", kCupElevation}, {L"style", kCupStyle},        {L"rwdir", kCupRunwayDirection},
    {L"direction", kCupRunwayDirection}, {L"rwlen", kCupRunwayLength}, {L"length", kCupRunwayLength},
    {L"rwwidth", kCupRunwayWidth}, {L"freq", kCupFrequency},     {L"frequency", kCupFrequency},
    {L"desc", kCupDescription},   {L"description", kCupDescription}, {L"userdata", kCupUserData},
    {L"pics", kCupPictures},
};

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) text.remove_suffix(1);
  return text;
}

std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

std::wstring Upper(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}

bool AllDashes(std::wstring_view text) {
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (c != L'-') return false;
  return true;
}

// Metres written plainly ("1273.0m", "512"), as nearly every file has them,
// without the unit search; false for anything else.
bool ParsePlainMetres(std::wstring_view text, double& value) {
  if (!text.empty() && (text.back() == L'm' || text.back() == L'M')) text.remove_suffix(1);
  char digits[32];
  if (text.empty() || text.size() >= sizeof digits) return false;
  bool point = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'.' && !point && i > 0 && i + 1 < text.size()) {
      point = true;
    } else if (c < L'0' || c > L'9') {
      return false;
    }
    digits[i] = char(c);
  }
  const auto result = std::from_chars(digits, digits + text.size(), value);
  return result.ec == std::errc() && result.ptr == digits + text.size();
}

// An empty field stays unknown: reading it as 0 m would turn "unknown" into
// sea level on every round trip. Only '-' characters are unknown as well.
double ParseLength(std::wstring_view text, CUnitConverter& units) {
  text = Trim(text);
  if (text.empty() || AllDashes(text)) return kUnset;
  double value = 0;
  if (ParsePlainMetres(text, value)) return CWpBase::IsLengthInRange(value) ? value : kUnset;
  bool error = false;
  value = units.ParseDistance(Upper(text), 1.0, &error);
  return error || !CWpBase::IsLengthInRange(value) ? kUnset : value;
}

// Leading blanks skipped, the digits up to the first other character; false
// for a number beyond 32 bits.
bool ParseInt(const std::wstring& text, int32_t& value) {
  errno = 0;
  const long number = std::wcstol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int32_t>(number);
  return true;
}

int32_t ParseStyle(const std::wstring& text) {
  int32_t cup = 0;
  return ParseInt(text, cup) ? StyleFromCup(cup) : 0;
}

double ParseRunwayDirection(const std::wstring& text) {
  int32_t degrees = 0;
  return Trim(text).empty() || !ParseInt(text, degrees) ? kUnset : degrees * geo::kDegToRad;
}

std::wstring DescriptionFromCup(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
      out += L"\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::wstring DescriptionToCup(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    if (text[i] == L'\n')
      out += L"\\n";
    else
      out += text[i];
  }
  return out;
}

// A line feed inside a field would cut the waypoint's line in two: it is
// written as one blank, with a carriage return before it (the description
// has its own escape). A lone carriage return cuts no line and stays.
std::wstring Quoted(std::wstring_view text) {
  if (text.empty()) return std::wstring();
  std::wstring out = L"\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out += c == L'\n' ? L' ' : c;
    if (c == L'"') out += L'"';
  }
  out += L'"';
  return out;
}

// Code and country go unquoted unless a comma, a quote or a blank at an end
// would not survive the line being read again.
std::wstring QuotedIfNeeded(std::wstring_view text) {
  const bool blankEnd =
      !text.empty() && (std::iswspace(static_cast<wint_t>(text.front())) || std::iswspace(static_cast<wint_t>(text.back())));
  return !blankEnd && text.find_first_of(L",\"\n") == std::wstring_view::npos ? std::wstring(text) : Quoted(text);
}

// "DDMM.mmmN" / "DDDMM.mmmE" with the minutes rounded to thousandths.
std::wstring FormatCoordinate(double radians, int degreeDigits, wchar_t positive, wchar_t negative) {
  const double degrees = std::fabs(radians) * geo::kRadToDeg;
  long long milliMinutes = std::llround(degrees * 60000.0);
  const long long whole = milliMinutes / 60000;
  milliMinutes -= whole * 60000;
  return FormattedText(L"%0*lld%02lld.%03lld%lc", degreeDigits, whole, milliMinutes / 1000, milliMinutes % 1000,
                       radians < 0 ? negative : positive);
}

// Empty (unknown) for a value the readers would refuse.
std::wstring FormatMetres(double value) {
  if (value == kUnset || !CWpBase::IsLengthInRange(value)) return std::wstring();
  return FormattedText(L"%.1fm", value);
}

}  // namespace

double ParseCupLength(std::wstring_view text, CUnitConverter& units) { return ParseLength(text, units); }
int32_t ParseCupStyle(const std::wstring& text) { return ParseStyle(text); }
double ParseCupRunwayDirection(const std::wstring& text) { return ParseRunwayDirection(text); }
std::wstring CupDescriptionFromText(std::wstring_view text) { return DescriptionFromCup(text); }
std::wstring CupDescriptionToText(std::wstring_view text) { return DescriptionToCup(text); }
std::wstring FormatCupCoordinate(double radians, int degreeDigits, wchar_t positive, wchar_t negative) {
  return FormatCoordinate(radians, degreeDigits, positive, negative);
}
std::wstring FormatCupMetres(double value) { return FormatMetres(value); }

std::wstring CupQuoted(std::wstring_view text) { return Quoted(text); }

std::wstring CupQuotedIfNeeded(std::wstring_view text) { return QuotedIfNeeded(text); }

int32_t StyleFromCup(int32_t cup) {
  static const int32_t kFromCup[8] = {0, 1, 3, 4, 5, 6, 7, 2};
  if (cup >= 1 && cup <= 7) return kFromCup[cup];
  return cup >= 8 && cup <= 21 ? cup : 0;
}

int32_t StyleToCup(int32_t style) {
  static const int32_t kToCup[8] = {0, 1, 7, 2, 3, 4, 5, 6};
  if (style >= 1 && style <= 7) return kToCup[style];
  return style >= 8 && style <= 21 ? style : 0;
}

std::vector<int32_t> CupColumnsFromHeader(const std::vector<std::wstring>& header) {
  std::vector<int32_t> columns;
  for (size_t i = 0; i < header.size() && i < size_t(kCupMaxColumns); ++i) {
    const std::wstring name = Lower(Trim(header[i]));
    int32_t kind = kCupIgnored;
    for (const CColumnName& c : kColumnNames)
      if (name == c.name) kind = c.kind;
    columns.push_back(kind);
  }
  return columns;
}

bool CupColumnsHavePosition(const std::vector<int32_t>& columns) {
  bool lat = false, lon = false;
  for (int32_t c : columns) {
    lat = lat || c == kCupLatitude;
    lon = lon || c == kCupLongitude;
  }
  return lat && lon;
}

void SplitCupFields(std::wstring_view line, std::vector<std::wstring>& fields, size_t maxFields) {
  // The strings of the last line are written over, so a file's lines cost no
  // allocation once the longest fields have been met.
  size_t count = 0;
  size_t i = 0;
  const size_t n = line.size();
  while (count < maxFields) {
    while (i < n && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (count == fields.size()) fields.emplace_back();
    std::wstring& field = fields[count++];
    field.clear();
    if (i < n && line[i] == L'"') {
      // Quoted: up to the closing quote; a lone quote inside a field that is
      // not followed by a comma is taken as text (files in the wild have them).
      for (++i; i < n; ++i) {
        if (line[i] != L'"') {
          field += line[i];
          continue;
        }
        if (i + 1 < n && line[i + 1] == L'"') {
          field += L'"';
          ++i;
          continue;
        }
        size_t j = i + 1;
        while (j < n && (line[j] == L' ' || line[j] == L'\t')) ++j;
        if (j >= n || line[j] == L',') {
          i = j;
          break;
        }
        field += L'"';
      }
    } else {
      const size_t start = i;
      while (i < n && line[i] != L',') ++i;
      field.assign(Trim(line.substr(start, i - start)));
    }
    if (i >= n) break;
    ++i;  // past the comma
  }
  fields.resize(count);
}


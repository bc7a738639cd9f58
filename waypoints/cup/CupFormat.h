#pragma once
// The CUP waypoint text: style numbers, the column kinds of its header and the
// reading and writing of one waypoint line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CWpBase;
class CUnitConverter;
struct CWpNameFormat;

enum CupColumn : int32_t {
  kCupIgnored = 0,
  kCupName = 1,
  kCupCode,
  kCupCountry,
  kCupLatitude,
  kCupLongitude,
  kCupElevation,
  kCupStyle,
  kCupRunwayDirection,
  kCupRunwayLength,
  kCupRunwayWidth,
  kCupFrequency,
  kCupDescription,
  kCupUserData,
  kCupPictures,
};

inline constexpr int32_t kCupMaxColumns = 15;
inline constexpr const char* kCupHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics";

int32_t StyleFromCup(int32_t cup);
int32_t StyleToCup(int32_t style);

// The kinds of the header's first 15 fields (trimmed, any letter case).
std::vector<int32_t> CupColumnsFromHeader(const std::vector<std::wstring>& header);
// True when the columns hold a latitude and a longitude.
bool CupColumnsHavePosition(const std::vector<int32_t>& columns);

// Points of one task line kept at most; far beyond any real task, and a line
// of nothing but commas cannot make a million of them.
inline constexpr size_t kCupMaxTaskFields = 1000;

// Splits one line into at most maxFields fields (the rest of the line is
// dropped): comma separated, double quotes with doubled quotes inside,
// unquoted fields trimmed.
void SplitCupFields(std::wstring_view line, std::vector<std::wstring>& fields, size_t maxFields);

// Fills the waypoint from the fields (after Clear); false when the latitude or
// the longitude is missing or unreadable.
bool ParseCupFields(CWpBase& wp, const std::vector<std::wstring>& fields, size_t first,
                    const std::vector<int32_t>& columns, CUnitConverter& units);
// The writer's line of one waypoint (no line end), empty without a position.
std::wstring FormatCupLine(const CWpBase& wp, int32_t index, const CWpNameFormat* format);

// A text in double quotes with inner quotes doubled; empty stays empty.
std::wstring CupQuoted(std::wstring_view text);
// Quoted only when a comma or a quote would break the line.
std::wstring CupQuotedIfNeeded(std::wstring_view text);

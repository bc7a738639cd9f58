/*
 * Recognises unit names inside typed or stored text and gives the SI size of the unit with the
 * position of its name. Each quantity family has its own table, searched in row order: the first
 * row found anywhere in the text wins, even if another name stands further left. The search is
 * case-sensitive and the names are in capitals, so text must go through ToUpperText first.
 */
#include "core/geo/UnitNames.h"

#include <cwctype>

namespace {
// siValue is the SI amount of one unit, the inverse of a display factor: 1000 for KM, where the
// factor is 0.001.
struct CUnitName {
  const wchar_t* name;
  double siValue;
};

// Order matters: "KM" before "M", "NM" before "M", "MM" before "M". The
// values are those the system has always used (1609.343 m to the mile,
// 1853.181 m to the nautical mile).
constexpr CUnitName kLength[] = {{L"KM", 1000.0},   {L"ML", 1609.343}, {L"MI", 1609.343},
                                 {L"NM", 1853.181}, {L"F", 0.3048},    {L"PIED", 0.3048},
                                 {L"IN", 0.0254},   {L"\"", 0.0254},   {L"MM", 0.001},
                                 {L"CM", 0.01},     {L"M", 1.0}};
constexpr CUnitName kSpeed[] = {{L"M/S", 1.0},          {L"KM/H", 0.2777777777},
                                {L"KM/T", 0.2777777777}, {L"KPH", 0.2777777777},
                                {L"KTS", 0.5147724242},  {L"NM/H", 0.5147724242},
                                {L"MPH", 0.4470397222},  {L"ML/H", 0.4470397222},
                                {L"FPM", 0.0050799999},  {L"FT/MIN", 0.0050799999},
                                {L"PIED", 0.0050799999}};
// HPA must stay before PA, which it contains; otherwise 1013 HPA would be read as 1013 Pa.
constexpr CUnitName kPressure[] = {
    {L"MBAR", 100.0}, {L"HPA", 100.0}, {L"MMHG", 133.32239}, {L"INHG", 3386.38866666}, {L"PA", 1.0}};
constexpr CUnitName kWeight[] = {{L"LBS", 0.45359237}, {L"KG", 1.0}};
constexpr CUnitName kLoad[] = {{L"KG/M2", 1.0}, {L"LB/FT2", 4.8824276}};
constexpr CUnitName kArea[] = {{L"M2", 1.0}, {L"FT2", 0.09290304}};

// "12 KM" gives 1000 and position 3, because KM is tried before M. Without a match the value is 0
// and the position is the end of the text.
template <size_t N>
CUnitMatch Search(const CUnitName (&names)[N], std::wstring_view text) {
  for (const CUnitName& u : names) {
    const size_t pos = text.find(u.name);
    if (pos != std::wstring_view::npos) return {u.siValue, pos};
  }
  return {0.0, text.size()};
}
}  // namespace

CUnitMatch FindUnitName(EUnitFamily family, std::wstring_view upperText) {
  switch (family) {
    case EUnitFamily::Length:
      return Search(kLength, upperText);
    case EUnitFamily::Speed:
      return Search(kSpeed, upperText);
    case EUnitFamily::Pressure:
      return Search(kPressure, upperText);
    case EUnitFamily::Weight:
      return Search(kWeight, upperText);
    case EUnitFamily::Load:
      return Search(kLoad, upperText);
    case EUnitFamily::Area:
      return Search(kArea, upperText);
  }
  return {0.0, upperText.size()};
}

// Converts character by character, so the length stays the same and a position found in the
// capitals also fits the original text.
std::wstring ToUpperText(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

// The text must already be in capitals. An empty name counts as contained.
bool ContainsName(std::wstring_view upperText, std::wstring_view name) {
  return upperText.find(name) != std::wstring_view::npos;
}

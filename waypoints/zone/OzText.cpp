// The zone text shared by CUP task sections, IGC declarations and the profile.
#include <cmath>
#include <cwctype>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/text/CheckedInt.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "waypoints/zone/OzBase.h"

namespace {

// Text of nothing but white space gives an empty string, because first then meets last.
std::wstring Trimmed(const std::wstring& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Items between commas; a double quote protects commas, a doubled one inside
// quotes stands for itself.
template <class Visit>
void ForEachItem(const std::wstring& text, Visit visit) {
  std::wstring item;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'"') {
      // Inside quotes, "a""b" yields a"b: the first quote of the pair is added and the second
      // skipped. A single quote only switches the quoted state and is not part of the item.
      if (quoted && i + 1 < text.size() && text[i + 1] == L'"') {
        item += L'"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == L',' && !quoted) {
      visit(item);
      item.clear();
    } else {
      item += c;
    }
  }
  // The last item has no comma after it, so it is handed over here. Empty text therefore still
  // gives one visit with an empty item, which ParseCup passes over because it has no equals sign.
  visit(item);
}

bool Contains(const std::wstring& key, const wchar_t* part) { return key.find(part) != std::wstring::npos; }

// 499.6 becomes 500; a value that no int32_t holds becomes kUnsetInt instead of a wrapped number.
int32_t WholeMetres(double metres) {
  int32_t whole = COzBase::kUnsetInt;
  return ToIntChecked(RoundHalfAway(metres), whole) ? whole : COzBase::kUnsetInt;
}

// A flag written as "Key=1"; 0 clears it, anything else (or nothing) sets it.
uint8_t FlagValue(CUnitConverter& units, const std::wstring& value) {
  return units.ParseInt(value, 1) != 0 ? 1 : 0;
}

double Degrees(double radians) { return radians * geo::kRadToDeg; }

// Whole degrees of an angle; a damaged one that no int holds gives 0.
int32_t WholeDegrees(double radians) {
  int32_t whole = 0;
  return ToIntChecked(RoundHalfAway(Degrees(radians)), whole) ? whole : 0;
}

}  // namespace

// The qualified Clear resets the base parameters only and does not run the overrides, so the
// progress of a COzTrack survives. A computed outline is not freed here either; a caller that has
// one must follow with ResetComputed.
bool COzBase::ParseCup(bool clearFirst, const std::wstring& text, CUnitConverter& units) {
  if (clearFirst) COzBase::Clear();
  bool ok = true;
  ForEachItem(text, [&](const std::wstring& item) {
    const size_t eq = item.find(L'=');
    // Items without an equals sign are no parameters and don't count against the result. Any item
    // with one, even under an unknown key, makes the zone no longer a default zone.
    if (eq == std::wstring::npos) return;
    defaultZone = 0;
    std::wstring key = Trimmed(item.substr(0, eq));
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towupper(c));
    // A bad item turns the result false, but the items after it are still read.
    if (!ParseItem(key, Trimmed(item.substr(eq + 1)), units)) ok = false;
  });
  return ok;
}

// The key arrives trimmed and in upper case. Several tests only look for a part of the key, so
// their order matters: SPEEDSTYLE contains STYLE and must be tested first, or a speed style would
// overwrite the style. Unknown keys are ignored and count as success.
bool COzBase::ParseItem(const std::wstring& key, const std::wstring& value, CUnitConverter& units) {
  bool error = false;
  if (Contains(key, L"MAXA")) {
    maxAltitude = units.ParseDistanceOr(value, maxAltitude, 1.0);
  } else if (key == L"R1" || key == L"R2") {
    int32_t& radius = key == L"R1" ? r1 : r2;
    radius = WholeMetres(units.ParseDistanceOr(value, radius, 1.0));
  } else if (key == L"A1" || key == L"A2") {
    double& angle = key == L"A1" ? a1 : a2;
    // The fallback is the present angle in whole degrees, so falling back on it also rounds the
    // angle: 45.4 degrees becomes 45.
    const int32_t previous = WholeDegrees(angle);
    int32_t degrees = units.ParseInt(value, previous);
    if (degrees == kUnsetInt) degrees = previous;
    angle = degrees * geo::kDegToRad;
  } else if (key == L"A12") {
    // Unlike A1 and A2 this angle keeps its fraction. A bad value does not keep the old axis; it
    // sets 0 and reports the failure.
    const double degrees = units.ParseDouble(value, 0.0, &error);
    const bool bad = error || degrees == kUnset || !std::isfinite(degrees);
    a12 = bad ? 0.0 : degrees * geo::kDegToRad;
    if (bad) return false;
  } else if (Contains(key, L"SPEEDSTYLE")) {
    speedStyle = units.ParseInt(value, speedStyle);
  } else if (Contains(key, L"STYLE")) {
    style = units.ParseInt(value, style);
  } else if (Contains(key, L"LINE")) {
    lineOnly = FlagValue(units, value);
  } else if (Contains(key, L"LAT") || Contains(key, L"LON")) {
    // An empty or unreadable coordinate reports failure and leaves the stored one as it was, since
    // the assignment comes after the check.
    const bool lat = Contains(key, L"LAT");
    const double parsed = value.empty() ? kUnset
                                        : (lat ? units.ParseLatitudeDdmm(value, &error, true)
                                               : units.ParseLongitudeDdmm(value, &error, true));
    if (value.empty() || error) return false;
    (lat ? latitude : longitude) = parsed;
  } else if (Contains(key, L"AAT")) {
    assignedArea = FlagValue(units, value);
  } else if (Contains(key, L"AUTONEXT")) {
    // Stricter than FlagValue: a negative number gives 0 here, while FlagValue would give 1.
    autoNext = units.ParseInt(value, autoNext) > 0 ? 1 : 0;
  }
  return true;
}

// Without lines the whole zone comes back as one string, "key=index," and then all parameters.
// With lines the list is emptied and filled with two entries, or three when a coordinate is set,
// and the returned string is empty.
std::wstring COzBase::FormatCup(CStrList* lines, int index, CUnitConverter& units, const std::wstring& key) const {
  std::wstring radius1;
  std::wstring radius2;
  units.FormatDistance(radius1, L"%.3f", r1, true);
  units.FormatDistance(radius2, L"%.3f", r2, true);
  // A1 and A2 are written in whole degrees and A12 with one decimal, so 45.4 degrees in a1 comes
  // back as 45 after a round trip.
  const int angle1 = WholeDegrees(a1);
  const int angle2 = WholeDegrees(a2);
  const std::wstring first =
      FormattedText(L"Style=%d,R1=%ls,A1=%d,R2=%ls,A2=%d,A12=%ls", style, radius1.c_str(), angle1, radius2.c_str(),
                    angle2, FormattedText(L"%.1f", Degrees(a12)).c_str());
  // Line and AAT appear only when set. ParseItem never sees an absent key, so on reading back
  // those flags keep whatever value the zone started with; Autonext is written in both states.
  const std::wstring second =
      FormattedText(L"SpeedStyle=%d,Maxa=%ls%ls%ls%ls", speedStyle, FormattedText(L"%.0fm", maxAltitude).c_str(),
                    lineOnly ? L",Line=1" : L"", autoNext ? L",Autonext=1" : L",Autonext=0",
                    assignedArea ? L",AAT=1" : L"");
  std::wstring third;
  std::wstring coordinate;
  // An unset coordinate is left out altogether. Each part brings its own leading comma, which is
  // why third is joined to the rest without one.
  if (latitude != kUnset) third += L",Lat=" + FormatLatitudeDdmm(coordinate, latitude, true, false, L'N');
  if (longitude != kUnset) third += L",Lon=" + FormatLongitudeDdmm(coordinate, longitude, true, false, L'E');

  if (!lines) return FormattedText(L"%ls=%d,", key.c_str(), index) + first + L"," + second + third;
  lines->RemoveAll();
  // Each entry repeats the head, so each can be read alone. A key ending in OZ gets an N: "OZ"
  // with index 2 gives "OZN=2".
  const std::wstring head = (EndsWith(key, L"OZ", true) ? key + L"N" : key) + FormattedText(L"=%d", index);
  lines->Add(head + L"," + first);
  lines->Add(head + L"," + second);
  if (!third.empty()) lines->Add(head + third);
  return std::wstring();
}

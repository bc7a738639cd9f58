/*
 * Writes angles given in radians as coordinate text, in two layouts. The display layout puts the
 * hemisphere letter first and follows the coordinate style of the published unit choices; the
 * fixed-column layout puts the letter last and ignores that style. Both test for the no-value
 * marker before scaling, and both round to a count of the smallest printed unit before splitting
 * it, so a carry reaches the degrees.
 */
#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "core/geo/UnitConverter.h"

#include <cmath>
#include <cwchar>

namespace {
constexpr double kUnitCoordinatesUnknown = geo::kNoValue;
// Thousandths of a minute per radian: 60000 x 180 / pi.
constexpr double kMilliMinutesPerRadian = 3437746.770784939;

// Placeholders shown for an unknown coordinate, by style (longitude, latitude).
constexpr const wchar_t* kPlaceholders[3][2] = {
    {L"E---\u00b0--'--\"", L"N--\u00b0--'--\""},
    {L"E---\u00b0--.---'", L"N--\u00b0--.---'"},
    {L"E---.----\u00b0", L"N--.----\u00b0"},
};

// Whole units of a non-negative finite magnitude; larger values than any
// coordinate are clamped so the integer arithmetic stays defined.
long long WholeUnits(double v) {
  // Written as a negated comparison so that NaN, which fails every comparison, also gives 0 and
  // never reaches the cast.
  if (!(v < 9e15)) return 0;
  return static_cast<long long>(v);
}

std::wstring& FormatDdmm(std::wstring& out, double radians, bool decimalPoint, bool comma,
                         wchar_t zeroLetter, bool latitude) {
  if (radians == kUnitCoordinatesUnknown) return out = g_strNotAvailable;
  // Rounding comes before the split, so 59.9996 minutes become 60000 thousandths and print as one
  // degree and 00.000, never as 60.000 minutes.
  const long long t =
      WholeUnits(std::trunc(std::fabs(RoundHalfAway(radians * kMilliMinutesPerRadian))));
  out = FormattedText(latitude ? L"%02lld" : L"%03lld", t / 60000);
  if (decimalPoint)
    out += FormattedText(L"%06.3f", static_cast<double>(t % 60000) / 1000.0);
  else
    out += FormattedText(L"%05.0f", static_cast<double>(t % 60000));
  if (comma) out += L',';
  // The sign comes from the unrounded angle: a tiny negative latitude prints zeros with S, and
  // zeroLetter is kept for exactly 0.
  if (radians < 0.0)
    out += latitude ? L'S' : L'W';
  else if (radians > 0.0)
    out += latitude ? L'N' : L'E';
  else
    out += zeroLetter;
  return out;
}
}  // namespace

std::wstring& CUnitConverter::FormatCoordinate(std::wstring& out, double radians, bool latitude) {
  // An unknown style falls back to 0, which also keeps the index into kPlaceholders in range.
  const int style = (GetCoordStyle() >= 0 && GetCoordStyle() <= 2) ? GetCoordStyle() : 0;
  if (radians == kUnitCoordinatesUnknown) return out = kPlaceholders[style][latitude ? 1 : 0];
  double deg = radians * geo::kRadToDeg;
  wchar_t hemisphere = latitude ? L'N' : L'E';
  if (deg < 0.0) {
    hemisphere = latitude ? L'S' : L'W';
    deg = -deg;
  }
  switch (style) {
    case 0: {
      // Whole seconds: 47.99999 degrees give 172799.964, rounded to 172800, which prints as 48
      // degrees 00'00".
      const long long t = WholeUnits(RoundHalfAway(deg * 3600.0));
      return out = FormattedText(latitude ? L"%lc%02lld\u00b0%02lld'%02lld\"" : L"%lc%03lld\u00b0%02lld'%02lld\"",
                                 hemisphere, t / 3600, (t % 3600) / 60, t % 60);
    }
    case 1: {
      // Thousandths of a minute: 8.5125 degrees give 510750, split into 8 degrees and 30.750
      // minutes.
      const long long t = WholeUnits(RoundHalfAway(deg * 60000.0));
      return out = FormattedText(latitude ? L"%lc%02lld\u00b0%06.3f'" : L"%lc%03lld\u00b0%06.3f'", hemisphere,
                                 t / 60000, static_cast<double>(t % 60000) / 1000.0);
    }
    default: {
      // Not clamped: a damaged value far off the globe prints whole.
      const double t = std::trunc(RoundHalfAway(deg * 10000.0));
      return out = FormattedText(latitude ? L"%lc%07.4f\u00b0" : L"%lc%08.4f\u00b0", hemisphere, t / 10000.0);
    }
  }
}

std::wstring& CUnitConverter::FormatLongitude(std::wstring& out, double radians) {
  return FormatCoordinate(out, radians, false);
}

std::wstring& CUnitConverter::FormatLatitude(std::wstring& out, double radians) {
  return FormatCoordinate(out, radians, true);
}

std::wstring& FormatLongitudeDdmm(std::wstring& out, double radians, bool decimalPoint, bool comma,
                                  wchar_t zeroLetter) {
  return FormatDdmm(out, radians, decimalPoint, comma, zeroLetter, false);
}

std::wstring& FormatLatitudeDdmm(std::wstring& out, double radians, bool decimalPoint, bool comma,
                                 wchar_t zeroLetter) {
  return FormatDdmm(out, radians, decimalPoint, comma, zeroLetter, true);
}

/*
 * Turns text into the numbers the program calculates with: SI quantities, radians, seconds,
 * fractions of a day and kHz. The quantity parsers meet in ParseWithUnit, where a unit name in the
 * text sets the scale and the caller's factor serves when there is none. Longitude and latitude
 * share one parser for marked degrees and one for fixed columns, differing in letters, column
 * count and limits. Bad text is reported through the error flag, whereas markers such as "N/A"
 * give the no-value constant without raising it. The Or variants replace flagged failures only.
 */
#include "core/text/CheckedInt.h"
#include "core/geo/Geodesy.h"
#include "core/text/NumberText.h"
#include "core/geo/UnitConverter.h"

#include <climits>
#include <cmath>
#include <cwctype>

namespace {
constexpr double kUnitParseUnknown = geo::kNoValue;

// Only spaces and tabs are stripped. The result is a view into the caller's characters, so it must
// not outlive them.
std::wstring_view UnitParseTrim(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithIgnoreCase(std::wstring_view text, std::wstring_view prefix) {
  // The length test keeps text[i] in range in the loop below.
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towupper(text[i]) != std::towupper(prefix[i])) return false;
  return true;
}

// Runs a parser with its own flag, cleared first, and takes the fallback only if the flag was
// raised. A no-value result without the flag passes through unchanged, so callers of the Or
// variants must still expect it.
template <typename Parse>
double OrFallback(double fallback, Parse parse) {
  bool error = false;
  const double v = parse(&error);
  return error ? fallback : v;
}

// Whole seconds into 32 bits; beyond that the text is bad.
int32_t ToSeconds(double seconds, bool* error) {
  int32_t whole = 0;
  // The caller may pass a null error pointer, so it is tested before the write.
  if (!ToIntChecked(seconds, whole) && error) *error = true;
  return whole;
}
}  // namespace

// The name is looked up in the upper-cased copy, but its position cuts the original text, so both
// must have the same length. defaultFactor counts units per SI unit and must not be 0; its
// reciprocal is the SI value of one unit. With 3.6 for km/h, a bare "36" becomes 10 m/s.
double CUnitConverter::ParseWithUnit(EUnitFamily family, std::wstring_view text,
                                     double defaultFactor, bool* error) {
  const std::wstring upper = ToUpperText(text);
  CUnitMatch unit = FindUnitName(family, upper);
  if (unit.siValue == 0.0) unit.siValue = 1.0 / defaultFactor;
  const double number = ParseDouble(text.substr(0, unit.position), 0.0, error);
  // The no-value constant must leave unscaled, or callers comparing with it would no longer
  // recognise it.
  return number == kUnitParseUnknown ? kUnitParseUnknown : number * unit.siValue;
}

double CUnitConverter::ParseDistance(std::wstring_view text, double defaultFactor, bool* error) {
  return ParseWithUnit(EUnitFamily::Length, text, defaultFactor, error);
}

double CUnitConverter::ParseDistanceOr(std::wstring_view text, double fallback, double defaultFactor) {
  return OrFallback(fallback, [&](bool* e) { return ParseDistance(text, defaultFactor, e); });
}

// Parses one column range of a longer line. A start outside the text is treated like an empty
// field, and a negative length, or one reaching past the end, takes the rest of the line.
double CUnitConverter::ParseDistanceField(std::wstring_view text, int start, int length,
                                          double defaultFactor, bool* error) {
  if (start < 0 || static_cast<size_t>(start) >= text.size()) return ParseDistance(L"", defaultFactor, error);
  text.remove_prefix(start);
  if (length >= 0 && static_cast<size_t>(length) < text.size()) text = text.substr(0, length);
  return ParseDistance(text, defaultFactor, error);
}

double CUnitConverter::ParseSpeed(std::wstring_view text, double defaultFactor, bool* error) {
  text = UnitParseTrim(text);
  // Blank text is a speed of zero and not an error, so ParseSpeedOr returns 0 for it and not its
  // fallback.
  if (text.empty()) return 0.0;
  return ParseWithUnit(EUnitFamily::Speed, text, defaultFactor, error);
}

double CUnitConverter::ParseSpeedOr(std::wstring_view text, double fallback, double defaultFactor) {
  return OrFallback(fallback, [&](bool* e) { return ParseSpeed(text, defaultFactor, e); });
}

double CUnitConverter::ParsePressure(std::wstring_view text, double defaultFactor, bool* error) {
  return ParseWithUnit(EUnitFamily::Pressure, text, defaultFactor, error);
}

double CUnitConverter::ParseWeight(std::wstring_view text, double defaultFactor, bool* error) {
  return ParseWithUnit(EUnitFamily::Weight, text, defaultFactor, error);
}

double CUnitConverter::ParseLoad(std::wstring_view text, double defaultFactor, bool* error) {
  return ParseWithUnit(EUnitFamily::Load, text, defaultFactor, error);
}

double CUnitConverter::ParseArea(std::wstring_view text, double defaultFactor, bool* error) {
  return ParseWithUnit(EUnitFamily::Area, text, defaultFactor, error);
}

// The kind decides how the number is read: a ratio is taken as it stands, while load and water
// accept unit names and otherwise use the factor currently set for that quantity. Another kind
// gives no value and leaves the error flag alone.
double CUnitConverter::ParseBallast(std::wstring_view text, uint32_t kind, bool* error) {
  switch (kind) {
    case kBallastRatio:
      return ParseDouble(text, 0.0, error);
    case kBallastLoad:
      return ParseLoad(text, Quantity(EQuantity::Load).factor, error);
    case kBallastWater:
      return ParseWeight(text, Quantity(EQuantity::Weight).factor, error);
    default:
      return kUnitParseUnknown;
  }
}

// A degree sign overrides the default unit, and whatever follows it is ignored: "90°" gives pi/2
// with any defaultFactor. Without the sign the number is divided by defaultFactor, the units per
// radian.
double CUnitConverter::ParseAngle(std::wstring_view text, double defaultFactor, bool* error) {
  const size_t sign = text.find(L'\u00b0');
  const bool degrees = sign != std::wstring_view::npos;
  const double number = ParseDouble(degrees ? text.substr(0, sign) : text, 0.0, error);
  if (number == kUnitParseUnknown) return kUnitParseUnknown;
  return number * (degrees ? geo::kDegToRad : 1.0 / defaultFactor);
}

double CUnitConverter::ParseAngleOr(std::wstring_view text, double fallback, double defaultFactor) {
  return OrFallback(fallback, [&](bool* e) { return ParseAngle(text, defaultFactor, e); });
}

// Reads either a leading hemisphere letter with marked parts or, without a letter, a signed number
// of degrees. The letters must be given in upper case because they are compared with the
// upper-cased text. The limit is in degrees, so it is checked before the conversion to radians.
double CUnitConverter::ParseCoordinate(std::wstring_view text, bool* error, wchar_t positive,
                                       wchar_t negative, double limit) {
  const std::wstring upper = ToUpperText(text);
  if (upper.find(L"--\u00b0") != std::wstring::npos) return kUnitParseUnknown;
  double value = kUnitParseUnknown;
  if (!upper.empty()) {
    if (upper[0] == positive || upper[0] == negative) {
      const double sign = upper[0] == positive ? 1.0 : -1.0;
      std::wstring_view rest(upper);
      rest.remove_prefix(1);
      double sum = 0.0;
      bool marked = false;
      // Degrees, minutes and seconds, each optional but in this order.
      const struct {
        wchar_t mark;
        double divisor;
      } parts[] = {{L'\u00b0', 1.0}, {L'\'', 60.0}, {L'"', 3600.0}};
      // Each mark found consumes the text up to and including itself, so the next search starts
      // behind it. "E8°30'" gives 8 + 30/60 = 8.5; a missing mark just adds nothing.
      for (const auto& part : parts) {
        const size_t at = rest.find(part.mark);
        if (at == std::wstring_view::npos) continue;
        sum += ParseDouble(rest.substr(0, at), 0.0, error) / part.divisor;
        rest.remove_prefix(at + 1);
        marked = true;
      }
      // Without any mark the rest is plain degrees, as a pilot types "E8.5".
      if (!marked) {
        if (rest.empty() && error) *error = true;
        sum = ParseDouble(rest, 0.0, error);
      }
      value = sign * sum;
    } else {
      value = ParseDouble(upper, 0.0, error);
    }
  }
  // Written as a negated range test so that NaN, which fails both comparisons, is flagged too.
  if (!(value >= -limit && value <= limit) && error) *error = true;
  return value * geo::kDegToRad;
}

double CUnitConverter::ParseLongitude(std::wstring_view text, bool* error) {
  return ParseCoordinate(text, error, L'E', L'W', 180.0);
}

double CUnitConverter::ParseLatitude(std::wstring_view text, bool* error) {
  return ParseCoordinate(text, error, L'N', L'S', 90.0);
}

double CUnitConverter::ParseLongitudeOr(std::wstring_view text, double fallback) {
  return OrFallback(fallback, [&](bool* e) { return ParseLongitude(text, e); });
}

double CUnitConverter::ParseLatitudeOr(std::wstring_view text, double fallback) {
  return OrFallback(fallback, [&](bool* e) { return ParseLatitude(text, e); });
}

// Reads fixed columns: degreeDigits of degrees, two of minutes, three of thousandths, then the
// hemisphere letter. With three degree digits, "00830500E" and, with decimalPoint set,
// "00830.500E" both give 8 degrees and 30500 thousandths, about 8.5083 degrees. A missing letter,
// or one other than negative, leaves the value positive.
double CUnitConverter::ParseDdmm(std::wstring_view text, bool* error, bool decimalPoint,
                                 int degreeDigits, wchar_t negative, double limit,
                                 bool lowerLimitIncluded) {
  if (StartsWithIgnoreCase(text, L"N/A")) return kUnitParseUnknown;
  const int d = degreeDigits;
  const int degrees = ParseIntField(text, 0, d, error, 0);
  double milliMinutes = 0.0;
  size_t letterColumn = 0;
  if (decimalPoint) {
    // The column at d + 2 holds the point and is skipped without being checked.
    milliMinutes = ParseIntField(text, d, 2, error, 0) * 1000.0 + ParseIntField(text, d + 3, 3, error, 0);
    letterColumn = d + 6;
  } else {
    milliMinutes = ParseIntField(text, d, 5, error, 0);
    letterColumn = d + 5;
  }
  double value = (milliMinutes + degrees * 60000.0) / 60000.0;
  if (text.size() > letterColumn && std::towupper(text[letterColumn]) == static_cast<wint_t>(negative)) value = -value;
  // Longitude refuses -180 because +180 already names that meridian; latitude accepts both poles.
  const bool belowRange = lowerLimitIncluded ? value < -limit : value <= -limit;
  if ((value > limit || belowRange) && error) *error = true;
  return value * geo::kDegToRad;
}

double CUnitConverter::ParseLongitudeDdmm(std::wstring_view text, bool* error, bool decimalPoint) {
  return ParseDdmm(text, error, decimalPoint, 3, L'W', 180.0, false);
}

double CUnitConverter::ParseLatitudeDdmm(std::wstring_view text, bool* error, bool decimalPoint) {
  return ParseDdmm(text, error, decimalPoint, 2, L'S', 90.0, true);
}

// With a colon the text is hours:minutes[:seconds], otherwise a number with an optional unit,
// seconds by default. "1:30" and "90 min" both give 5400.
int32_t CUnitConverter::ParseDuration(std::wstring_view text, bool* error) {
  text = UnitParseTrim(text);
  const size_t colon = text.find(L':');
  if (colon == std::wstring_view::npos) {
    // Case-sensitive, and "s" is tried first so that "sec" is found by it.
    const struct {
      const wchar_t* name;
      double factor;
    } units[] = {{L"s", 1.0}, {L"sec", 1.0}, {L"min", 60.0}, {L"h", 3600.0}};
    double factor = 1.0;
    size_t end = text.size();
    for (const auto& u : units) {
      const size_t at = text.find(u.name);
      if (at != std::wstring_view::npos) {
        factor = u.factor;
        end = at;
        break;
      }
    }
    const double number = ParseDouble(text.substr(0, end), 0.0, error);
    if (number == kUnitParseUnknown) return static_cast<int32_t>(kUnitParseUnknown);
    return ToSeconds(RoundHalfAway(number * factor), error);
  }
  // The sum is kept in double so that large hour counts cannot overflow before ToSeconds checks
  // the range.
  double seconds = ParseInt(UnitParseTrim(text.substr(0, colon)), 0, error) * 3600.0;
  std::wstring_view rest = text.substr(colon + 1);
  const size_t second = rest.find(L':');
  // Without a second colon, second is npos and substr takes the whole rest. Blank minutes are
  // skipped, so "2:" is 7200 seconds.
  const std::wstring_view minutes = UnitParseTrim(rest.substr(0, second));
  if (!minutes.empty()) seconds += ParseInt(minutes, 0, error) * 60.0;
  if (second != std::wstring_view::npos) seconds += ParseInt(UnitParseTrim(rest.substr(second + 1)), 0, error);
  return ToSeconds(seconds, error);
}

// The result is a fraction of a day. Digits alone count as minutes, so "90" gives 0.0625;
// otherwise the first non-digit, whichever it is, separates hours from minutes, and "6:30" gives
// about 0.2708.
double CUnitConverter::ParseHoursMinutes(std::wstring text, bool* error) {
  const std::wstring_view t = UnitParseTrim(text);
  if (t.empty() || t.substr(0, 3) == L"---") return kUnitParseUnknown;
  size_t i = 0;
  while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') ++i;
  if (i == t.size()) return ParseInt(t, 0, error) / 60.0 / 24.0;
  const double hours = ParseInt(t.substr(0, i), 0, error);
  const double minutes = ParseInt(t.substr(i + 1), 0, error);
  return minutes / 60.0 / 24.0 + hours / 24.0;
}

// Reads MHz and returns whole kHz: "122.8" gives 122800. Numbers outside 118000 to 136990 kHz
// count as no frequency, without raising the error flag here.
int32_t CUnitConverter::ParseFrequency(std::wstring_view text, bool* error) {
  constexpr int32_t kNone = static_cast<int32_t>(kUnitParseUnknown);
  if (StartsWithIgnoreCase(text, L"N/A") || StartsWithIgnoreCase(text, L"---")) return kNone;
  // Adding 0.5 before cutting rounds to the nearest kHz, since a decimal fraction times 1000 may
  // land just below the whole number.
  const double kHz = std::trunc(ParseDouble(text, 0.0, error) * 1000.0 + 0.5);
  if (!(kHz >= 118000.0 && kHz <= 136990.0)) return kNone;
  return static_cast<int32_t>(kHz);
}

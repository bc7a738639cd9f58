/*
 * Reads coordinates, numbers and distances out of text, writes coordinates back as text, and
 * converts between wide text and the ANSI code page. Latitude and longitude share one digit reader
 * and one formatter and differ in the width of the degrees, the place of the hemisphere letter and
 * the range. Both conversion directions run through ConvertAnsi, which leaves its result in the
 * shared conversion buffer; the callers copy it out at once, since the next conversion overwrites
 * it.
 */
#include "drivers/ostrel4/text/Lo4Text.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <numbers>
#include <vector>

#include "core/text/NumberText.h"
#include "drivers/ostrel4/text/Lo4ConversionBuffer.h"
#include "platform/os/text/locale_info.h"

namespace lo4 {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// degrees x 60000 + minutes x 1000 + thousandths, as degrees.
double CupDegrees(std::wstring_view text, int degreeDigits) {
  const int degrees = ParseIntFieldLoose(text, 0, degreeDigits, 0);
  const int minutes = ParseIntFieldLoose(text, degreeDigits, 2, 0);
  // The + 3 steps over two minute digits and the point. "4730.500N" gives 47, 30 and 500, so
  // 2850500 / 60000 = 47.50833 degrees. A part that cannot be read counts as 0.
  const int thousandths = ParseIntFieldLoose(text, degreeDigits + 3, 3, 0);
  return (degrees * 60000.0 + minutes * 1000.0 + thousandths) / 60000.0;
}

bool StartsWithNa(std::wstring_view text) {
  return text.size() >= 3 && std::towupper(text[0]) == L'N' && text[1] == L'/' && std::towupper(text[2]) == L'A';
}

// The sign goes into the letter and the digits come from absolute values; zero counts as N or E.
// For latitude, -2850500 splits into 47 and 30500 and gives "4730.500S", or "4730500S" without the
// point.
std::string FormatThousandths(int32_t n, bool decimalPoint, bool latitude) {
  const char hemisphere = latitude ? (n < 0 ? 'S' : 'N') : (n < 0 ? 'W' : 'E');
  const long whole = std::labs(static_cast<long>(n) / 60000);
  const long rest = std::labs(static_cast<long>(n) % 60000);
  char out[32];
  if (decimalPoint)
    std::snprintf(out, sizeof out, latitude ? "%02ld%06.3f%c" : "%03ld%06.3f%c", whole, rest / 1000.0, hemisphere);
  else
    std::snprintf(out, sizeof out, latitude ? "%02ld%05ld%c" : "%03ld%05ld%c", whole, rest, hemisphere);
  return out;
}

// One conversion between wide text and the system's ANSI code page, into the
// conversion buffer, which asks for n bytes: the text's characters when
// narrowing, twice its bytes when widening, the closing zero counted. A
// converter of its own per call: a cached one per thread would keep the
// library loaded after the host frees it. A character the code page lacks
// becomes '?', a byte it does not know U+FFFD. The bytes written, or -1 when
// there is no converter at all.
long ConvertAnsi(bool toWide, const void* data, size_t size, size_t n) {
  const uint32_t codePage = plat::GetLocaleAnsiCodePage(plat::GetUserDefaultLCID());
  const std::string charset = codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage);
  iconv_t cd = toWide ? iconv_open("WCHAR_T", charset.c_str()) : iconv_open(charset.c_str(), "WCHAR_T");
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  // Input bytes to step over at a character that cannot be converted: one byte when widening, one
  // wide character when narrowing. A bad multi-byte sequence can therefore give several U+FFFD.
  const size_t unit = toWide ? 1 : sizeof(wchar_t);
  const wchar_t replacement = 0xFFFD;
  const size_t replacementSize = toWide ? sizeof replacement : 1;
  // iconv takes a pointer to non-const input, hence the copy. It also stays intact when Reserve
  // replaces the buffer for another round.
  std::vector<char> input(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  for (;;) {
    char* const out = ConversionBuffer().Reserve(n);
    char* in = input.data();
    size_t inLeft = size;
    char* o = out;
    size_t oLeft = ConversionBuffer().Capacity() - sizeof(wchar_t);  // the closing zero
    // Puts the converter back into its initial state, because a round with a bigger buffer
    // converts the text again from its start.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool full = false;
    while (inLeft > 0 && !full) {
      if (iconv(cd, &in, &inLeft, &o, &oLeft) != static_cast<size_t>(-1)) break;
      // Too little room, even for a replacement, ends the round and n is doubled. Any other error
      // is taken as a character to replace.
      full = errno == E2BIG || oLeft < replacementSize;
      if (full) break;
      // A character the other side cannot show: its replacement, then on.
      std::memcpy(o, toWide ? reinterpret_cast<const char*>(&replacement) : "?", replacementSize);
      o += replacementSize, oLeft -= replacementSize;
      in += unit, inLeft -= std::min(unit, inLeft);
    }
    if (!full) {
      std::memset(o, 0, sizeof(wchar_t));
      iconv_close(cd);
      // The closing zero is not part of the returned size.
      return static_cast<long>(o - out);
    }
    // Characters beyond three bytes each (outside the handheld's 16 bits): a bigger buffer.
    n *= 2;
  }
}

}  // namespace

// A start outside the text, an empty field, a parse error and the value kNoValue all give def.
int ParseIntFieldLoose(std::wstring_view text, int start, int length, int def) {
  if (start < 0 || static_cast<size_t>(start) >= text.size()) return def;
  std::wstring_view field = text.substr(static_cast<size_t>(start), length < 0 ? std::wstring_view::npos : size_t(length));
  bool error = false;
  const int32_t value = ParseIntPlain(field, def, &error);
  return error || field.empty() || value == kNoValue ? def : value;
}

// "N/A" returns kNoCoordinate as it is, not scaled to radians and not reported as an error.
// Otherwise the letter is looked for at index 8, behind "DDMM.mmm"; anything but a capital S there
// counts as north.
double ParseCupLatitude(std::wstring_view text, bool& error) {
  if (StartsWithNa(text)) return kNoCoordinate;
  double value = CupDegrees(text, 2);
  if (text.size() > 8 && text[8] == L'S') value = -value;
  if (value > 90 || value < -90) error = true;
  return value * kRadiansPerDegree;
}

double ParseCupLongitude(std::wstring_view text, bool& error) {
  if (StartsWithNa(text)) return kNoCoordinate;
  double value = CupDegrees(text, 3);
  if (text.size() > 9 && text[9] == L'W') value = -value;
  // The range is open at one end: 180 E passes, 180 W is an error.
  if (value > 180 || value <= -180) error = true;
  return value * kRadiansPerDegree;
}

// The first loop skips to a digit 1 to 9 or a point, and each minus on the way flips the sign. For
// "-0.05" the zero is skipped, the mantissa becomes 5 and the divisor 100, giving -0.05. Text
// without digits gives 0.
double ParseDoubleLoose(std::wstring_view text) {
  size_t i = 0;
  bool negative = false;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'-') negative = !negative;
    else if ((c >= L'1' && c <= L'9') || c == L'.') break;
  }
  uint64_t mantissa = 0;  // wraps like the logger's own 64-bit reader
  double divisor = 1;
  bool afterPoint = false;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'.') {
      afterPoint = true;
      // A further point starts the count of decimals again: "1.2.3" has mantissa 123 and divisor
      // 10, so 12.3.
      divisor = 1;
    } else if (c >= L'0' && c <= L'9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - L'0');
      if (afterPoint) divisor *= 10;
    } else {
      break;
    }
  }
  const double value = static_cast<double>(static_cast<int64_t>(mantissa)) / divisor;
  return negative ? -value : value;
}

double ParseDistanceText(std::wstring_view text, bool&, double defaultUnitFactor) {
  struct Unit {
    const wchar_t* name;
    double metres;
  };
  // The first entry found anywhere in the text wins, so the order matters: M must stay last, or "5
  // km" would be read as 5 metres. F also covers "ft" and "feet".
  static constexpr Unit kUnits[] = {{L"KM", 1000},    {L"ML", 1609.343}, {L"MI", 1609.343}, {L"NM", 1853.181},
                                    {L"F", 0.3048},   {L"PIED", 0.3048}, {L"IN", 0.0254},   {L"\"", 0.0254},
                                    {L"MM", 0.001},   {L"CM", 0.01},     {L"M", 1}};
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  for (const Unit& unit : kUnits) {
    const size_t at = upper.find(unit.name);
    // The number is taken from the text before the unit: "12ft" gives 12 x 0.3048 = 3.6576.
    if (at != std::wstring::npos) return ParseDoubleLoose(std::wstring_view(upper).substr(0, at)) * unit.metres;
  }
  return ParseDoubleLoose(upper) * (1.0 / defaultUnitFactor);
}

int32_t ThousandthsOfMinute(double degrees, double limit) {
  // Infinity also gives 0 here, not the limit.
  if (!std::isfinite(degrees)) return 0;
  const double clamped = std::fmax(-limit, std::fmin(limit, degrees));
  return static_cast<int32_t>(std::trunc(clamped * 60000.0));
}

std::string FormatLatitudeThousandths(int32_t n, bool decimalPoint) { return FormatThousandths(n, decimalPoint, true); }
std::string FormatLongitudeThousandths(int32_t n, bool decimalPoint) { return FormatThousandths(n, decimalPoint, false); }

// Asks for one byte per character plus the closing zero; Reserve makes that three.
std::string WideToAnsi(std::wstring_view text) {
  const long written = ConvertAnsi(false, text.data(), text.size() * sizeof(wchar_t), text.size() + 1);
  if (written >= 0) return std::string(ConversionBuffer().Data(), size_t(written));
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c & 0xFF);
  return out;
}

std::wstring AnsiToWide(std::string_view text) {
  // Reserve triples this to six bytes per input byte, which is enough for a wchar_t of four bytes
  // too.
  const long written = ConvertAnsi(true, text.data(), text.size(), 2 * (text.size() + 1));
  std::wstring out;
  if (written >= 0) {
    out.resize(size_t(written) / sizeof(wchar_t));
    std::memcpy(out.data(), ConversionBuffer().Data(), out.size() * sizeof(wchar_t));
    return out;
  }
  for (char c : text) out += static_cast<wchar_t>(static_cast<uint8_t>(c));
  return out;
}

}  // namespace lo4

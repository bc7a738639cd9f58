/*
 * Turns a source flight into the text and bytes that the simulated barograph sends.
 * BuildBrixaTrace shifts the fix times onto the recorder's clock and writes the whole listing in
 * advance, using the small formatters above it for altitudes, positions and times. BrixaTableRow
 * sums up a finished trace in one line, while BrixaSerialBlock stands apart and packs a serial
 * number into an XMODEM block. No state is kept between calls.
 */
#include "tools/recorder-sim/brixa/BrixaTrace.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The arguments are long, so each conversion in the format must be an integer one with the l
// modifier. Arguments the format does not use are ignored, and text past 31 characters is cut.
std::string Format(const char* format, long a, long b, long c) {
  char text[32];
  snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Rounds down where C++ division rounds towards zero: -1 over 86400 gives -1, not 0, so a time
// before 1970 falls on the previous day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Kilometres with three decimals: the barograph prints altitudes so.
std::string Kilometres(int metres) {
  // The sign is written separately, since -137 / 1000 is 0 and would lose it: -137 gives "-0.137".
  const long a = std::labs(metres);
  return (metres < 0 ? "-" : "") + Format("%ld.%03ld", a / 1000, a % 1000, 0);
}

// "0G137": GPS altitude in kilometres with 'G' as the point; none past the
// field's range.
std::string GpsField(int metres) {
  // Accepts -999 to 9999: 1234 gives "1G234" and -137 gives "-G137", without a kilometre digit.
  if (metres <= -1000 || metres > 9999) return {};
  if (metres < 0) return Format("-G%03ld", -metres, 0, 0);
  return Format("%ldG%03ld", metres / 1000, metres % 1000, 0);
}

// N35d59.52' / E146d20.71': hundredths of a minute, rounded.
std::string Coordinate(int32_t thousandths, bool latitude) {
  // Rounding comes before the split, so a carry reaches the degrees: 59996 becomes 6000
  // hundredths, printed as 1d00.00 and not as 60.00 minutes. For 2159520 the result is 215952,
  // which is 35 degrees, 59 minutes and 52 hundredths.
  const long hundredths = (std::labs(thousandths) + 5) / 10;
  char text[24];
  snprintf(text, sizeof text, latitude ? "%c%02ldd%02ld.%02ld'" : "%c%03ldd%02ld.%02ld'",
           latitude ? (thousandths < 0 ? 'S' : 'N') : (thousandths < 0 ? 'W' : 'E'), hundredths / 6000,
           hundredths % 6000 / 100, hundredths % 100);
  return text;
}

std::string Sample(const CSourceFix& fix) {
  std::string text = " " + Kilometres(fix.pressureAltitude);
  const std::string gps = GpsField(fix.gnssAltitude);
  // A missing GPS altitude takes its separating space with it; no placeholder is printed.
  if (!gps.empty()) text += " " + gps;
  return text + " " + Coordinate(fix.latitude, true) + " " + Coordinate(fix.longitude, false);
}

}  // namespace

std::string BrixaDate(int64_t seconds) {
  int y, m, d;
  CivilFromDays(FloorDiv(seconds, 86400), y, m, d);
  return Format("%02ld-%02ld-%02ld", d, m, y % 100);
}

std::string BrixaTime(int64_t seconds) {
  // Lies in 0 to 86399 for negative times as well: -1 gives 23:59:59.
  const int64_t s = seconds - FloorDiv(seconds, 86400) * 86400;
  return Format("%02ld:%02ld:%02ld", static_cast<long>(s / 3600), static_cast<long>(s / 60 % 60),
                static_cast<long>(s % 60));
}

// The flight must have at least one fix, because front and back are read without a check.
CBrixaSimTrace BuildBrixaTrace(const CSourceFlight& flight, const CBrixaTraceOptions& o) {
  CBrixaSimTrace trace;
  const auto& fixes = flight.fixes;
  // Taken from the first two fixes alone. With a single fix, or a second one that is not later,
  // the default of 1 stays.
  if (fixes.size() > 1 && fixes[1].time > fixes[0].time) trace.interval = static_cast<int>(fixes[1].time - fixes[0].time);
  trace.start = fixes.front().time + o.clockOffset;
  trace.end = fixes.back().time + o.clockOffset;
  auto& out = trace.listing;
  auto line = [&](const std::string& text) { out.push_back(text + "\r\n"); };
  auto stamp = [](int64_t t) { return BrixaDate(t) + " " + BrixaTime(t); };
  line("");
  line("EW Barograph - serial number " + o.serial);
  line("Printed at " + stamp(trace.end + 3600));
  line("Pilot's name: " + flight.pilot);
  line("Aircraft ident: " + flight.gliderId + " type: " + flight.gliderType);
  line("Started at " + stamp(trace.start));
  line("Ended at " + stamp(trace.end));
  line("Contact input started open");
  line("User number 0");
  line("Sample interval " + std::to_string(trace.interval));
  line("Trace stopped by error 0");
  line("Trace incident flags 00");
  const int64_t first = trace.start;
  // Pairs the recorder's time with the UTC of the same first fix, so a reader can work out the
  // clock offset: at 3600, 02:14:58 UTC stands beside 03:14:58.
  line("\x02 " + BrixaTime(first) + " UTC " + BrixaTime(fixes.front().time) + " " + BrixaDate(fixes.front().time));
  line("\x02 " + BrixaTime(first) + " Datum WGS84");
  // Two samples share a line when the second follows one interval later.
  for (size_t i = 0; i < fixes.size();) {
    // Only the first sample carries a time; that of the second follows from the interval. At an
    // interval of 4, fixes at 0, 4 and 12 seconds give one line for 0 and 4 and another for 12.
    std::string text = "\x01 " + BrixaTime(fixes[i].time + o.clockOffset) + Sample(fixes[i]);
    if (i + 1 < fixes.size() && fixes[i + 1].time == fixes[i].time + trace.interval) {
      text += Sample(fixes[i + 1]);
      i += 2;
    } else {
      i += 1;
    }
    line(text);
  }
  line("Calculating security code...");
  line("Security: " + o.security);
  line("OO no: ________");
  return trace;
}

std::string BrixaTableRow(const CBrixaSimTrace& trace, int number) {
  char text[96];
  // Only the start has a date, so a trace that runs past midnight shows an end time earlier than
  // its start.
  snprintf(text, sizeof text, "%3d %s %s %s %2d %4d", number, BrixaDate(trace.start).c_str(),
           BrixaTime(trace.start).c_str(), BrixaTime(trace.end).c_str(), trace.interval, 0);
  return text;
}

std::vector<uint8_t> BrixaSerialBlock(const std::string& serial) {
  // Three header bytes, 128 of data and the sum make 132. Data that the records leave unused keeps
  // 0x1A, the usual XMODEM padding.
  std::vector<uint8_t> block(132, 0x1A);
  block[0] = 0x01, block[1] = 1, block[2] = 0xFE;
  const std::string model = "EWAB";
  size_t pos = 3;
  // Each record is a type byte, a two-byte length with the high byte first, and the value. The
  // model fills bytes 3 to 9, and a serial of 10 characters fills 10 to 22 with length bytes 0 and
  // 10. The serial may have up to 118 characters, which is 128 less 7 and less its own 3 head
  // bytes.
  for (const auto& [type, value] : {std::pair<int, std::string>{1, model}, {2, serial}}) {
    block[pos++] = static_cast<uint8_t>(type);
    block[pos++] = static_cast<uint8_t>(value.size() >> 8);
    block[pos++] = static_cast<uint8_t>(value.size());
    for (char c : value) block[pos++] = static_cast<uint8_t>(c);
  }
  uint8_t sum = 0;
  // Covers the 128 data bytes alone, modulo 256, and so runs after the records are in place.
  for (int i = 3; i < 131; ++i) sum = static_cast<uint8_t>(sum + block[size_t(i)]);
  block[131] = sum;
  return block;
}

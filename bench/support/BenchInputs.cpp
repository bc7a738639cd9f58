/*
 * Builds waypoint and flight files as text in memory. The waypoint file draws from word tables
 * with a fixed-seed generator, while the flight is plain arithmetic on the fix number. Neither
 * reads a clock or outside state, so on a given build the requested count alone decides the text.
 */
#include "bench/support/BenchInputs.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace {

const char* const kPlaces[] = {"Bad Tölz", "Königsdorf", "Unterwössen", "Saint-Auban", "Sisteron", "Zell am See",
                               "Hahnweide", "Wasserkuppe", "Grenchen", "Münsingen", "Dörrenbach", "Aalen-Elchingen",
                               "Gap-Tallard", "Vinon", "Puimoisson", "Lüsse", "Oerlinghausen", "Pociūnai",
                               "Leszno", "Żar", "Čáslav", "Ager", "Fayence", "Kufstein"};
const char* const kKinds[] = {"",        " Nord",   " Süd",    " Kirche", " Kreuzung", " Bahnhof",
                              " Brücke", " Schloss", " Flugplatz", " Sender", " Gipfel", " Stausee"};
const char* const kCountries[] = {"DE", "AT", "CH", "FR", "IT", "PL", "CZ", "LT", "ES", "SI"};
// Two of the seven entries are empty, so some lines have no description. The \\n is a backslash
// and an n in the output, which keeps the record on one line.
const char* const kDescriptions[] = {"", "", "Grass strip, PPR", "Asphalt\\nTower 0800-1800 LT",
                                     "Outlanding field, crops in summer", "Mountain pass, \"Hut\" on top",
                                     "Power lines on the east side"};

// Degrees as "DDMM.mmmN" / "DDDMM.mmmE".
std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  const char letter = degrees < 0 ? negative : positive;
  // Rounds once to thousandths of a minute and then splits, so a carry reaches the degrees and the
  // minutes never print as 60. 47.5 gives 2850000, split into 47, 30 and 000: "4730.000N".
  long long milli = std::llround(std::fabs(degrees) * 60000.0);
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%03lld%c", degreeDigits, milli / 60000, milli % 60000 / 1000,
                milli % 1000, letter);
  return text;
}

}  // namespace

// One line per point, like the national files pilots load: a few airfields
// with runways and frequencies, mostly turn points and outlanding fields.
std::string NationalCupText(int points) {
  std::mt19937 rng(20);
  // The table is taken by reference to keep its array type; as a pointer, sizeof would no longer
  // give the number of entries.
  auto pick = [&rng](auto& table) { return table[rng() % (sizeof table / sizeof table[0])]; };
  std::uniform_real_distribution<double> lat(43.0, 55.0), lon(-1.0, 24.0);
  std::string text = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";
  for (int i = 0; i < points; ++i) {
    const int style = int(rng() % 21) + 1;
    const bool airfield = style >= 2 && style <= 5;
    std::string name = std::string(pick(kPlaces)) + pick(kKinds);
    // 24 places and 12 kinds make only 288 names, so larger files repeat them; about a quarter get
    // the index as well.
    if (rng() % 4 == 0) name += " " + std::to_string(i);
    char code[16];
    // Both formats share one argument list, and the airfield format uses just the first value. i =
    // 27 gives "ED1B" for an airfield and "BB027" otherwise.
    std::snprintf(code, sizeof code, airfield ? "ED%02X" : "%c%c%03d", airfield ? int(i & 0xFF) : 'A' + i % 26,
                  'A' + i / 26 % 26, i % 1000);
    char elevation[16];
    if (rng() % 5 == 0)
      std::snprintf(elevation, sizeof elevation, "%dft", int(rng() % 9000));
    else
      std::snprintf(elevation, sizeof elevation, "%d.%dm", int(rng() % 3000), int(rng() % 10));
    text += "\"" + name + "\"," + code + "," + pick(kCountries) + ",";
    text += Coordinate(lat(rng), 2, 'N', 'S') + "," + Coordinate(lon(rng), 3, 'E', 'W') + ",";
    text += std::string(elevation) + "," + std::to_string(style) + ",";
    if (airfield || style == 3) {
      char runway[64];
      std::snprintf(runway, sizeof runway, "%d,%d.0m,%dm,\"%d.%03d\"", int(rng() % 36) * 10, 400 + int(rng() % 2600),
                    15 + int(rng() % 45), 118 + int(rng() % 19), int(rng() % 40) * 25);
      text += runway;
    } else {
      // Four empty fields need three commas here; the comma before the description closes the
      // fourth and keeps the later columns in place.
      text += ",,,";
    }
    const std::string description = pick(kDescriptions);
    text += "," + (description.empty() ? std::string() : "\"" + description + "\"") + ",,\r\n";
  }
  return text;
}

// A glider circling and gliding across midnight UTC.
std::string FlightIgcText(int fixes) {
  std::string out =
      "AXQW5Q1\r\nHFDTE150623\r\nHFPLTPILOT:Bench\r\nHFGTYGLIDERTYPE:ASG 29E\r\nHFFXA035\r\n"
      "I073638FXA3941ENL4246TAS4751GSP5254TRT5559VAT6063OAT\r\nJ020810WDI1115WVE\r\n"
      "C150623180000150623000102\r\nC0000000N00000000E\r\nC4630500N01403250EStart\r\n"
      "C4700000N01500000ETurn\r\nC4630500N01403250EFinish\r\nC0000000N00000000E\r\n";
  char line[128];
  for (int i = 0; i < fixes; ++i) {
    // The flight starts at 18:00:00, so fix 21600 is the first after midnight, and a shorter
    // flight does not reach the date change.
    const int t = (18 * 3600 + i) % 86400;
    // A slow drift plus a circle of about 126 s. Latitude and longitude stay positive, which the
    // fixed N and E letters in the record rely on.
    const double lat = 46.5 + 0.3 * std::sin(i / 5000.0) + 0.002 * std::sin(i / 20.0);
    const double lon = 14.05 + 0.8 * std::sin(i / 7000.0) + 0.002 * std::cos(i / 20.0);
    const int latMilli = int(lat * 60000), lonMilli = int(lon * 60000);
    const int alt = 1500 + int(800 * std::sin(i / 900.0));
    snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d%03d%03d%05d%05d%03d%+05d%04d\r\n",
             t / 3600, t / 60 % 60, t % 60, latMilli / 60000, latMilli % 60000, lonMilli / 60000, lonMilli % 60000,
             alt - 30, alt, 12, 40 + i % 50, 9000 + i % 900, 10000 + i % 2000, i % 360, (i % 80) - 40, 150);
    out += line;
  }
  // The times here are fixed text: 18:00 to 04:00 is 36 000 seconds, whatever number of fixes was
  // asked for.
  out += "LMQV::TKOFFLAND:1,20230615180000,20230616040000\r\nLMQV::ENDINFO\r\nG0123456789ABCDEF\r\n";
  return out;
}

// Loading 10 000 waypoints from each text format (binary formats are in
// wp_binary.cpp): the file is generated in memory in the format's own layout,
// with places spread over Europe, and read through the format's reader.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/geo/Geodesy.h"
#include "core/geo/Utm.h"
#include "core/io/StrmMem.h"
#include "core/memory/FixedAllocPool.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/formats/TextFormats.h"

namespace {

// Times the text readers on files generated in memory. For each format the macro at the end joins
// a reader, a line writer and the text before and after the lines. FileText draws the places one
// by one and has the writer turn each into text; LoadFormat then reads that text into a new
// container on every pass. The formats share one random generator, so they get different places of
// the same spread.
constexpr int kPoints = 10000;

using Reader = bool (*)(CWpContainerBase&, CStrm*, int32_t&, int32_t);

struct CPlace {
  double lat, lon;  // degrees
  int elevation;    // metres
  int number;
  char name[24];
};

// The generator lives on between calls, so a place depends on how many were drawn before it and
// not on i alone: asking twice for the same i gives two places. Only the number and the name
// follow i.
CPlace PlaceAt(int i) {
  static std::mt19937 rng(21);
  std::uniform_real_distribution<double> lat(36.0, 60.0), lon(-9.0, 30.0);
  // The braces fix the order of the draws: latitude, longitude, then elevation from 0 to 2999. An
  // ordinary argument list would leave that order to the compiler.
  CPlace p{lat(rng), lon(rng), int(rng() % 3000), i, {}};
  std::snprintf(p.name, sizeof p.name, "Place %05d", i);
  return p;
}

// The parts carry no sign; the hemisphere letter stands for it.
struct CDms {
  int degrees, minutes, seconds;
  char hemisphere;
};

// Rounds to whole seconds before splitting, so a carry reaches the minutes and degrees and 60
// never appears. 47.99999 gives 172800 seconds and so 48:00:00; -7.5125 gives 27045, which is
// 7:30:45 with the negative letter. Zero takes the positive letter.
CDms ToDms(double degrees, char positive, char negative) {
  const long total = std::lround(std::fabs(degrees) * 3600.0);
  return {int(total / 3600), int(total / 60 % 60), int(total % 60), degrees < 0 ? negative : positive};
}

using LineWriter = std::string (*)(const CPlace&);

std::string DatLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[160];
  std::snprintf(line, sizeof line, "%d,%02d:%02d:%02d%c,%03d:%02d:%02d%c,%dM,T,%s,Turn point\r\n", p.number, a.degrees,
                a.minutes, a.seconds, a.hemisphere, o.degrees, o.minutes, o.seconds, o.hemisphere, p.elevation, p.name);
  return line;
}

// The name is padded or cut to 12 characters and the numbers have leading zeros, which keeps the
// later fields in the same columns on every line.
std::string WpzLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[160];
  std::snprintf(line, sizeof line, "%-12.12s %02d%02d%02d%c %03d%02d%02d%c %04d Turn point\r\n", p.name, a.degrees,
                a.minutes, a.seconds, a.hemisphere, o.degrees, o.minutes, o.seconds, o.hemisphere, p.elevation);
  return line;
}

std::string GrwLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[160];
  std::snprintf(line, sizeof line, "%-16.16s  %02d %02d %02d %c  %03d %02d %02d %c  %04d\r\n", p.name, a.degrees,
                a.minutes, a.seconds, a.hemisphere, o.degrees, o.minutes, o.seconds, o.hemisphere, p.elevation);
  return line;
}

std::string WhtLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[160];
  std::snprintf(line, sizeof line, "%s,Turn point,T,%02d%02d%02d,%c,%03d%02d%02d,%c,%d,,P%d ; generated\r\n", p.name,
                a.degrees, a.minutes, a.seconds, a.hemisphere, o.degrees, o.minutes, o.seconds, o.hemisphere,
                p.elevation, p.number);
  return line;
}

std::string DbtLine(const CPlace& p) {
  // Packs degrees times 100000 plus thousandths of a minute, with a minus sign for south and west.
  // 47.5125 is 2850750 thousandths, thus 47 whole degrees and 30750 left, written 4730750 for 47
  // degrees 30.750 minutes.
  auto ddmmmmm = [](double degrees) {
    const long thousandths = std::lround(std::fabs(degrees) * 60000.0);
    const long value = thousandths / 60000 * 100000 + thousandths % 60000;
    return degrees < 0 ? -value : value;
  };
  char line[120];
  std::snprintf(line, sizeof line, "1,%s,%ld,%ld,T\r\n", p.name, ddmmmmm(p.lat), ddmmmmm(p.lon));
  return line;
}

std::string NdbLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[160];
  std::snprintf(line, sizeof line, "P P%05d,%02d:%02d:%02d%c,%03d:%02d:%02d%c,%dM,T,,Field 123.500\r\n", p.number,
                a.degrees, a.minutes, a.seconds, a.hemisphere, o.degrees, o.minutes, o.seconds, o.hemisphere,
                p.elevation);
  return line;
}

// One point takes three lines, and the hemisphere letters stand before the figures instead of
// behind them.
std::string CdbLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[200];
  std::snprintf(line, sizeof line, "11 N %s\r\n   C %c %d %d %d %c %d %d %d M %d\r\n   T LW\r\n", p.name, a.hemisphere,
                a.degrees, a.minutes, a.seconds, o.hemisphere, o.degrees, o.minutes, o.seconds, p.elevation);
  return line;
}

std::string GeoLine(const CPlace& p) {
  const CDms a = ToDms(p.lat, 'N', 'S'), o = ToDms(p.lon, 'E', 'W');
  char line[160];
  std::snprintf(line, sizeof line, "P%05d    %c %02d %02d %02d.00    %c %03d %02d %02d.00 %5d  %s\r\n", p.number,
                a.hemisphere, a.degrees, a.minutes, a.seconds, o.hemisphere, o.degrees, o.minutes, o.seconds,
                p.elevation, p.name);
  return line;
}

std::string UtmLine(const CPlace& p) {
  double northing, easting;
  std::wstring zone;
  // Takes radians, with the longitude first in spite of the function's name, and returns the
  // northing before the easting. The line below prints them the other way round.
  LatLonToUtm(p.lon * geo::kDegToRad, p.lat * geo::kDegToRad, northing, easting, zone);
  char line[160];
  std::snprintf(line, sizeof line, "P%05d   %-3ls%10.0f%10.0f%7d  %s\r\n", p.number, zone.c_str(), easting, northing,
                p.elevation, p.name);
  return line;
}

std::string OziLine(const CPlace& p) {
  char line[200];
  // Coordinates are signed decimal degrees here, without letters. The height is in feet and cut to
  // a whole number: 1000 m becomes 3280.
  std::snprintf(line, sizeof line, "%5d,P%05d,%11.6f,%11.6f,40652.2883218,0, 1, 3, 0, 65535,%-40s, 0, 0, 0, %d\r\n",
                p.number, p.number, p.lat, p.lon, p.name, int(p.elevation / 0.3048));
  return line;
}

// A point takes two lines, of which only the first changes from point to point. The sign goes into
// the letter, hence the absolute values.
std::string CompeLine(const CPlace& p) {
  char line[200];
  std::snprintf(line, sizeof line, "W  P%05d A %.10f\xC2\xBA%c %.10f\xC2\xBA%c 27-MAR-62 00:00:00 %d.000000 %s\r\nw  box,0,0.0,16777215,255,1,7,,0.0\r\n",
                p.number, std::fabs(p.lat), p.lat < 0 ? 'S' : 'N', std::fabs(p.lon), p.lon < 0 ? 'W' : 'E',
                p.elevation, p.name);
  return line;
}

// The names hold only letters, digits and a space, so nothing needs escaping for XML.
std::string GpxLine(const CPlace& p) {
  char line[200];
  std::snprintf(line, sizeof line, "<wpt lat=\"%.7f\" lon=\"%.7f\"><ele>%d</ele><name>P%05d</name><desc>%s</desc></wpt>\n",
                p.lat, p.lon, p.elevation, p.number, p.name);
  return line;
}

// Draws kPoints places from the shared generator, so building one format's text moves the places
// of the next.
std::string FileText(const char* head, LineWriter line, const char* tail) {
  std::string text = head;
  for (int i = 0; i < kPoints; ++i) text += line(PlaceAt(i));
  return text + tail;
}

// The stream is given the text's own memory, so the text must outlive the loop; the macro keeps it
// in a static.
void LoadFormat(benchmark::State& state, Reader reader, const std::string& text) {
  InitFixedAllocPool();
  int32_t points = 0;
  for (auto _ : state) {
    CWpContainerBase container;
    // Made anew for each pass, because the reader has used up the one before.
    CStrmMem stream(text.data(), uint32_t(text.size()));
    int32_t count = 0;
    if (!reader(container, &stream, count, 0)) {
      state.SkipWithError("the generated file did not load");
      break;
    }
    // Counted before RemoveAll empties the container. The emptying is kept off the clock, so the
    // time is that of the reading.
    points = container.GetCount();
    state.PauseTiming();
    container.RemoveAll();
    state.ResumeTiming();
  }
  state.counters["points"] = points;
  state.counters["file_KiB"] = double(text.size()) / 1024.0;
}

// The library may call a benchmark several times while it settles the number of passes. The static
// text is built once, on the first call and before timing, so these calls all read the same
// places. The last line has no semicolon; the use supplies it.
#define MV_FORMAT_BENCH(name, reader, head, writer, tail)                        \
  void BM_Load_##name(benchmark::State& state) {                                 \
    static const std::string text = FileText(head, writer, tail);                \
    LoadFormat(state, reader, text);                                             \
  }                                                                              \
  BENCHMARK(BM_Load_##name)->Unit(benchmark::kMillisecond)

MV_FORMAT_BENCH(CommaDat, ReadCommaDat, "* generated\r\n", DatLine, "");
MV_FORMAT_BENCH(Wpz, ReadFixedColumnWpz, "", WpzLine, "");
MV_FORMAT_BENCH(Grw, ReadGrw, "", GrwLine, "");
MV_FORMAT_BENCH(Wht, ReadWht, "; generated\r\n", WhtLine, "");
MV_FORMAT_BENCH(Dbt, ReadDbt, "* generated\r\n", DbtLine, "");
MV_FORMAT_BENCH(Ndb, ReadNdb, "V NADLERNAV4\r\n", NdbLine, "");
MV_FORMAT_BENCH(Cenfis, ReadCenfisCdb, "", CdbLine, "");
// Four formats go through ReadWpt with the same arguments, so only the text itself, its heading
// above all, can tell them apart.
MV_FORMAT_BENCH(Geo, ReadWpt, "$FormatGEO\r\n", GeoLine, "");
MV_FORMAT_BENCH(Utm, ReadWpt, "$FormatUTM\r\n", UtmLine, "");
MV_FORMAT_BENCH(Ozi, ReadWpt, "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n", OziLine, "");
MV_FORMAT_BENCH(CompeGps, ReadWpt, "G  WGS 84\r\nU  1\r\n", CompeLine, "");
// The only format with a closing text, which ends the element opened in the heading.
MV_FORMAT_BENCH(Gpx, ReadGpx, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n", GpxLine, "</gpx>\n");

}  // namespace

/*
 * Prepares the input of flight tests and reads the reference they compare with. The NMEA writers
 * filter the recorded sample or make up a standing glider, and both end in a file that can be
 * played. RecorderFixes reads the IGC file of the same flight, from which the take-off and
 * touchdown functions pick a fix. The remaining functions install the sample profile, point it at
 * another waypoint file and read the points of such a file.
 */
#include "tests/programs/support/sample_flight.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace mvtest {

std::vector<SRecorderFix> RecorderFixes() {
  std::ifstream in(TestDataDir() + "/igc/0asljd01.igc");
  std::vector<SRecorderFix> fixes;
  for (std::string line; std::getline(in, line);) {
    // The length check keeps the fixed columns below within the line; the last one read, the
    // speed, ends at column 51.
    if (line.size() < 52 || line[0] != 'B') continue;
    SRecorderFix fix;
    fix.time = line.substr(1, 6);
    fix.seconds = std::stoi(fix.time.substr(0, 2)) * 3600 + std::stoi(fix.time.substr(2, 2)) * 60 +
                  std::stoi(fix.time.substr(4, 2));
    fix.position = line.substr(7, 17);
    // The column holds hundredths of a km/h: "09000" becomes 90.0.
    fix.speed = std::stoi(line.substr(46, 5)) / 100.0;
    fix.gnssAltitude = line.substr(30, 5);
    fixes.push_back(fix);
  }
  return fixes;
}

std::string WriteSteadySamplePart(const std::string& path, int from, int to) {
  std::ifstream in(ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
  std::ofstream out(path);
  // The low start value lets the first fix through whatever its time.
  int kept = -100000, current = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("$GPRMC,", 0) != 0 && line.rfind("$GPGGA,", 0) != 0) continue;
    const int seconds = std::stoi(line.substr(7, 2)) * 3600 + std::stoi(line.substr(9, 2)) * 60 + std::stoi(line.substr(11, 2));
    // current marks the second being kept, so the RMC and GGA sentences of that second both pass.
    // With a fix every second from 100, those of 100, 104 and 108 stay.
    if (seconds != current && seconds - kept >= 4) kept = current = seconds;
    // The range is tested after the thinning, so the choice of fixes does not depend on it: two
    // parts cut at the same second hold together just what the whole steady sample holds.
    if (seconds == current && seconds >= from && seconds < to) out << line << '\n';
  }
  return path;
}

std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  // The checksum is the XOR of the characters between "$" and "*", written as two hex digits.
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

namespace {

// The glider standing where the sample lands, a fix each 4 s from one second
// of the day to another, each fix followed by the lines given.
void AppendStanding(std::ofstream& out, int from, int to, const std::vector<std::string>& eachFix) {
  for (int seconds = from; seconds < to; seconds += 4) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", seconds / 3600, seconds / 60 % 60, seconds % 60);
    out << WithChecksum(std::string("GPRMC,") + time + ",A,3559.520,S,14621.551,E,0.0,32.0,281010,,") << '\n'
        << WithChecksum(std::string("GPGGA,") + time + ",3559.520,S,14621.551,E,1,08,1.0,148.0,M,0.0,M,,") << '\n';
    for (const std::string& line : eachFix) out << line << '\n';
  }
}

}  // namespace

std::string WriteSteadySampleThenGround(const std::string& path, int minutes) {
  WriteSteadySamplePart(path, 0, 24 * 3600);
  std::ofstream out(path, std::ios::app);
  // The sample's last fix: 05:39:55, standing.
  const int landed = 5 * 3600 + 39 * 60 + 59;
  // Standing starts 4 s after the last fix, which keeps the spacing. The extra second includes the
  // end point: one minute gives 16 fixes, from 20399 to 20459.
  AppendStanding(out, landed, landed + 1 + minutes * 60, {});
  return path;
}

std::string WriteStandingGlider(const std::string& path, int minutes, const std::vector<std::string>& eachFix) {
  std::ofstream out(path);
  // The sample's first second: 01:14:58.
  const int first = 1 * 3600 + 14 * 60 + 58;
  AppendStanding(out, first, first + minutes * 60, eachFix);
  return path;
}

std::string WriteSteadySample(const std::string& folder) {
  return WriteSteadySamplePart(folder + "/flight.nmea", 0, 24 * 3600);
}

std::string WriteSampleWithoutBarometer(const std::string& folder) {
  std::ifstream in(ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
  const std::string path = folder + "/flight.nmea";
  std::ofstream out(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("$PGRMZ", 0) != 0) out << line << '\n';
  return path;
}

// Speeds are in km/h, so the limit of 8 m/s is 28.8. The list must not be empty, and the result
// refers into it, so the caller keeps the list alive. If no fix is faster, the last one is
// returned.
const SRecorderFix& RecorderTakeOff(const std::vector<SRecorderFix>& fixes) {
  size_t i = 0;
  while (i + 1 < fixes.size() && fixes[i].speed <= 8 * 3.6) ++i;
  return fixes[i];
}

const SRecorderFix& RecorderTouchdown(const std::vector<SRecorderFix>& fixes) {
  // Searches backwards for the last fix above 14.4 km/h, so a slow stretch during the flight is
  // not taken for the touchdown. The fix after it is returned, or the last fix itself when the
  // file ends at speed.
  size_t i = fixes.size() - 1;
  while (i > 0 && fixes[i].speed <= 4 * 3.6) --i;
  return fixes[std::min(i + 1, fixes.size() - 1)];
}

std::string InstallSampleData(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(root) / "My Documents" / "mVentora";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(fs::path(ProgramDataDir()) / "sample"))
    fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
  return folder.string();
}

void UseWaypointFile(const std::string& data, const std::string& name) {
  std::string profile = ReadWholeFile(data + "/Default.xml");
  const std::string from = "<FILEWAYPOINTS>", to = "</FILEWAYPOINTS>";
  // The profile must hold both tags; the text between them is replaced and the tags stay.
  const size_t begin = profile.find(from) + from.size();
  profile.replace(begin, profile.find(to) - begin, "\\My Documents\\mVentora\\" + name);
  std::ofstream(data + "/Default.xml", std::ios::binary) << profile;
}

double CupAngle(const std::string& text, int degreeDigits) {
  const double degrees = std::stod(text.substr(0, degreeDigits));
  // The last character is the hemisphere letter: "14621.551E" with 3 degree digits gives 146 +
  // 21.551 / 60 = 146.35918.
  const double minutes = std::stod(text.substr(degreeDigits, text.size() - degreeDigits - 1));
  const double value = degrees + minutes / 60.0;
  return text.back() == 'S' || text.back() == 'W' ? -value : value;
}

std::vector<SPlace> CupPoints(const std::string& file) {
  std::vector<SPlace> points;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // header
  Groups m;
  // Lines that do not match are skipped. The name must be quoted, while the code may be quoted or
  // bare.
  while (std::getline(in, line))
    if (Search(line, R"re(^"([^"]+)",(?:"[^"]*"|[^,]*),\w*,(\d+\.\d+[NS]),(\d+\.\d+[EW]),)re", &m))
      points.push_back({m[1], CupAngle(m[2], 2), CupAngle(m[3], 3)});
  return points;
}

}  // namespace mvtest

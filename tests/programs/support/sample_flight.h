#pragma once
// The sample flight as the program plays it, and the recorder's own IGC file
// of the same flight to check the program against.
#include <string>
#include <vector>

namespace mvtest {

// A fix of the recorder's file: its time text (HHMMSS), seconds of the day,
// position text and ground speed (km/h, its GSP column).
struct SRecorderFix {
  std::string time;
  int seconds = 0;
  std::string position;
  double speed = 0;
  std::string gnssAltitude;  // its GNSS altitude column (5 digits)
};
std::vector<SRecorderFix> RecorderFixes();

// The sample flight, written into the folder, as the receiver alone gives it
// at most once in 4 s. Played 300 times faster, the Reader takes about 20
// input cycles a second of real time, so the flight's last minutes, a fix a
// second, would lose most fixes; and the instrument's barometric altitude is
// taken at most once a second of real time (a fresher one wins), so climbs
// would come from heights minutes old.
std::string WriteSteadySample(const std::string& folder);
// The steady sample's fixes from `from` up to (not including) `to`, seconds
// of the day: a flight cut in two, as a receiver gives it across a restart.
std::string WriteSteadySamplePart(const std::string& path, int from, int to);
// A sentence's body framed: "$", the body, "*" and its checksum.
std::string WithChecksum(const std::string& body);
// The steady sample, then the glider standing where it landed for the
// minutes given (a fix each 4 s): the flight closes itself.
std::string WriteSteadySampleThenGround(const std::string& path, int minutes);
// The glider standing where the sample lands (beside its start) for the
// minutes given, a fix each 4 s, each followed by the lines given.
std::string WriteStandingGlider(const std::string& path, int minutes, const std::vector<std::string>& eachFix);
// The whole sample without the barometric altitude alone (every fix kept).
std::string WriteSampleWithoutBarometer(const std::string& folder);

// The recorder's take-off: its first fix faster than the start limit (8 m/s);
// its touchdown: the first fix slower than the finish limit (4 m/s) after the
// last one faster.
const SRecorderFix& RecorderTakeOff(const std::vector<SRecorderFix>& fixes);
const SRecorderFix& RecorderTouchdown(const std::vector<SRecorderFix>& fixes);

// The program's sample profile and data copied into the root's data folder
// (as the first start installs them), so a test may change them first; the
// folder's path.
std::string InstallSampleData(const std::string& root);
// The installed sample profile's waypoint file replaced by the data folder's file of that name.
void UseWaypointFile(const std::string& data, const std::string& name);

// A named place of a waypoint file, degrees.
struct SPlace {
  std::string name;
  double lat = 0, lon = 0;
};
// The points of a CUP file.
std::vector<SPlace> CupPoints(const std::string& file);
// A CUP angle of degreeDigits degree digits: "3558.983S" -> -35.98305.
double CupAngle(const std::string& text, int degreeDigits);

}  // namespace mvtest

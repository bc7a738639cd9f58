#include "programs/mventora/Options.h"

#include <cstdlib>
#include <cstring>

const char* const kUsage =
    "usage: mventora [--root DIR] [--port DEVICE [--baud N]] [--play-sample | --sample LOG] [--speed X]\n"
    "                [--replay FILE.igc|FILE.log] [--data DIR] [--power-supply DIR] [--hooks]\n"
    "                [--recover yes|no] [--clock-from-file]\n"
    "                [--headless] [--shot FILE.png] [--screenshot-every N DIR] [--screen WxH]\n"
    "  without --port the profile's port is read. --play-sample plays the shipped\n"
    "  sample flight (--sample another NMEA log) through a pseudo-terminal at --speed\n"
    "  times real time; its flight file goes to \\Sample\\Flights, not the pilot's folder.\n"
    "  --replay plays an IGC file (at --speed times real time, else the profile's\n"
    "  replay rate) or an NMEA log (ten times its recorded pace when its lines carry\n"
    "  the raw log's ticks, else three times the port's characters per second).\n"
    "  --data names the folder of the shipped data (default: \"data\" beside the program),\n"
    "  --recover answers the question asked after a run that ended during a flight:\n"
    "  yes continues the flight (trace, wind, statistics, task and flight file), no\n"
    "  closes the old flight file and starts afresh; without it the flight is continued.\n"
    "  --clock-from-file: a time in \\ResidentFlash\\initdatetime.txt ahead of the system\n"
    "  clock moves the program's own clock there (the system clock is never set).\n"
    "  --hooks lists the start-up hooks and exits.\n"
    "  One copy runs per device root: a second start hands over to it and ends.\n"
    "  The main frame opens in a window when there is a display; --headless keeps it\n"
    "  on the in-memory screen. --shot writes its picture to a PNG file on SIGUSR1\n"
    "  and when the run ends; --screenshot-every writes it into DIR each N seconds of\n"
    "  flight time the map view has shown, named by the fix's time (HHMMSS.png).\n"
    "  --screen gives the screen's size in pixels (default 240x320).";

namespace {
bool Number(const char* text, double low, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= low;
}

// "WIDTHxHEIGHT", each side 64 to 4096 pixels.
bool ScreenSize(const char* text, int& width, int& height) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || *end != 'x') return false;
  const char* second = end + 1;
  const long h = std::strtol(second, &end, 10);
  if (end == second || *end != '\0' || w < 64 || h < 64 || w > 4096 || h > 4096) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}
}  // namespace

bool ParseOptions(int argc, char** argv, SOptions& o, std::string& error) {
  if (const char* root = std::getenv("MVENTORA_ROOT"); root && *root) o.rootGiven = true;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help") { o.help = true; continue; }
    if (name == "--hooks") { o.listHooks = true; continue; }
    if (name == "--clock-from-file") { o.clockFromFile = true; continue; }
    if (name == "--headless") { o.headless = true; continue; }
    if (name == "--play-sample") { o.playSample = true; continue; }
    // The device root's own option, taken by the device root.
    if (name.rfind("--root=", 0) == 0) {
      o.rootGiven = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = "unknown option or missing value: " + name;
      return false;
    }
    const char* value = argv[++i];
    double number = 0;
    if (name == "--root") {
      o.rootGiven = true;
      continue;
    }
    if (name == "--screenshot-every") {
      if (i + 1 >= argc || !Number(value, 1, number) || number != static_cast<int>(number) || number > 86400) {
        error = "--screenshot-every takes a whole number of seconds (1 to 86400) and a folder";
        return false;
      }
      o.shotEverySeconds = static_cast<int>(number);
      o.shotFolder = argv[++i];
      continue;
    }
    if (name == "--port") o.port = value;
    else if (name == "--sample") { o.sample = value; o.playSample = true; }
    else if (name == "--data") o.dataFolder = value;
    else if (name == "--power-supply") o.powerSupply = value;
    else if (name == "--baud" && Number(value, 1, number)) o.baud = static_cast<int>(number);
    else if (name == "--replay") o.replay = value;
    else if (name == "--recover" && (std::strcmp(value, "yes") == 0 || std::strcmp(value, "no") == 0))
      o.recover = std::strcmp(value, "yes") == 0 ? 1 : 0;
    else if (name == "--shot") o.shot = value;
    else if (name == "--screen" && ScreenSize(value, o.screenWidth, o.screenHeight)) {}
    else if (name == "--speed" && Number(value, 0, number)) {
      o.speed = number;
      o.speedGiven = true;
    }
    else {
      error = "unknown option or bad value: " + name + " " + value;
      return false;
    }
  }
  return true;
}

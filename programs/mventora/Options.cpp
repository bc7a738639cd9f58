/*
 * Turns the command line into SOptions and builds the help text. ParseOptions handles the plain
 * switches first, then looks a valued option up in kValueRules, checks that enough arguments
 * follow, and stores the value or refuses it with a message made from the same table row. Parsing
 * stops at the first error, with the options before it already stored.
 */
#include "programs/mventora/Options.h"

#include <cstdlib>
#include <cstring>

#include "programs/mventora/application/DeviceRootHelp.h"
#include "programs/mventora/script/ScriptSteps.h"

// Ends in a colon because UsageText puts the list of script steps right after it; kUsageEnd then
// goes on with the rules for a failing script.
const char* const kUsage =
    "usage: mventora [--root DIR] [--port DEVICE [--baud N]] [--play-sample | --sample LOG] [--speed X]\n"
    "                [--replay FILE.igc|FILE.log] [--simulator] [--data DIR] [--power-supply DIR] [--hooks]\n"
    "                [--recover yes|no] [--clock-from-file]\n"
    "                [--headless] [--shot FILE.png] [--screenshot-every N DIR] [--screen WxH]\n"
    "                [--script FILE]\n"
    "  without --port the profile's port is read. --play-sample plays the shipped\n"
    "  sample flight (--sample another NMEA log) through a pseudo-terminal at --speed\n"
    "  times real time at most (no line is lost: a slower program slows it); its\n"
    "  flight file goes to \\Sample\\Flights, not the pilot's folder.\n"
    "  --replay plays an IGC file (at --speed times real time, else the profile's\n"
    "  replay rate) or an NMEA log (ten times its recorded pace when its lines carry\n"
    "  the raw log's ticks, else three times the port's characters per second).\n"
    "  A replay writes no flight file: only what a port brings in is logged.\n"
    "  --simulator flies the simulator (the profile's input source \"Reader\" 2 does too).\n"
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
    "  --screen gives the screen's size in pixels (default 240x320).\n"
    "  --root DIR chooses the device root (below).\n"
    "  --script does the pilot's actions from FILE, one a line, on the running program;\n"
    "  with it the run goes on after the sample flight until the pilot's exit:\n";

const char* const kUsageEnd =
    "  a wait that lasts 90 s, a step it cannot do or a message box it did not\n"
    "  answer ends the run with status 3.\n";

namespace {
// The whole text must be a number: "4800x" leaves end at the x and is refused, and an empty text
// leaves end at its start. NaN fails the comparison with low. out is written even when the result
// is false, so callers use it only after true.
bool Number(const char* text, double low, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= low;
}

// The smallest screen the templates are laid out for (240x320 either way up).
constexpr long kSmallestSide = 240;

// "WIDTHxHEIGHT", each side 240 to 4096 pixels.
bool ScreenSize(const char* text, int& width, int& height) {
  // For "480x272" the first strtol stops at the x with 480 and the second reads 272 up to the end.
  // "480x200" is refused because 200 is below the smallest side. width and height change only once
  // both sides have passed.
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || *end != 'x') return false;
  const char* second = end + 1;
  const long h = std::strtol(second, &end, 10);
  if (end == second || *end != '\0' || w < kSmallestSide || h < kSmallestSide || w > 4096 || h > 4096) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// What a valued option takes, as a bad value's message says it.
struct SValueRule {
  // The text has to read well in two messages: "--data needs a folder" when the value is missing,
  // and "--recover takes yes or no, not ..." when it is wrong.
  const char* name;
  const char* takes;
};
// Also the list of valued options that exist: a name without a row is reported as unknown. A new
// option needs both a row here and a branch in ParseOptions; with the row alone its value would be
// read and dropped without a word.
constexpr SValueRule kValueRules[] = {
    {"--root", "a folder"},
    {"--port", "a serial device such as /dev/ttyUSB0"},
    {"--baud", "a number of bits per second, 1 or more, such as 4800"},
    {"--sample", "an NMEA log file"},
    {"--speed", "a number of times real time, 0 or more"},
    {"--replay", "an IGC file or an NMEA log"},
    {"--data", "a folder"},
    {"--power-supply", "a folder"},
    {"--recover", "yes or no"},
    {"--shot", "a PNG file to write"},
    {"--screenshot-every", "a whole number of seconds (1 to 86400) and a folder"},
    {"--screen", "WIDTHxHEIGHT in pixels, each 240 to 4096, such as 480x272"},
    {"--script", "a file of the pilot's actions"},
};

// The pointer leads into the constant table and stays valid for the whole run; null means that the
// option is unknown.
const SValueRule* FindValueRule(const std::string& name) {
  for (const SValueRule& rule : kValueRules)
    if (name == rule.name) return &rule;
  return nullptr;
}

// The result is false every time, so that a caller can set the message and give up in one return
// statement.
bool Refuse(const SValueRule& rule, const char* value, std::string& error) {
  error = std::string(rule.name) + " takes " + rule.takes + ", not \"" + value + "\"";
  return false;
}

}  // namespace

// An option given twice keeps its last value. --sample switches on playSample as well, so it needs
// no --play-sample beside it. --help does not end the parsing: a bad option after it is still an
// error.
bool ParseOptions(int argc, char** argv, SOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") { o.help = true; continue; }
    if (name == "--hooks") { o.listHooks = true; continue; }
    if (name == "--clock-from-file") { o.clockFromFile = true; continue; }
    if (name == "--headless") { o.headless = true; continue; }
    if (name == "--simulator") { o.simulator = true; continue; }
    if (name == "--play-sample") { o.playSample = true; continue; }
    // Only --root has a form with an equals sign. The prefix is 7 characters long, so
    // "--root=/tmp/a" gives "/tmp/a".
    if (name.rfind("--root=", 0) == 0) { o.root = name.substr(7); continue; }
    const SValueRule* rule = FindValueRule(name);
    if (!rule) {
      error = "unknown option " + name + " (mventora --help lists the options)";
      return false;
    }
    const int values = name == "--screenshot-every" ? 2 : 1;
    // The last value would stand at i + values, which must be below argc. For "mventora
    // --screenshot-every 5", argc is 3 and 1 + 2 >= 3, so the missing folder is noticed before
    // anything is read.
    if (i + values >= argc) {
      error = name + " needs " + rule->takes;
      return false;
    }
    // Moves i onto the value, so the loop's own step goes on to the next option and does not take
    // the value for one.
    const char* value = argv[++i];
    double number = 0;
    if (name == "--screenshot-every") {
      // The comparison with the cast refuses fractions: 2.5 becomes 2 and differs. 86400, a full
      // day, is still accepted.
      if (!Number(value, 1, number) || number != static_cast<int>(number) || number > 86400)
        return Refuse(*rule, value, error);
      o.shotEverySeconds = static_cast<int>(number);
      // Takes the second value, which the count above has made sure of.
      o.shotFolder = argv[++i];
    } else if (name == "--root") o.root = value;
    else if (name == "--port") o.port = value;
    else if (name == "--sample") { o.sample = value; o.playSample = true; }
    else if (name == "--data") o.dataFolder = value;
    else if (name == "--power-supply") o.powerSupply = value;
    else if (name == "--replay") o.replay = value;
    else if (name == "--shot") o.shot = value;
    else if (name == "--script") o.script = value;
    else if (name == "--baud") {
      if (!Number(value, 1, number)) return Refuse(*rule, value, error);
      // A fraction is cut off here, not refused: 4800.5 becomes 4800.
      o.baud = static_cast<int>(number);
    } else if (name == "--recover") {
      if (std::strcmp(value, "yes") != 0 && std::strcmp(value, "no") != 0) return Refuse(*rule, value, error);
      // Stored as a number, 1 for yes and 0 for no; other spellings such as "Yes" have been
      // refused above.
      o.recover = std::strcmp(value, "yes") == 0 ? 1 : 0;
    } else if (name == "--screen") {
      if (!ScreenSize(value, o.screenWidth, o.screenHeight)) return Refuse(*rule, value, error);
    } else if (name == "--speed") {
      if (!Number(value, 0, number)) return Refuse(*rule, value, error);
      o.speed = number;
      // Lets a speed the pilot gave be told from the default, even when both are the same number.
      o.speedGiven = true;
    }
  }
  return true;
}

// Joins the two halves of the usage around the script steps, then adds the device root help and
// the folders under root. root is only put into the text: nothing is looked up or created.
std::string UsageText(const std::string& root) {
  return std::string(kUsage) + StepsHelp(MventoraSteps()) + kUsageEnd + "\n" + DeviceRootHelp(root) +
         "  flight files (IGC): " + root + "/SDMMC/Flights/\n"
         "    (the storage card: a fresh device root gets the folder SDMMC)\n"
         "  the sample's flight files: " + root + "/Sample/Flights/\n"
         "  the profile:        " + root + "/My Documents/mVentora/Default.xml\n"
         "  logs:               " + root + "/TMP/\n";
}

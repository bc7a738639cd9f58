#pragma once
// The command line of mventora.
#include <string>

struct SOptions {
  std::string root;       // --root as given (the device root takes it itself)
  std::string port;       // a receiver's device; overrides the profile's port
  int baud = 4800;
  std::string sample;     // the NMEA log to play; empty: the shipped sample flight
  bool playSample = false;  // --sample given: play it even when the profile names a port
  double speed = 60.0;
  bool speedGiven = false;
  std::string replay;       // an IGC file or NMEA log replayed without a pseudo-terminal
  std::string dataFolder;   // the shipped data; empty: beside the program
  std::string powerSupply;  // the power-supply folder; empty: the kernel's
  // The answer to the recovery question after a run that ended in the air:
  // 1 take the flight up, 0 start afresh, -1 not given (taken up: nothing is lost).
  int recover = -1;
  // The clock file ("\ResidentFlash\initdatetime.txt") moves the program's own clock.
  bool clockFromFile = false;
  bool simulator = false;   // the simulator as the input source
  bool headless = false;    // the frame on the in-memory screen even with a display
  std::string shot;         // the frame's picture goes there on SIGUSR1 and at the end
  // The frame's pictures every so many seconds of flight time, into a folder.
  int shotEverySeconds = 0;
  std::string shotFolder;
  int screenWidth = 240;    // the handheld's screen
  int screenHeight = 320;
  std::string script;       // the pilot's actions, one a line
  bool listHooks = false;
  bool help = false;
};

// Reads the options. An unknown option or a bad value gives false and a
// message in error that names the option and what it takes.
bool ParseOptions(int argc, char** argv, SOptions& options, std::string& error);
extern const char* const kUsage;
// The whole --help text, with where the files go under the device root root.
std::string UsageText(const std::string& root);

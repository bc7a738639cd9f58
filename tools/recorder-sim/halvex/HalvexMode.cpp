// The "halvex" mode: a Braeuniger or Flytec instrument (tools/recorder-sim/halvex).
#include <cstring>

#include "tools/cli/WholeNumber.h"
#include "tools/recorder-sim/halvex/HalvexSimulator.h"
#include "tools/recorder-sim/modes/FileFlightsMode.h"

extern const char kHalvexModeUsage[] =
    "  --serial TEXT  the instrument's serial number (default 12345)\n"
    "  --quiet-after N  a flight's line goes quiet after N lines, without the closing XON\n"
    "  FILE.igc       flights, sent as they are; without files none\n";

namespace {

// Fills the simulator's options from the command line; the rest comes from the base class.
class CHalvexMode : public CFileFlightsMode<CHalvexSimulator> {
 public:
  // Returns 1 after moving i on to the value, 0 for an option it does not know and -1 with error
  // set.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (!std::strcmp(argv[i], "--quiet-after")) {
      long lines = -1;
      // 0 is allowed and silences a flight before its first line.
      if (i + 1 >= argc || !ParseWholeNumber(argv[i + 1], 0, 1000000, lines)) {
        error = "a number of lines must follow --quiet-after";
        return -1;
      }
      m_options.quietAfterLines = static_cast<int>(lines);
      ++i;
      return 1;
    }
    if (std::strcmp(argv[i], "--serial")) return 0;
    // An empty serial is refused as well as one over 10 characters, since it becomes a field of
    // the instrument's identity sentence.
    if (i + 1 >= argc || !*argv[i + 1] || std::strlen(argv[i + 1]) > 10) {
      error = "a serial of 1 to 10 characters must follow --serial";
      return -1;
    }
    m_options.serial = argv[++i];
    return 1;
  }
};

}  // namespace

std::unique_ptr<CSimMode> CreateHalvexMode() { return std::make_unique<CHalvexMode>(); }

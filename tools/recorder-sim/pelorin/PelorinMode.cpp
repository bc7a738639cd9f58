// The "pelorin" mode: a Zander GP940/941 (tools/recorder-sim/pelorin).
#include <cstring>

#include "tools/recorder-sim/modes/FileFlightsMode.h"
#include "tools/recorder-sim/pelorin/PelorinSimulator.h"

extern const char kPelorinModeUsage[] =
    "  --id TEXT    the 12 identification characters (default K7Q00120.051: a GP941 of 1 MB)\n"
    "  FILE.igc     source flights, their bytes placed in the flight ring from page 15;\n"
    "               without files, none\n";

namespace {

class CPelorinMode : public CFileFlightsMode<CPelorinSimulator> {
 public:
  // Returns 0 for an option that is not its own, -1 with an error, or 1 with i left on the value
  // it used. The last of the 12 characters matters beyond the answer sent: CPelorinSimulator sizes
  // its memory by it, '1' giving 16 pages and others 8.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (std::strcmp(argv[i], "--id")) return 0;
    if (i + 1 >= argc || std::strlen(argv[i + 1]) != 12) {
      error = "12 characters must follow --id";
      return -1;
    }
    m_options.id = argv[++i];
    return 1;
  }
};

}  // namespace

std::unique_ptr<CSimMode> CreatePelorinMode() { return std::make_unique<CPelorinMode>(); }

// The "c302" mode: a Cambridge 302 recorder (tools/recorder-sim/jov302)
// serving IGC files as its flights.
#include <cstring>

#include "tools/recorder-sim/jov302/C302Simulator.h"
#include "tools/recorder-sim/modes/FileFlightsMode.h"

extern const char kC302ModeUsage[] =
    "  --cnv        a CNv vario: it takes only a declaration\n"
    "  FILE.igc     flights, served as they are; without files none\n";

namespace {

class CC302Mode : public CFileFlightsMode<CC302Simulator> {
 public:
  int TakeOption(int, char** argv, int& i, std::string&) override {
    if (std::strcmp(argv[i], "--cnv")) return 0;
    m_options.second = "CNV01";
    return 1;
  }
};

}  // namespace

std::unique_ptr<CSimMode> CreateC302Mode() { return std::make_unique<CC302Mode>(); }

// The "brixa" mode: an EW A, B or C barograph (tools/recorder-sim/brixa).
#include <cstring>
#include <memory>

#include "tools/recorder-sim/brixa/BrixaSimulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

// A const array at namespace scope is local to its file by default; extern lets other files link
// to it.
extern const char kBrixaModeUsage[] =
    "  --serial TEXT  the recorder's serial number text (default 20513B0417)\n"
    "  FILE.igc       source flights, each a trace printed as the recorder's listing;\n"
    "                 without files, none (an empty recorder)\n";

namespace {

// Collects the serial and the traces first, then builds the simulator from them in Prepare. Serve
// uses that simulator, so Prepare must have run.
class CBrixaMode : public CSimMode {
 public:
  // Returns 0 for an option that is not its own, 1 when taken, with i left on the value, and -1
  // with the error text set.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (std::strcmp(argv[i], "--serial")) return 0;
    if (i + 1 >= argc || !*argv[i + 1] || std::strlen(argv[i + 1]) > 20) {
      error = "a serial text of 1 to 20 characters must follow --serial";
      return -1;
    }
    m_options.serial = argv[++i];
    return 1;
  }

  bool AddFile(const std::string& path, std::string& error) override {
    CSourceFlight flight;
    if (!ReadSourceFlight(path, flight, error)) return false;
    // The default serial in these options does no harm to --serial: the simulator puts its own
    // into the listing as it prints, so the option may follow the files.
    m_traces.push_back(BuildBrixaTrace(flight, CBrixaTraceOptions()));
    return true;
  }

  bool Prepare(std::string&) override {
    m_sim = std::make_unique<CBrixaSimulator>(m_options);
    for (const auto& trace : m_traces) m_sim->AddTrace(trace);
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CBrixaSimulator::Options m_options;
  std::vector<CBrixaSimTrace> m_traces;
  std::unique_ptr<CBrixaSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateBrixaMode() { return std::make_unique<CBrixaMode>(); }

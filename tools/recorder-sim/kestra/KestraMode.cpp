// The "kestra" mode: the traffic device with its flight recorder (tools/recorder-sim/kestra).
#include <cstring>
#include <memory>

#include "tools/recorder-sim/kestra/KestraSimulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

extern const char kKestraModeUsage[] =
    "  --binary       the device starts in binary mode, as an earlier session left it\n"
    "  --firmware V   its software version (default 7.2.1; below 2.1.5 is refused)\n"
    "  FILE.igc       flights of its recorder, served as they are; without files, none\n";

namespace {

// Options and files are gathered first, and Prepare builds the simulator from both, so whatever is
// taken later does not reach it. Serve dereferences m_sim and so needs Prepare to have run.
class CKestraMode : public CSimMode {
 public:
  // Returns 1 for an option it took, 0 for one it does not know, and -1 with error set for a bad
  // value.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (!std::strcmp(argv[i], "--binary")) {
      m_options.startInBinary = true;
      return 1;
    }
    if (std::strcmp(argv[i], "--firmware")) return 0;
    if (i + 1 >= argc || !*argv[i + 1] || std::strlen(argv[i + 1]) > 20) {
      error = "a version of 1 to 20 characters must follow --firmware";
      return -1;
    }
    // Leaves i on the value, the last argument used, as --binary leaves it on itself.
    m_options.swVersion = argv[++i];
    return 1;
  }

  bool AddFile(const std::string& path, std::string& error) override {
    CKestraSimFlight flight;
    // The flight is stored only once it parsed, so a bad file leaves the list as it was.
    if (!MakeKestraSimFlight(path, flight, error)) return false;
    m_flights.push_back(flight);
    return true;
  }

  bool Prepare(std::string&) override {
    m_sim = std::make_unique<CKestraSimulator>(m_options);
    for (const auto& flight : m_flights) m_sim->AddFlight(flight);
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CKestraSimulator::Options m_options;
  std::vector<CKestraSimFlight> m_flights;
  std::unique_ptr<CKestraSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateKestraMode() { return std::make_unique<CKestraMode>(); }

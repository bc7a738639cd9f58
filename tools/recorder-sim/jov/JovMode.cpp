// The "gpsnav" mode: a GPS-NAV recorder (tools/recorder-sim/jov), its flights
// made from IGC source flights.
#include <cstring>
#include <memory>

#include "tools/cli/WholeNumber.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/jov/JovSimulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

// Gathers the serial number and the IGC flights from the command line, builds a CJovSimulator from
// them in Prepare and then runs it on a descriptor. Serve uses m_sim unchecked, so Prepare must
// come after the last option and file and before Serve.
extern const char kJovModeUsage[] =
    "  --serial N   the recorder's serial number, 0 to 65535\n"
    "  FILE.igc     source flights, at most 16, one memory block each; without files none\n";

namespace {

class CJovMode : public CSimMode {
 public:
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (std::strcmp(argv[i], "--serial")) return 0;
    long value = 0;
    // The index belongs to the caller, so stepping it here consumes the value as well. When
    // nothing follows --serial, the first test stops the expression before argv is read.
    if (i + 1 >= argc || !ParseWholeNumber(argv[++i], 0, 65535, value)) {
      error = "bad or missing value after --serial";
      return -1;
    }
    m_options.serial = static_cast<uint16_t>(value);
    return 1;
  }

  bool AddFile(const std::string& path, std::string& error) override {
    CSourceFlight flight;
    if (!ReadSourceFlight(path, flight, error)) return false;
    // The same limit holds in CJovSimulator::AddFlight, but Prepare ignores its result, so the
    // user hears of a 17th file only here.
    if (m_flights.size() >= 16) {
      error = "the recorder holds 16 flights";
      return false;
    }
    m_flights.push_back(std::move(flight));
    return true;
  }

  bool Prepare(std::string&) override {
    // One pilot and glider for the whole recorder: the first flight's.
    if (!m_flights.empty()) {
      const CSourceFlight& first = m_flights.front();
      m_options.pilot = first.pilot;
      m_options.glider = first.gliderType;
      m_options.competitionId = first.competitionId;
    }
    // The constructor copies the options and writes them into its configuration, so pilot and
    // glider must be set before this.
    m_sim = std::make_unique<CJovSimulator>(m_options);
    for (const CSourceFlight& flight : m_flights) m_sim->AddFlight(flight);
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CJovSimulator::Options m_options;
  std::vector<CSourceFlight> m_flights;
  std::unique_ptr<CJovSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateJovMode() { return std::make_unique<CJovMode>(); }

// The "dolvin" mode: an EW D recorder (tools/recorder-sim/dolvin).
#include <cstring>
#include <memory>

#include "tools/recorder-sim/dolvin/DolvinSimulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

extern const char kDolvinModeUsage[] =
    "  --device TEXT  the recorder's answer to RID (default \"EWR-D 20513D0417\")\n"
    "  FILE.igc       source flights, each a trace in the recorder's memory;\n"
    "                 without files, none (an empty recorder)\n";

namespace {

// Collects options and traces first and makes the simulator only in Prepare, which must therefore
// run before Serve.
class CDolvinMode : public CSimMode {
 public:
  // Returns 1 with i moved on to the value, 0 for an option that is not its own and -1 with the
  // reason in error.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (std::strcmp(argv[i], "--device")) return 0;
    // The length is tested before the fifth character is read.
    if (i + 1 >= argc || std::strlen(argv[i + 1]) < 9 || std::strlen(argv[i + 1]) > 40 || argv[i + 1][4] != 'D') {
      error = "--device needs a text of 9 to 40 characters with D as its fifth";
      return -1;
    }
    m_options.deviceText = argv[++i];
    return 1;
  }

  bool AddFile(const std::string& path, std::string& error) override {
    CSourceFlight flight;
    if (!ReadSourceFlight(path, flight, error)) return false;
    CDolvinImageOptions options;
    options.pilotData = DolvinPilotData(flight);
    CDolvinSimTrace trace = BuildDolvinTrace(flight, options);
    m_bytes += trace.bytes.size();
    // The limit is 131072 - 100 = 130972 bytes. Entry keeps only three bits of the page number, so
    // a trace running past it would be listed as back in page 0. The size is added before the test
    // so that the message can give the total needed.
    if (m_bytes > kMemory) {
      error = "the trace memory has no room for " + path + " (" + std::to_string(m_bytes) + " of " +
              std::to_string(kMemory) + " bytes)";
      return false;
    }
    m_traces.push_back(std::move(trace));
    return true;
  }

  bool Prepare(std::string&) override {
    m_sim = std::make_unique<CDolvinSimulator>(m_options);
    // Traces keep the order in which the files were added, which is also the order of the list and
    // of the download index.
    for (const auto& trace : m_traces) m_sim->AddTrace(trace);
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  // The ring's eight pages of 16 KiB after the trace area's start.
  static constexpr size_t kMemory = 8 * 16384 - CDolvinSimulator::kAreaStart;
  CDolvinSimulator::Options m_options;
  std::vector<CDolvinSimTrace> m_traces;
  size_t m_bytes = 0;
  std::unique_ptr<CDolvinSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateDolvinMode() { return std::make_unique<CDolvinMode>(); }

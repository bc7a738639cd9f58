// The "lo4" mode: an LO4 logger with its flight and waypoint memories
// (tools/recorder-sim/lo4).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/lo4/Lo4MemoryBuilder.h"
#include "tools/recorder-sim/lo4/Lo4Simulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

// A const at namespace scope is local to its file unless declared extern, so without the word no
// other file could link to it.
extern const char kLo4ModeUsage[] =
    "  FLIGHT.igc   source flights laid into the flight memory; without files, one short built-in flight\n";

namespace {

constexpr char kBuiltInFlight[] =
    "HFDTE151124\r\n"
    "B1000004612345N00712345EA0050000500\r\n"
    "B1000104612400N00712400EA0051000510\r\n"
    "B1000204612455N00712455EA0052000520\r\n";

// Flights gather in the builder while the command line is read. Prepare then makes the simulator
// from them, and Serve may run only after that, as m_sim is null before.
class CLo4Mode : public CSimMode {
 public:
  // 0 means the argument is no option of this mode: main then refuses it if it starts with '-' and
  // otherwise takes it as a file.
  int TakeOption(int, char**, int&, std::string&) override { return 0; }

  bool AddFile(const std::string& path, std::string& error) override {
    CLo4FlightPlan plan;
    if (!ReadSourceFlight(path, plan.flight, error)) return false;
    if (!m_builder.Add(plan)) {
      error = path + " has no fix";
      return false;
    }
    // The logger writes over its oldest records: say what is lost.
    if (CLo4MemoryBuilder::Records(plan) > CLo4MemoryBuilder::kRecords - 1)
      std::fprintf(stderr, "recorder-sim: %s takes %d records: the ring of %d keeps its last %d\n", path.c_str(),
                   CLo4MemoryBuilder::Records(plan), CLo4MemoryBuilder::kRecords, CLo4MemoryBuilder::kRecords - 1);
    return true;
  }

  bool Prepare(std::string& error) override {
    // No record in use means no flight was added, as even a flight of one fix takes three.
    if (m_builder.Used() == 0) {
      CLo4FlightPlan plan;
      if (!ParseSourceFlight(kBuiltInFlight, plan.flight, error) || !m_builder.Add(plan)) return false;
    }
    // The simulator works on a copy, so a delete command from the host leaves the builder's ring
    // as it is.
    m_sim = std::make_unique<CLo4Simulator>(CLo4Simulator::Options{}, m_builder.Memory());
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CLo4MemoryBuilder m_builder;
  std::unique_ptr<CLo4Simulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateLo4Mode() { return std::make_unique<CLo4Mode>(); }

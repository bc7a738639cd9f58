// The "quorra" mode: an NT Easy flight recorder (tools/recorder-sim/quorra)
// serving IGC files as its tracks.
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/recorder-sim/modes/SimMode.h"
#include "tools/recorder-sim/quorra/QuorraSimulator.h"

// Keeps the text of each named file, turns the texts into simulator tracks in Prepare, and passes
// the line to the simulator in Serve. Prepare has to succeed first, because Serve uses m_sim
// without checking it. The mode has no options of its own.
extern const char kQuorraModeUsage[] = "  FILE.igc     tracks, sent line by line; without files none\n";

namespace {

class CQuorraMode : public CSimMode {
 public:
  int TakeOption(int, char**, int&, std::string&) override { return 0; }
  bool AddFile(const std::string& path, std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    m_files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A path that cannot be opened ends here too: its stream yields no characters, so the stored
    // text is empty.
    if (in.bad() || m_files.back().empty()) {
      error = "cannot read " + path;
      return false;
    }
    return true;
  }
  bool Prepare(std::string& error) override {
    m_sim = std::make_unique<CQuorraSimulator>(CQuorraSimulator::Options());
    for (const std::string& file : m_files)
      if (!m_sim->AddTrack(file, "PILOT", "GLIDER")) {
        error = "a flight without date or fixes";
        return false;
      }
    return true;
  }
  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  std::vector<std::string> m_files;
  std::unique_ptr<CQuorraSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateQuorraMode() { return std::make_unique<CQuorraMode>(); }

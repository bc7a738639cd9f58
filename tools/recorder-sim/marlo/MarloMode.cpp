// The "marlo" mode: an EW microRecorder on its serial line (tools/recorder-sim/marlo).
#include <fstream>
#include <memory>

#include "tools/recorder-sim/marlo/MarloSimulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

extern const char kMarloModeUsage[] =
    "  EW-USER.TXT    the recorder's user text; without a file, a sample with its serial number\n";

namespace {

// Keeps the lines of a text file until Prepare makes the simulator, which starts out with its
// sample text; Serve needs Prepare to have run.
class CMarloMode : public CSimMode {
 public:
  int TakeOption(int, char**, int&, std::string&) override { return 0; }

  bool AddFile(const std::string& path, std::string& error) override {
    std::ifstream in(path);
    if (!in) {
      error = "cannot read " + path;
      return false;
    }
    // A later file replaces an earlier one instead of adding to it.
    m_text.clear();
    for (std::string line; std::getline(in, line) && m_text.size() < 2000;) {
      // The simulator ends each line with CR LF itself, so a CR kept from the file would go out
      // twice.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      m_text.push_back(line);
    }
    return true;
  }

  bool Prepare(std::string&) override {
    m_sim = std::make_unique<CMarloSimulator>(CMarloSimulator::Options());
    // A file without lines keeps the sample, just as no file does.
    if (!m_text.empty()) m_sim->SetText(m_text);
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  std::vector<std::string> m_text;
  std::unique_ptr<CMarloSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateMarloMode() { return std::make_unique<CMarloMode>(); }

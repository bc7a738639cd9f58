// The "pelorin" mode: a Zander GP940/941 (tools/recorder-sim/pelorin).
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/recorder-sim/modes/SimMode.h"
#include "tools/recorder-sim/pelorin/PelorinSimulator.h"

extern const char kPelorinModeUsage[] =
    "  --id TEXT    the 12 identification characters (default K7Q00120.051: a GP941 of 1 MB)\n"
    "  FILE.igc     source flights, their bytes placed in the flight ring from page 15;\n"
    "               without files, none\n";

namespace {

class CPelorinMode : public CSimMode {
 public:
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (std::strcmp(argv[i], "--id")) return 0;
    if (i + 1 >= argc || std::strlen(argv[i + 1]) != 12) {
      error = "12 characters must follow --id";
      return -1;
    }
    m_options.id = argv[++i];
    return 1;
  }
  bool AddFile(const std::string& path, std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    m_files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || m_files.back().empty()) {
      error = "cannot read " + path;
      return false;
    }
    return true;
  }
  bool Prepare(std::string& error) override {
    m_sim = std::make_unique<CPelorinSimulator>(m_options);
    for (const std::string& file : m_files)
      if (!m_sim->AddFlight(file)) {
        error = "a flight without date or fixes";
        return false;
      }
    return true;
  }
  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CPelorinSimulator::Options m_options;
  std::vector<std::string> m_files;
  std::unique_ptr<CPelorinSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreatePelorinMode() { return std::make_unique<CPelorinMode>(); }

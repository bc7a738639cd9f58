// The "qel" mode: a Qel recorder (tools/recorder-sim/qel) serving IGC files
// as its flights, with bus devices for the firmware loader.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/cli/WholeNumber.h"
#include "tools/recorder-sim/modes/SimMode.h"
#include "tools/recorder-sim/qel/QelSimulator.h"

extern const char kQelModeUsage[] =
    "  --bus TYPE   a bus device of that loader type (a number) for a firmware update\n"
    "  --silent-chunks N  the first N requests of a flight's later lines go unanswered\n"
    "  FILE.igc     flights, served line by line; without files none\n";

namespace {

class CQelMode : public CSimMode {
 public:
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    if (!std::strcmp(argv[i], "--silent-chunks")) {
      long chunks = 0;
      if (i + 1 >= argc || !ParseWholeNumber(argv[i + 1], 0, 1000, chunks)) {
        error = "--silent-chunks needs a number from 0 to 1000";
        return -1;
      }
      m_options.silentChunks = static_cast<int>(chunks);
      ++i;
      return 1;
    }
    if (std::strcmp(argv[i], "--bus")) return 0;
    // A missing value and one that is no number both become 0, so the range check below refuses
    // them as well.
    const int type = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
    if (type < 1 || type > 255) {
      error = "--bus needs a type from 1 to 255";
      return -1;
    }
    ++i;
    m_bus.push_back(type);
    return 1;
  }
  // Keeps the whole file under its name without the directory, the name a FLIGHT request must
  // give. A file that cannot be opened yields empty text, so the empty test reports it, along with
  // files that are truly empty.
  bool AddFile(const std::string& path, std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t slash = path.find_last_of('/');
    m_files.emplace_back(slash == std::string::npos ? path : path.substr(slash + 1), text);
    if (in.bad() || text.empty()) {
      error = "cannot read " + path;
      return false;
    }
    return true;
  }
  // Builds the simulator only now, when options and files have been collected, so their order on
  // the command line does not matter. Serve needs the simulator made here.
  bool Prepare(std::string& error) override {
    m_sim = std::make_unique<CQelSimulator>(m_options);
    for (const auto& [name, text] : m_files)
      if (!m_sim->AddFlight(name, text)) {
        error = name + ": a flight without date or fixes";
        return false;
      }
    // Identifiers run from 0x1000 in command-line order. They must differ, since the loader finds
    // a device by type and identifier, and must not be 0, which starts a search.
    for (size_t i = 0; i < m_bus.size(); ++i) m_sim->AddBusDevice(m_bus[i], uint32_t(0x1000 + i));
    return true;
  }
  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CQelSimulator::Options m_options;
  std::vector<std::pair<std::string, std::string>> m_files;
  std::vector<int> m_bus;
  std::unique_ptr<CQelSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateQelMode() { return std::make_unique<CQelMode>(); }

// The "c302" mode: a Cambridge 302 recorder (tools/recorder-sim/jov302)
// serving IGC files as its flights.
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/recorder-sim/jov302/C302Simulator.h"
#include "tools/recorder-sim/modes/SimMode.h"

extern const char kC302ModeUsage[] =
    "  --cnv        a CNv vario: it takes only a declaration\n"
    "  FILE.igc     flights, served as they are; without files none\n";

namespace {

class CC302Mode : public CSimMode {
 public:
  int TakeOption(int, char** argv, int& i, std::string&) override {
    if (std::strcmp(argv[i], "--cnv")) return 0;
    m_options.second = "CNV01";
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
    m_sim = std::make_unique<CC302Simulator>(m_options);
    for (const std::string& file : m_files)
      if (!m_sim->AddFlight(file)) {
        error = "a flight without date or fixes";
        return false;
      }
    return true;
  }
  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CC302Simulator::Options m_options;
  std::vector<std::string> m_files;
  std::unique_ptr<CC302Simulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateC302Mode() { return std::make_unique<CC302Mode>(); }

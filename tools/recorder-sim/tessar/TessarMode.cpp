// The "tessar" mode: a handheld GPS receiver of the binary link
// (tools/recorder-sim/tessar), its tracks made from IGC source flights.
#include <cstring>
#include <memory>

#include "tools/cli/WholeNumber.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/modes/SimMode.h"
#include "tools/recorder-sim/tessar/TessarSimulator.h"

extern const char kTessarModeUsage[] =
    "  --rate BPS        the rate it listens at first: 9600, 19200, 28800, 38400, 57600 or 115200\n"
    "  --unit-id N       its unit id (serial number), 0 to 4294967295\n"
    "  --no-protocols    sends no protocol array: the built-in product table decides\n"
    "  --product N       its product id, 0 to 65535\n"
    "  --line-time       bytes take their time on the line at the rate\n"
    "  FILE.igc          source flights, each one track; without files none\n";

namespace {

// Gathers options and source flights first and builds the simulator from them in Prepare, so
// Serve, which dereferences m_sim, must come after it.
class CTessarMode : public CSimMode {
 public:
  // Returns 1 for an option taken, 0 for one it does not know and -1 with error set for a bad
  // value. When an option has a value, i is left on that value, the last argument used.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    const char* arg = argv[i];
    if (!std::strcmp(arg, "--no-protocols")) {
      m_options.protocolArray = false;
      return 1;
    }
    if (!std::strcmp(arg, "--line-time")) {
      m_options.lineTime = true;
      return 1;
    }
    struct Numeric {
      const char* name;
      long low, high;
    };
    static const Numeric kNumeric[] = {
        {"--rate", 9600, 115200}, {"--unit-id", 0, 4294967295L}, {"--product", 0, 65535}};
    for (const Numeric& n : kNumeric) {
      if (std::strcmp(arg, n.name)) continue;
      long value = 0;
      // The test for a next argument comes first, so i moves only when there is one to read.
      if (i + 1 >= argc || !ParseWholeNumber(argv[++i], n.low, n.high, value)) {
        error = std::string("bad or missing value after ") + arg;
        return -1;
      }
      // The letter after the two dashes picks the field: r, u, or anything else for the product
      // id. A new entry in kNumeric therefore needs a branch of its own here.
      if (n.name[2] == 'r') {
        // The table's range alone would let 10000 through; this list admits just the six rates of
        // the usage text.
        if (value != 9600 && value != 19200 && value != 28800 && value != 38400 && value != 57600 && value != 115200) {
          error = std::string("bad rate ") + argv[i];
          return -1;
        }
        m_options.rate = static_cast<int>(value);
      } else if (n.name[2] == 'u') {
        m_options.unitId = static_cast<uint32_t>(value);
      } else {
        m_options.productId = static_cast<int>(value);
      }
      return 1;
    }
    return 0;
  }

  bool AddFile(const std::string& path, std::string& error) override {
    CSourceFlight flight;
    if (!ReadSourceFlight(path, flight, error)) return false;
    m_flights.push_back(std::move(flight));
    return true;
  }

  // The simulator keeps its own copy of m_options, so options taken later would not reach it.
  // Tracks go in in the order AddFile took the flights.
  bool Prepare(std::string&) override {
    m_sim = std::make_unique<CTessarSimulator>(m_options);
    for (const CSourceFlight& flight : m_flights) m_sim->AddTrack(flight);
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CTessarSimulator::Options m_options;
  std::vector<CSourceFlight> m_flights;
  std::unique_ptr<CTessarSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateTessarMode() { return std::make_unique<CTessarMode>(); }

// The "norvik" mode: a recorder of the binary link (tools/recorder-sim/norvik).
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/cli/WholeNumber.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/modes/SimMode.h"
#include "tools/recorder-sim/norvik/NorvikSimulator.h"
#include "tools/recorder-sim/norvik/NvkFromIgc.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

// A const array at namespace scope is local to its file by default; extern makes it visible to the
// table in SimModes.cpp. The ranges written here repeat the bounds passed in TakeOption, so change
// both together.
extern const char kNorvikModeUsage[] =
    "  --vario      answer only after the variometer's pass-through sentence\n"
    "  --pace MS    pause 0 to 60000 ms between 64-byte pieces of an answer\n"
    "  --serial N   the recorder's serial number, 0 to 65535\n"
    "  --gps        a receiver too: while no host has talked to it for 2 s it sends a fix\n"
    "               a second ($GPRMC, $GPGGA), standing at 47N 11E on today's clock\n"
    "  --gps-flight FILE.igc  plays that flight's fixes instead (not kept in memory)\n"
    "  --gps-every MS  a fix each MS milliseconds, 10 to 60000 (default 1000)\n"
    "  --gps-report  prints \"gps: sent HHMMSS\" for each fix sent\n"
    "  IMAGE.NVK    flight images to serve; without files, two built-in flights\n";

namespace {

bool EndsWithIgc(const std::string& path) {
  // Without this test size() - 4 would wrap for a short path and substr would throw.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The cast to unsigned char matters because std::tolower is undefined for negative values, which
  // a plain char of a non-ASCII path may have.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".igc";
}

// Collects options and flight images while the command line is read, and makes the simulator only
// in Prepare, when both are complete. Serve relies on the simulator Prepare made.
class CNorvikMode : public CSimMode {
 public:
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    const char* arg = argv[i];
    const auto is = [arg](const char* name) { return !std::strcmp(arg, name); };
    if (is("--vario") || is("--gps") || is("--gps-report")) {
      (is("--vario") ? m_options.behindVario : is("--gps") ? m_options.gps : m_options.gpsReport) = true;
      return 1;
    }
    // The tool may still offer this argument elsewhere, so i is left unmoved when the option is
    // not this mode's.
    if (!is("--gps-flight") && !is("--pace") && !is("--serial") && !is("--gps-every")) return 0;
    if (i + 1 >= argc) {
      error = std::string("a value is missing after ") + arg;
      return -1;
    }
    // Leaves i on the value, the last argument used, not on the one after it.
    const char* text = argv[++i];
    if (is("--gps-flight")) {
      // Naming a flight turns the receiver on by itself; --gps-every and --gps-report only set
      // their own option.
      m_options.gps = true;
      return ReadSourceFlight(text, m_options.gpsFlight, error) ? 1 : -1;
    }
    long value = 0;
    // The upper bounds also keep the casts below lossless: 65535 is the largest serial a uint16_t
    // holds.
    if (!ParseWholeNumber(text, is("--gps-every") ? 10 : 0, is("--serial") ? 65535 : 60000, value)) {
      error = std::string("bad value ") + text;
      return -1;
    }
    if (is("--pace")) m_options.paceMs = static_cast<int>(value);
    else if (is("--gps-every")) m_options.gpsEveryMs = static_cast<int>(value);
    else m_options.serial = static_cast<uint16_t>(value);
    return 1;
  }

  bool AddFile(const std::string& path, std::string& error) override {
    if (EndsWithIgc(path)) {
      CSourceFlight flight;
      if (!ReadSourceFlight(path, flight, error)) return false;
      // The flight number is the image's place among the files, .NVK images included: after two
      // files of either kind the next source flight is number 3.
      m_images.push_back(BuildNvkImageFromIgc(flight, static_cast<int>(m_images.size()) + 1));
      return true;
    }
    // Only a file that cannot be opened is refused here; an empty or damaged image is kept and
    // turned down by AddFlight in Prepare.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot read " + path;
      return false;
    }
    m_images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }

  bool Prepare(std::string& error) override {
    if (m_images.empty()) {
      // The two built-in flights differ in number, takeoff (14 * 3600 is 14:00) and pilot, so
      // their directory records can be told apart.
      SampleFlightPlan first, second;
      second.flightNumber = 2;
      second.takeoff = 14 * 3600;
      second.pilot = "JANE ROE";
      m_images = {BuildSampleFlight(first), BuildSampleFlight(second)};
    }
    // The simulator copies the options when it is made, so it is made after the last one has been
    // taken.
    m_sim = std::make_unique<CNorvikSimulator>(m_options);
    for (const auto& image : m_images)
      if (!m_sim->AddFlight(image)) {
        error = "an image has no date or fixes, or memory is full";
        return false;
      }
    return true;
  }

  void Serve(int fd) override { m_sim->Serve(fd); }

 private:
  CNorvikSimulator::Options m_options;
  std::vector<std::vector<uint8_t>> m_images;
  std::unique_ptr<CNorvikSimulator> m_sim;
};

}  // namespace

// Stands outside the unnamed namespace because SimModes.cpp links to it by name.
std::unique_ptr<CSimMode> CreateNorvikMode() { return std::make_unique<CNorvikMode>(); }

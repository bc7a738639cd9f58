// norvik-sim: a recorder of the binary link on a pseudo-terminal, for trying
// a download with no recorder at hand.
//
// Prints the slave device; map a port to it (HKLM "SOFTWARE\Skarvel\Ports",
// value "COM1") and download with the Norvik library. Without images it
// serves two built-in flights. The line stays open for session after session
// until the simulator is ended (Ctrl-C).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "tools/cli/WholeNumber.h"
#include "tools/norvik-sim/sim/NorvikSimulator.h"
#include "tools/norvik-sim/sim/NvkImageBuilder.h"
#include "tools/norvik-sim/sim/SimLine.h"

namespace {
// Printed to stdout with status 0 for --help, and to stderr with status 2 after a refused
// argument.
const char kUsage[] =
    "usage: norvik-sim [--vario] [--pace MS] [--serial N] [--root DIR --port COMn] [IMAGE.NVK ...]\n"
    "  --vario      answer only after the variometer's pass-through sentence\n"
    "  --pace MS    pause 0 to 60000 ms between 64-byte pieces of an answer\n"
    "  --serial N   the recorder's serial number, 0 to 65535\n"
    "  --root DIR   the device root whose registry maps the port (else $MVENTORA_ROOT)\n"
    "  --port COMn  maps that port of the device root to the simulator\n"
    "  IMAGE.NVK    flight images to serve; without any, two built-in flights\n";

// The libraries open "COMn:" through this key of the device root's registry.
bool MapPort(const std::string& port, const std::string& slave) {
  plat::RegKey key;
  // The value is written only once the key could be created; both calls report success as 0. For
  // "--port COM3" the value COM3 then holds the slave's path.
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
         key.SetString(plat::Utf8ToWide(port), plat::Utf8ToWide(slave)) == 0;
}

// Returns the exit status 2, so main can report a bad argument and leave in one statement.
int Refuse(const char* what, const char* text) {
  std::fprintf(stderr, "norvik-sim: %s %s\n%s", what, text, kUsage);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  // Comes before the option loop, which has no branch for --root: that option must be gone from
  // the arguments by then, or the loop would refuse it as unknown.
  if (plat::InitDeviceRoot(argc, argv) != 0) {
    std::fprintf(stderr, "norvik-sim: the device root folder cannot be made\n");
    return 1;
  }
  CNorvikSimulator::Options options;
  std::string port;
  std::vector<std::vector<uint8_t>> images;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    long value = 0;
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!std::strcmp(arg, "--vario")) {
      options.behindVario = true;
    } else if (!std::strcmp(arg, "--pace") || !std::strcmp(arg, "--serial")) {
      const bool pace = !std::strcmp(arg, "--pace");
      if (i + 1 >= argc) return Refuse("a value is missing after", arg);
      // The index moves onto the value first, so a refusal quotes the value and not the option.
      // The upper bounds make the casts below lossless: 65535 is the largest uint16_t.
      if (!ParseWholeNumber(argv[++i], 0, pace ? 60000 : 65535, value)) return Refuse("bad value", argv[i]);
      if (pace) options.paceMs = static_cast<int>(value);
      else options.serial = static_cast<uint16_t>(value);
    } else if (!std::strcmp(arg, "--port")) {
      if (i + 1 >= argc) return Refuse("a value is missing after", arg);
      port = argv[++i];
      // Needs capital "COM" and at least one digit, with nothing after the digits: "COM12" passes,
      // while "COM", "com1" and "COM1:" are refused.
      if (port.size() < 4 || port.compare(0, 3, "COM") != 0 || port.find_first_not_of("0123456789", 3) != std::string::npos)
        return Refuse("bad value", port.c_str());
    } else if (arg[0] == '-') {
      // An image whose name begins with a dash ends up here too; it can be given as "./-name.nvk".
      return Refuse("unknown option", arg);
    } else {
      // Opened as binary so the bytes arrive unchanged. Only readability is tested here; the
      // content is judged by AddFlight once all the arguments are parsed.
      std::ifstream in(arg, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "norvik-sim: cannot read %s\n", arg);
        return 2;
      }
      images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  // One image on the command line is enough to leave out both built-in flights.
  if (images.empty()) {
    SampleFlightPlan first, second;
    // The second plan gets its own flight number and a takeoff of 14 * 3600 = 50400 seconds,
    // 14:00, so the two flights can be told apart; the first keeps the defaults.
    second.flightNumber = 2;
    second.takeoff = 14 * 3600;
    second.pilot = "JANE ROE";
    images = {BuildSampleFlight(first), BuildSampleFlight(second)};
  }
  CNorvikSimulator sim(options);
  // One refused image ends the program, before a terminal is made or a port mapped. Status 2
  // stands for bad input, status 1 for a failure of the surroundings.
  for (const auto& image : images)
    if (!sim.AddFlight(image)) {
      std::fprintf(stderr, "norvik-sim: an image has no date or fixes, or memory is full\n");
      return 2;
    }
  CSimLine line;
  std::string error;
  if (!line.Open(error)) {
    std::fprintf(stderr, "norvik-sim: cannot make a pseudo-terminal: %s\n", error.c_str());
    return 1;
  }
  // Needs the slave's path, so it follows Open. It precedes the printing, so that whoever reads
  // the path finds the port already mapped.
  if (!port.empty() && !MapPort(port, line.SlavePath())) {
    std::fprintf(stderr, "norvik-sim: the port %s cannot be mapped in the device root\n", port.c_str());
    return 1;
  }
  std::printf("%s\n", line.SlavePath().c_str());
  // Flushed because Serve below keeps this thread, and a reader on a pipe would otherwise wait for
  // the path.
  std::fflush(stdout);
  sim.Serve(line.Master());
  return 0;
}

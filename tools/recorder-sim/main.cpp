// recorder-sim: a device of one family on a pseudo-terminal, for trying a
// download or an upload with no device at hand. Started as "norvik-sim" it is
// the Norvik mode without naming it.
//
// Prints the slave device; map a port to it (HKLM "SOFTWARE\Skarvel\Ports",
// value "COM1", or --port) and talk to it with the family's library. The
// line stays open for session after session until the simulator is ended.
// With --fd it serves a descriptor its starter holds instead (a socket that
// stands for the device's end of a cable), and prints "fd N".
#include <fcntl.h>
#include <signal.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "tools/cli/WholeNumber.h"
#include "tools/recorder-sim/line/SimLine.h"
#include "tools/recorder-sim/line/SimWrite.h"
#include "tools/recorder-sim/modes/SimMode.h"

namespace {

const char kCommon[] =
    "  --root DIR   the device root whose registry maps the port (else $MVENTORA_ROOT)\n"
    "  --port COMn  maps that port of the device root to the simulator\n"
    "  --fd N       serves the open descriptor N (a socket its starter holds) instead of a\n"
    "               pseudo-terminal; a line without settings is heard at every rate\n"
    "  --line-rate N  answers leave at N bytes a second, as on a cable (1920 at 19200 baud),\n"
    "               and \"line: N bytes sent\" is printed at every 4096 bytes\n"
    "  FILE.igc     a source flight, encoded into the device's own format\n";

const char kAddingAMode[] =
    "adding a mode: a class deriving CSimMode (tools/recorder-sim/modes/SimMode.h) in a folder\n"
    "  of its own, a row in the table of tools/recorder-sim/modes/SimModes.cpp, its sources in\n"
    "  tools/recorder-sim/CMakeLists.txt; the pty, the port mapping and the IGC source flights\n"
    "  (tools/recorder-sim/flights/IgcFlight.h) are shared.\n";

std::string Usage(const std::string& program, const CSimModeEntry* only) {
  std::string text;
  if (only && program == "norvik-sim") {
    text = "usage: norvik-sim [--vario] [--pace MS] [--serial N] [--gps [--gps-flight FILE.igc] [--gps-every MS] [--gps-report]]\n"
           "                  [--root DIR --port COMn] [FILE ...]\n";
  } else {
    text = "usage: recorder-sim MODE [options] [--root DIR --port COMn] [FILE ...]\n";
  }
  for (const CSimModeEntry& mode : SimModes()) {
    if (only && only != &mode) continue;
    text += std::string("mode ") + mode.name + ":\n" + mode.usage;
  }
  text += std::string("common:\n") + kCommon;
  if (!only) text += kAddingAMode;
  return text;
}

// The libraries open "COMn:" through this key of the device root's registry.
bool MapPort(const std::string& port, const std::string& slave) {
  plat::RegKey key;
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
         key.SetString(plat::Utf8ToWide(port), plat::Utf8ToWide(slave)) == 0;
}

std::string BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = BaseName(argv[0]);
  if (plat::InitDeviceRoot(argc, argv) != 0) {
    std::fprintf(stderr, "%s: the device root folder cannot be made\n", program.c_str());
    return 1;
  }
  const CSimModeEntry* entry = program == "norvik-sim" ? FindSimMode("norvik") : nullptr;
  int first = 1;
  const auto refuse = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), why.c_str(), Usage(program, entry).c_str());
    return 2;
  };
  if (!entry) {
    if (argc > 1 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
      std::fputs(Usage(program, nullptr).c_str(), stdout);
      return 0;
    }
    if (argc < 2) return refuse("no mode named");
    entry = FindSimMode(argv[1]);
    if (!entry) return refuse(std::string("unknown mode ") + argv[1]);
    first = 2;
  }
  std::unique_ptr<CSimMode> mode = entry->create();
  std::string port, error;
  long served = -1;
  for (int i = first; i < argc; ++i) {
    const char* arg = argv[i];
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      std::fputs(Usage(program, entry).c_str(), stdout);
      return 0;
    }
    if (!std::strcmp(arg, "--port")) {
      if (i + 1 >= argc) return refuse(std::string("a value is missing after ") + arg);
      port = argv[++i];
      if (port.size() < 4 || port.compare(0, 3, "COM") != 0 || port.find_first_not_of("0123456789", 3) != std::string::npos)
        return refuse("bad value " + port);
      continue;
    }
    if (!std::strcmp(arg, "--fd")) {
      if (i + 1 >= argc) return refuse(std::string("a value is missing after ") + arg);
      if (!ParseWholeNumber(argv[++i], 0, INT_MAX, served) || fcntl(static_cast<int>(served), F_GETFD) < 0)
        return refuse(std::string("not an open descriptor: ") + argv[i]);
      continue;
    }
    if (!std::strcmp(arg, "--line-rate")) {
      if (i + 1 >= argc) return refuse(std::string("a value is missing after ") + arg);
      const std::string rate = argv[++i];
      if (rate.empty() || rate.size() > 7 || rate.find_first_not_of("0123456789") != std::string::npos || std::stoi(rate) == 0)
        return refuse("bad value " + rate);
      SimSetLineRate(std::stoi(rate));
      continue;
    }
    const int taken = mode->TakeOption(argc, argv, i, error);
    if (taken < 0) return refuse(error);
    if (taken > 0) continue;
    if (arg[0] == '-') return refuse(std::string("unknown option ") + arg);
    if (!mode->AddFile(arg, error)) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 2;
    }
  }
  if (!mode->Prepare(error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  if (served >= 0) {
    if (!port.empty()) return refuse("--port maps a pseudo-terminal, not a descriptor");
    // A starter that closes its end ends the line: a write then fails, as on a pty.
    signal(SIGPIPE, SIG_IGN);
    std::printf("fd %ld\n", served);
    std::fflush(stdout);
    mode->Serve(static_cast<int>(served));
    return 0;
  }
  CSimLine line;
  if (!line.Open(error)) {
    std::fprintf(stderr, "%s: cannot make a pseudo-terminal: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  if (!port.empty() && !MapPort(port, line.SlavePath())) {
    std::fprintf(stderr, "%s: the port %s cannot be mapped in the device root\n", program.c_str(), port.c_str());
    return 1;
  }
  std::printf("%s\n", line.SlavePath().c_str());
  std::fflush(stdout);
  mode->Serve(line.Master());
  return 0;
}

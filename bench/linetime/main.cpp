// mv-line-time: how a flight download through the host compares with the time
// the serial line needs for the bytes it moves. Each family's simulator serves
// one end of a socket pair; a paced relay between it and the library's port stands
// for the cable, at the rate the library sets. The download is done when it
// takes at most 1.2 times the line's time for the bytes it moves (both ways);
// the status is 1 when one does not.
// The host's bytes enter the line when its library writes them, as on a
// cable (the bench's own write() notes them: bench/linetime/HostWrites.h).
// The flight is the sample's first 1500 fixes (--fixes N) in every family's
// own format; a family with built-in flights serves those. MV_LINE_KEEP=1
// keeps each family's folder (its driver log) in the temporary folder;
// --log-flags N sets the driver log's LogWriteFlags as a pilot may. A family
// with a waypoint rate also sends 1000 waypoints (--waypoints N, 0 none) at
// that rate and reads them back, each judged the same way.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/linetime/HostWrites.h"
#include "bench/linetime/LineRelay.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DeviceDllList.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"

namespace fs = std::filesystem;

namespace {

constexpr double kAllowed = 1.2;
// Fewer bytes than this in a later run: no flight came, only a keep-awake's answer.
constexpr uint64_t kKeepAwakeBytes = 16;

struct SFamily {
  const char* mode;     // recorder-sim mode
  const char* library;  // built library, relative to the build folder
  const char* dll;      // its name in the program folder
  int rate;             // the rate the pilot picks
  bool fromIgc;         // serves the sample IGC flight, else its built-in flights
  // A device that sends when its pilot starts the transfer: its library's log
  // (under the device root), whose "flushed chars" line says it listens; the
  // bench then presses (SIGUSR1 to the simulator).
  const char* listenLog = nullptr;
  int waypointRate = 0;  // the rate of the waypoint transfer; 0: none timed
};

// A new driver family: its row here.
const SFamily kFamilies[] = {
    {"norvik", "drivers/norvik/libNorvik.so", "Norvik.dll", 19200, false},
    {"gpsnav", "drivers/jov/libJov.so", "Jov.dll", 4800, true},
    {"c302", "drivers/jov302/libJov302.so", "Jov302.dll", 19200, true},
    {"brixa", "drivers/brixa/libBrixa.so", "Brixa.dll", 9600, true},
    {"dolvin", "drivers/dolvin/libDolvin.so", "Dolvin.dll", 9600, true},
    {"tessar", "drivers/tessar/libTessar.so", "Tessar.dll", 9600, true, nullptr, 115200},
    {"kestra", "drivers/kestra/libKestra.so", "Kestra.dll", 19200, true},
    {"qel", "drivers/qel/libQel.so", "Qel.dll", 115200, true},
    {"quorra", "drivers/quorra/libQuorra.so", "Quorra.dll", 57600, true},
    {"pelorin", "drivers/pelorin/libPelorin.so", "Pelorin.dll", 9600, true},
    {"halvex", "drivers/halvex/libHalvex.so", "Halvex.dll", 57600, true},
    {"sulvane", "drivers/sulvane/libSulvane.so", "Sulvane.dll", 19200, true, "TMP/SULVANE.LOG"},
    {"lo4", "drivers/ostrel4/libOstrel4.so", "Ostrel4.dll", 38400, true},
};

bool MakeRaw(int fd) {
  struct termios t {};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

// A pty whose slave stays open here, so the master reads while no driver holds the port.
struct SHostSide {
  int master = -1;
  int keep = -1;
  std::string slave;
  bool Open() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    slave = ptsname(master);
    keep = open(slave.c_str(), O_RDWR | O_NOCTTY);
    return keep >= 0 && MakeRaw(keep);
  }
  ~SHostSide() {
    if (keep >= 0) close(keep);
    if (master >= 0) close(master);
  }
};

// The simulator serves one end of a socket pair: a device's UART hands its
// bytes to the cable at once, where a second pseudo-terminal would add the
// system's hand-over (a kernel worker woken each way) to every answer. It runs
// as the relay does, at the ordinary priority (LineRelay.cpp says why).
struct SSimulator {
  pid_t pid = -1;
  int fd = -1;  // the bench's end of the device's line
  bool Start(const std::string& program, const std::string& mode, const std::string& flight) {
    int out[2], line[2];
    if (pipe(out) != 0) return false;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0) {
      close(out[0]);
      close(out[1]);
      return false;
    }
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      fcntl(line[1], F_SETFD, 0);
      const std::string served = std::to_string(line[1]);
      const char* args[] = {program.c_str(), mode.c_str(), "--fd", served.c_str(),
                            flight.empty() ? nullptr : flight.c_str(), nullptr};
      execv(program.c_str(), const_cast<char* const*>(args));
      _exit(127);
    }
    close(out[1]);
    close(line[1]);
    fd = line[0];
    // Ready once it names its line.
    std::string ready;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') ready += c;
    close(out[0]);
    return pid > 0 && !ready.empty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0;
  }
  ~SSimulator() {
    if (fd >= 0) close(fd);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The first row's flid of a flight list ("flid,file,date,..." header first).
std::wstring FirstFlid(const std::wstring& list) {
  const size_t row = list.find(L'\n');
  if (row == std::wstring::npos) return L"";
  const size_t end = list.find_first_of(L",\r\n", row + 1);
  return end == std::wstring::npos ? L"" : list.substr(row + 1, end - row - 1);
}

// The sample flight's header and its first fixes: a download of a few minutes
// at the slowest rates.
std::string CutFlight(const std::string& source, const fs::path& folder, int fixes) {
  std::ifstream in(source, std::ios::binary);
  const fs::path cut = folder / "cut.igc";
  std::ofstream out(cut, std::ios::binary);
  std::string line;
  while (std::getline(in, line) && fixes > 0) {
    if (line.empty()) continue;
    if (line[0] == 'B') --fixes;
    else if (line[0] == 'G') break;
    out << line << '\n';
  }
  return cut.string();
}

bool MapPort(const std::string& slave) {
  plat::RegKey key;
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
         key.SetString(L"COM5", plat::Utf8ToWide(slave)) == 0;
}

// The driver log's open flags as a pilot's device may hold them (-1: the default).
bool SetLogFlags(long long flags) {
  if (flags < 0) return true;
  plat::RegKey key;
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug") == 0 &&
         key.SetDword(L"LogWriteFlags", static_cast<uint32_t>(flags)) == 0;
}

struct SPhase {
  double took = 0, line = 0;
  uint64_t in = 0, out = 0;
  CLineRelay::SIdle idle;
};

template <typename Call>
int Timed(CLineRelay& relay, SPhase& phase, Call call) {
  relay.ResetCounts();
  const auto start = std::chrono::steady_clock::now();
  const int rc = call();
  phase.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  phase.line = relay.LineSeconds();
  phase.in = relay.ToHost();
  phase.out = relay.ToDevice();
  phase.idle = relay.Idle();
  return rc;
}

size_t CountIn(const fs::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The pilot of a device that sends by itself: presses once the library
// flushed its line once more than before the call.
std::thread PressWhenListening(const SFamily& family, const fs::path& root, pid_t simulator) {
  if (!family.listenLog) return {};
  const fs::path log = root / family.listenLog;
  const size_t before = CountIn(log, "flushed chars");
  return std::thread([log, before, simulator] {
    for (int i = 0; i < 20000; ++i) {
      if (CountIn(log, "flushed chars") > before) {
        kill(simulator, SIGUSR1);
        return;
      }
      usleep(1000);
    }
  });
}

// The list, then the first flight. The phase that moves the flight is judged:
// the download, or the list for a device that sends its track with it.
// 1 within the allowed time, 0 over it, -1 when the download failed.
// flightPhase: whether the first run moved the flight in the download.
int TimeRun(const SFamily& family, const fs::path& root, pid_t simulator, CLineRelay& relay, CDeviceDll& dll,
            int run, bool& flightPhase) {
  SPhase list, flight;
  std::thread pilot;
  int rc = Timed(relay, list, [&] {
    pilot = PressWhenListening(family, root, simulator);
    return dll.ReadFlightList();
  });
  if (pilot.joinable()) pilot.join();
  const std::wstring flid = rc == 0 ? FirstFlid(dll.GetResultText()) : L"";
  if (rc == 0 && flid.empty()) rc = -1;
  if (rc == 0) {
    const std::wstring request = L"flid=" + flid + L";file=\\SDMMC\\Flights\\LT" + std::to_wstring(run) + L".IGC";
    rc = Timed(relay, flight, [&] { return dll.ReadFlight(request); });
  }
  if (run == 0) flightPhase = flight.in >= list.in;
  const SPhase& judged = flightPhase ? flight : list;
  if (rc == 0 && run > 0 && judged.in < kKeepAwakeBytes) {
    // A library that keeps what it read serves it again from memory (a
    // keep-awake's answer may pass meanwhile).
    std::printf("%-7s %6d bps  served from the library's memory: not timed\n", family.mode, family.rate);
    return 1;
  }
  const double ratio = judged.line > 0 ? judged.took / judged.line : 0;
  std::printf("%-7s %6d bps  list %7llu B %6.2f s (line %6.2f s)  download %7llu B %7.2f s (line %7.2f s)  %5.2fx%s\n",
              family.mode, family.rate, static_cast<unsigned long long>(list.in + list.out), list.took, list.line,
              static_cast<unsigned long long>(flight.in + flight.out), flight.took, flight.line, ratio,
              rc != 0 ? "  FAILED" : ratio > kAllowed ? "  OVER" : "");
  // Where the rest went: the host's turns (driver and host), the device's
  // (simulator) and the relay's own lateness, which a cable would not add.
  // The relay's lateness is the bench's, not the library's: the ratio without it too.
  const double cable = judged.line > 0 ? (judged.took - judged.idle.late) / judged.line : 0;
  std::printf("%-7s %6s      beyond the line: host %.2f s, device %.2f s, relay late %.3f s (%.2fx without it)\n",
              "", "", judged.idle.host, judged.idle.device, judged.idle.late, cable);
  std::fflush(stdout);
  if (rc != 0) return -1;
  return ratio <= kAllowed ? 1 : 0;
}

// Generated waypoints as CUP text: upper-case names, positions spread over a region.
std::wstring WaypointText(int count) {
  std::wstring text = L"name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n";
  for (int i = 0; i < count; ++i) {
    wchar_t line[160];
    std::swprintf(line, 160, L"\"WP%04d\",W%04d,,%02d%02d.%03dN,%03d%02d.%03dE,%dm,1,,,,,\"POINT %d\"\r\n", i, i,
                  45 + i % 3, i % 60, (i * 37) % 1000, 6 + i % 5, (i / 7) % 60, (i * 91) % 1000, 200 + i % 2000, i);
    text += line;
  }
  return text;
}

// The waypoints up, then back; each phase against the line's time. 1 when
// both are within the allowed time, 0 when one is not, -1 on a failure.
int TimeWaypoints(const SFamily& family, CLineRelay& relay, CDeviceDll& dll, int count) {
  SPhase up, down;
  int rc = Timed(relay, up, [&] { return dll.WriteWaypointText(false, WaypointText(count)); });
  if (rc == 0) rc = Timed(relay, down, [&] { return dll.ReadWaypointText(false); });
  int back = 0;
  if (rc == 0) {
    const std::wstring text = dll.GetResultText();
    for (size_t at = text.find(L"\"WP"); at != std::wstring::npos; at = text.find(L"\"WP", at + 1)) ++back;
  }
  const double upRatio = up.line > 0 ? up.took / up.line : 0, downRatio = down.line > 0 ? down.took / down.line : 0;
  const bool good = rc == 0 && back == count && upRatio <= kAllowed && downRatio <= kAllowed;
  std::printf("%-7s %6d bps  %d waypoints up %7llu B %6.2f s (line %6.2f s) %5.2fx  back %d: %7llu B %6.2f s "
              "(line %6.2f s) %5.2fx%s\n",
              family.mode, family.waypointRate, count, static_cast<unsigned long long>(up.in + up.out), up.took,
              up.line, upRatio, back, static_cast<unsigned long long>(down.in + down.out), down.took, down.line,
              downRatio, rc != 0 || back != count ? "  FAILED" : good ? "" : "  OVER");
  // As for a flight: the relay's own lateness, and the ratios without it.
  const auto cable = [](const SPhase& p) { return p.line > 0 ? (p.took - p.idle.late) / p.line : 0; };
  std::printf("%-7s %6s      beyond the line: up host %.2f s, device %.2f s, relay late %.2f s (%.2fx without it); "
              "back host %.2f s, device %.2f s, relay late %.2f s (%.2fx)\n",
              "", "", up.idle.host, up.idle.device, up.idle.late, cable(up), down.idle.host, down.idle.device,
              down.idle.late, cable(down));
  std::fflush(stdout);
  if (rc != 0 || back != count) return -1;
  return good ? 1 : 0;
}

bool LoadFamily(const SFamily& family, CDeviceDllList& list, CDeviceDll& dll) {
  list.ScanAll();
  SDeviceDllEntry entry;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i, entry) && entry.path.find(plat::Utf8ToWide(family.dll)) != std::wstring::npos)
      return dll.Load(&list.GetCache(), entry.path);
  return false;
}

// One family: false when it could not be timed or took too long.
bool TimeFamily(const SFamily& family, const std::string& buildDir, const std::string& sample, int fixes, int runs,
                long long logFlags, int waypoints) {
  const fs::path root = fs::temp_directory_path() / ("mv-line-time-" + std::to_string(getpid()) + "-" + family.mode);
  fs::remove_all(root);
  fs::create_directories(root / "SDMMC/Flights");
  fs::create_directories(root / "Program Files/mVentora");
  fs::copy_file(buildDir + "/" + family.library, root / "Program Files/mVentora" / family.dll);
  setenv("MVENTORA_ROOT", root.c_str(), 1);
  const std::string flight = CutFlight(sample, root, fixes);
  bool good = false;
  {
    plat::SetDeviceRoot(root.string());
    SHostSide host;
    SSimulator sim;
    if (!host.Open() || !MapPort(host.slave) || !WatchHostWrites(host.slave) || !SetLogFlags(logFlags) ||
        !sim.Start(buildDir + "/tools/recorder-sim/recorder-sim", family.mode, family.fromIgc ? flight : "")) {
      std::printf("%-8s cannot start its simulator\n", family.mode);
      fs::remove_all(root);
      return false;
    }
    CLineRelay relay(host.master, sim.fd);
    CDeviceDllList list;
    CDeviceDll dll;
    const std::wstring open = L"intf=COM5:;param=" + std::to_wstring(family.rate) + L"bps";
    if (!LoadFamily(family, list, dll) || dll.Open(open) != 0) {
      std::printf("%-8s cannot open its port\n", family.mode);
    } else {
      // Every run is timed, so that a range shows; a failed download ends them.
      good = true;
      bool flightPhase = true;
      for (int run = 0; run < runs; ++run) {
        const int result = TimeRun(family, root, sim.pid, relay, dll, run, flightPhase);
        good = good && result > 0;
        if (result < 0) break;
      }
      dll.Close();
      const std::wstring fast = L"intf=COM5:;param=" + std::to_wstring(family.waypointRate) + L"bps";
      if (waypoints > 0 && family.waypointRate > 0) {
        good = dll.Open(fast) == 0 && good;
        for (int run = 0; run < runs && dll.IsOpen(); ++run) {
          const int result = TimeWaypoints(family, relay, dll, waypoints);
          good = good && result > 0;
          if (result < 0) break;
        }
        dll.Close();
      }
    }
    dll.Unload();
  }
  if (!getenv("MV_LINE_KEEP")) fs::remove_all(root);
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 1;
  int fixes = 1500;
  long long logFlags = -1;
  int waypoints = 1000;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--fixes") && i + 1 < argc) {
      fixes = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--host-first")) {
      // The host's calling thread (and the library threads it starts) woken
      // first: the download without the busy host's scheduling delays. Where
      // processors are virtual, a first-run thread woken from another
      // processor may wait longer than an ordinary one (see LineRelay.cpp).
      sched_param param{};
      param.sched_priority = 1;
      if (sched_setscheduler(0, SCHED_FIFO, &param) != 0) std::perror("--host-first");
    } else if (!std::strcmp(argv[i], "--waypoints") && i + 1 < argc) {
      waypoints = std::max(0, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--log-flags") && i + 1 < argc) {
      logFlags = std::strtoll(argv[++i], nullptr, 0);
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "usage: mv-line-time [--runs N] [--fixes N] [--waypoints N] [--log-flags N] [--host-first] [MODE ...]\n");
      return 2;
    } else {
      only.push_back(argv[i]);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string flight = std::string(MV_BENCH_DATA_DIR) + "/igc/0asljd01.igc";
  bool all = true;
  for (const SFamily& family : kFamilies) {
    if (!only.empty() && std::find(only.begin(), only.end(), family.mode) == only.end()) continue;
    all = TimeFamily(family, MV_BUILD_DIR, flight, fixes, runs, logFlags, waypoints) && all;
  }
  return all ? 0 : 1;
}

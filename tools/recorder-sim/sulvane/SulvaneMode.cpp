// The "sulvane" mode: an Aircotec XC Trainer (tools/recorder-sim/sulvane).
// The instrument sends only when its pilot starts a transfer: SIGUSR1, or a
// line typed on the simulator's terminal ("flight", "waypoints", "route";
// an empty line the next of --send).
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "tools/recorder-sim/modes/SimMode.h"
#include "tools/recorder-sim/sulvane/SulvaneSimulator.h"

// Turns the command line into simulator options and the pilot's actions into transfers. Options
// and files are collected first; Prepare then builds the simulator with a copy of the options, so
// later changes to them would not reach it. In Serve the simulator's own thread works the line,
// while a second thread watches the signal counter and the terminal. The two meet only in the
// simulator's request queue.
extern const char kSulvaneModeUsage[] =
    "  --serial N     the instrument's serial number, 0 to 65535 (default 1234)\n"
    "  --send LIST    what the pilot's presses start in turn: flight, waypoints, route\n"
    "                 (comma-separated; default flight)\n"
    "  --hostile F    a fault: silent, bad-header, bad-fix, short-fix, unplug, endless,\n"
    "                 bad-ack, long-route\n"
    "  --stop-after N a flight's transfer stalls after N bytes (header 40, fixes 30 each):\n"
    "                 the line stays silent\n"
    "  FILE.igc       flights, one sent at each flight transfer in turn\n"
    "  the pilot starts a transfer: kill -USR1 PID, or a line on the terminal\n";

namespace {

std::atomic<int> g_presses{0};

// The handler does no more than count, because PilotPress takes a mutex, which a signal handler
// must not do. Pilot turns the count into presses.
void OnPress(int) { g_presses.fetch_add(1); }

using Kind = CSulvaneSimulator::Kind;

// On false, kind is left as it was, possibly uninitialized, so callers use it only after true.
bool KindOf(const std::string& word, Kind& kind) {
  if (word == "flight") kind = Kind::kFlight;
  else if (word == "waypoints") kind = Kind::kWaypoints;
  else if (word == "route") kind = Kind::kRoute;
  else return false;
  return true;
}

// Each call adds one fault to the options, so repeated --hostile arguments combine. Fix positions
// count from 0: 10 spoils the eleventh fix.
bool Hostile(const std::string& f, CSulvaneSimulator::Options& o) {
  if (f == "silent") o.silent = true;
  else if (f == "bad-header") o.badHeaderChecksum = true;
  else if (f == "bad-fix") o.badFixAt = 10;
  else if (f == "short-fix") o.shortFixAt = 10;
  else if (f == "unplug") o.hangupAfterFixes = 100;
  else if (f == "endless") o.endless = true;
  else if (f == "bad-ack") o.badAck = true;
  else if (f == "long-route") o.routeAnnounced = 200;
  else return false;
  return true;
}

class CSulvaneMode : public CSimMode {
 public:
  // Returns 0 for an option of someone else, with i unmoved; 1 when taken, with i on the value; -1
  // with error set.
  int TakeOption(int argc, char** argv, int& i, std::string& error) override {
    const std::string option = argv[i];
    if (option != "--serial" && option != "--send" && option != "--hostile" && option != "--stop-after") return 0;
    if (i + 1 >= argc) {
      error = "a value must follow " + option;
      return -1;
    }
    const std::string value = argv[++i];
    if (option == "--serial") {
      char* end = nullptr;
      const long serial = std::strtol(value.c_str(), &end, 10);
      // A set *end means that characters were left over, as in "12x". A number too large for long
      // comes back as its limit and fails the range check.
      if (value.empty() || *end || serial < 0 || serial > 65535) {
        error = "--serial takes 0 to 65535";
        return -1;
      }
      m_options.serial = static_cast<uint16_t>(serial);
    } else if (option == "--stop-after") {
      char* end = nullptr;
      const long bytes = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || bytes < 0) {
        error = "--stop-after takes a number of bytes";
        return -1;
      }
      m_options.stopAfterBytes = bytes;
    } else if (option == "--send") {
      // A given list replaces the default flight instead of extending it.
      m_options.transfers.clear();
      // The <= gives an empty value or a trailing comma one more round with an empty word, which
      // KindOf refuses. For "flight" the comma position is 6, at becomes 7 and the loop ends; for
      // "flight," at is 7, equal to the size, and the empty word is an error.
      for (size_t at = 0; at <= value.size();) {
        const size_t comma = std::min(value.find(',', at), value.size());
        Kind kind;
        if (!KindOf(value.substr(at, comma - at), kind)) {
          error = "--send takes flight, waypoints and route";
          return -1;
        }
        m_options.transfers.push_back(kind);
        at = comma + 1;
      }
    } else if (!Hostile(value, m_options)) {
      error = "unknown fault " + value;
      return -1;
    }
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
    m_sim = std::make_unique<CSulvaneSimulator>(m_options);
    for (const std::string& file : m_files)
      if (!m_sim->AddFlight(file)) {
        error = "a flight without fixes, outside 2000 to 2099 or longer than 18 hours";
        return false;
      }
    return true;
  }
  void Serve(int fd) override {
    // Installed before the threads start, since the default action of SIGUSR1 would end the
    // process.
    struct sigaction action {};
    action.sa_handler = OnPress;
    sigaction(SIGUSR1, &action, nullptr);
    std::atomic<bool> run{true};
    std::thread pilot([&] { Pilot(run); });
    m_sim->Start(fd);
    // The simulator serves until the process ends.
    pilot.join();
  }

 private:
  // The pilot's presses: signals, and lines when a terminal is there.
  void Pilot(const std::atomic<bool>& run) {
    // Without a terminal, standard input is never read and only signals count; the sleep then
    // paces the loop in place of poll.
    const bool terminal = isatty(0);
    std::string line;
    while (run) {
      // The exchange reads and clears the counter in one step, so a signal arriving meanwhile is
      // kept for the next round, and several signals give as many presses.
      for (int n = g_presses.exchange(0); n > 0; --n) m_sim->PilotPress();
      struct pollfd p {0, POLLIN, 0};
      if (!terminal || poll(&p, 1, 20) <= 0) {
        if (!terminal) usleep(20000);
        continue;
      }
      char c = 0;
      if (read(0, &c, 1) != 1) continue;
      if (c != '\n') {
        line += c;
        continue;
      }
      Kind kind;
      // A word that is no kind acts like an empty line: it starts the next transfer of --send.
      if (KindOf(line, kind)) m_sim->Transfer(kind);
      else m_sim->PilotPress();
      line.clear();
    }
  }

  CSulvaneSimulator::Options m_options;
  std::vector<std::string> m_files;
  std::unique_ptr<CSulvaneSimulator> m_sim;
};

}  // namespace

std::unique_ptr<CSimMode> CreateSulvaneMode() { return std::make_unique<CSulvaneMode>(); }

// nmea-feeder: plays an NMEA log into one end of a pseudo-terminal, as a GPS
// receiver would send it, and prints the device to open on the other end.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "input/feeder/NmeaFeeder.h"

namespace {
// A volatile sig_atomic_t is a type that a signal handler may write while the main loop reads it.
volatile std::sig_atomic_t g_stop = 0;

// Sets the flag and nothing more; stopping the feeder and printing the totals are left to main,
// outside signal context.
void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::puts(
      "usage: nmea-feeder LOG [--link PATH] [--speed X] [--drop P] [--cut P] [--corrupt P]\n"
      "                   [--seed N] [--unplug-after S] [--unplug-for MS] [--loop]\n"
      "  --link PATH       a symbolic link to the device, kept across unplugs\n"
      "  --speed X         times real time (default 1; 0 as fast as the line takes it)\n"
      "  --drop/--cut/--corrupt P   share of lines left out, ended early, with a byte changed\n"
      "  --unplug-after S  unplug after S seconds of the log, for --unplug-for ms (default 3000)\n"
      "  --loop            start again at the end");
  return 2;
}

// True only when argv[i] is this option, a value follows and the whole value is a number: "1.5"
// passes, "1.5x" does not. On success i stands on the value, so the caller's loop goes on with the
// next option.
bool NumberArg(int& i, int argc, char** argv, const char* name, double& value) {
  if (std::strcmp(argv[i], name) != 0 || i + 1 >= argc) return false;
  char* end = nullptr;
  value = std::strtod(argv[++i], &end);
  return end && *end == 0;
}
}  // namespace

int main(int argc, char** argv) {
  // The log has to be the first argument, because the option loop starts at the second.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) return Usage();
  const std::string log = argv[1];
  std::string link;
  SFeederOptions options;
  for (int i = 2; i < argc; ++i) {
    double value = 0;
    if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) {
      link = argv[++i];
    } else if (std::strcmp(argv[i], "--loop") == 0) {
      options.loop = true;
    } else if (NumberArg(i, argc, argv, "--speed", value)) {
      options.speed = value;
    } else if (NumberArg(i, argc, argv, "--drop", value)) {
      options.dropRate = value;
    } else if (NumberArg(i, argc, argv, "--cut", value)) {
      options.cutRate = value;
    } else if (NumberArg(i, argc, argv, "--corrupt", value)) {
      options.corruptRate = value;
    } else if (NumberArg(i, argc, argv, "--seed", value)) {
      options.seed = static_cast<uint32_t>(value);
    } else if (NumberArg(i, argc, argv, "--unplug-after", value)) {
      options.unplugAfterS = value;
    } else if (NumberArg(i, argc, argv, "--unplug-for", value)) {
      options.unplugForMs = static_cast<uint32_t>(value);
    } else {
      std::fprintf(stderr, "nmea-feeder: unknown or incomplete option %s\n", argv[i]);
      return Usage();
    }
  }
  // Read before the pseudo-terminal is opened, so a bad log ends the program without a device
  // having been made. An empty list stands for both an empty and an unreadable file.
  std::vector<std::string> lines = CNmeaFeeder::ReadLog(log);
  if (lines.empty()) {
    std::fprintf(stderr, "nmea-feeder: %s has no lines or cannot be read\n", log.c_str());
    return 1;
  }
  CNmeaFeeder feeder;
  if (!feeder.Open(link)) {
    std::fprintf(stderr, "nmea-feeder: no pseudo-terminal could be made%s%s\n", link.empty() ? "" : " or linked at ",
                 link.c_str());
    return 1;
  }
  // Installed before the device path is printed, so a signal sent by someone who has seen the path
  // already ends the program through Stop and the totals.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", feeder.GetDevicePath().c_str());
  // Output to a pipe is buffered in full, so without the flush a script waiting for the device
  // path would not see it while the feeder runs.
  std::fflush(stdout);
  // The lines are moved into the call, and nothing below may count on them.
  feeder.Start(std::move(lines), options);
  // Wakes every 100 ms (100 * 1000 * 1000 ns) to look at the stop flag and at the feeder's own
  // end.
  while (!g_stop && !feeder.IsFinished()) {
    struct timespec pause{0, 100 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  // Reached both by a signal and by the end of the log. The statistics are fetched after it, so
  // that they are final.
  feeder.Stop();
  const SFeederStats stats = feeder.GetStats();
  // Goes to stderr, which leaves the device path as the sole output on stdout.
  std::fprintf(stderr, "nmea-feeder: %llu lines sent, %llu dropped, %llu cut, %llu corrupted, %llu unplugs\n",
               static_cast<unsigned long long>(stats.linesSent), static_cast<unsigned long long>(stats.linesDropped),
               static_cast<unsigned long long>(stats.linesCut), static_cast<unsigned long long>(stats.linesCorrupted),
               static_cast<unsigned long long>(stats.unplugs));
  return 0;
}

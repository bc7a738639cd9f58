#pragma once
// Plays an NMEA log into one end of a pseudo-terminal as a receiver would send
// it: at its real rate or faster, optionally dropping, cutting or corrupting
// lines, and unplugging the line (the pseudo-terminal goes away and a new one
// comes back under the same link path). The other end is an ordinary serial
// device for the program. Used by tests, by `mventora` without a receiver
// and by tools/nmea-feeder.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SFeederOptions {
  double speed = 1.0;  // times real time; 0 plays as fast as the line takes it
  // A paced line the program reads too slowly waits for room instead of
  // being lost: a recording played, where losses would only mirror the load.
  bool waitForReader = false;
  double dropRate = 0.0;     // lines left out
  double cutRate = 0.0;      // lines ending early
  double corruptRate = 0.0;  // lines with one byte changed
  uint32_t seed = 1;
  // Unplugged after this many seconds of the log (0: never) for unplugForMs.
  double unplugAfterS = 0.0;
  uint32_t unplugForMs = 3000;
  bool loop = false;
  // Called before each new second of the log is sent (after the pause that
  // paces it) with the count of seconds sent; tests hold the feeder here
  // until the program has caught up.
  std::function<void(uint64_t)> beforeSecond;
};

struct SFeederStats {
  uint64_t linesSent = 0;
  uint64_t bytesSent = 0;  // taken by the line
  uint64_t linesDropped = 0;
  uint64_t linesCut = 0;
  uint64_t linesCorrupted = 0;
  uint64_t unplugs = 0;
  uint64_t linesLost = 0;  // paced lines the line had no room for
  uint64_t waits = 0;  // times a line waited for the program to read
};

class CNmeaFeeder {
 public:
  CNmeaFeeder();
  ~CNmeaFeeder();
  CNmeaFeeder(const CNmeaFeeder&) = delete;
  CNmeaFeeder& operator=(const CNmeaFeeder&) = delete;

  // Makes the pseudo-terminal; with a link path, a symbolic link there names
  // its device and follows it across unplugs.
  bool Open(const std::string& linkPath = "");
  // The link path, or the device itself.
  std::string GetDevicePath() const;

  bool Start(std::vector<std::string> lines, const SFeederOptions& options);
  void Stop();
  // Until the log has been played (never with loop).
  void Wait();
  bool IsFinished() const { return m_finished.load(); }

  void Unplug();
  bool Replug();

  SFeederStats GetStats() const;
  // What the program wrote to the receiver.
  std::string GetReceived() const;

  // Each line of a log file with CR LF.
  static std::vector<std::string> ReadLog(const std::string& path);

 private:
  bool MakeTerminal();
  void CloseTerminal();
  void Run();
  void SendLine(const std::string& line);
  void DrainInput();
  // Until the line has room for more, reading what the program writes meanwhile.
  void WaitForRoom();
  // Sleeps up to ms, returning early when stopped.
  void Pause(uint32_t ms);

  std::string m_linkPath;
  mutable std::mutex m_lock;  // fds, device path, stats, received
  int m_master = -1;
  int m_slave = -1;
  std::string m_device;
  std::vector<std::string> m_lines;
  SFeederOptions m_options;
  SFeederStats m_stats;
  std::string m_received;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_finished{false};
};

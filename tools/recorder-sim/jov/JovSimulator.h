#pragma once
// A GPS-NAV recorder on the other end of a pseudo-terminal: text commands at
// 4800 bit/s answered with counted heads, memory blocks (flights 1-16, the
// directory 129, the waypoints 130) read in binary mode at 57600 bit/s in
// checksummed chunks; it keeps the waypoints, tasks, declaration and
// configuration the host writes. Its flights are made from IGC source
// flights.
//
// Hostile behaviour for the tests: silence, wrong checksums in heads or
// chunks, answers cut short or replaced by noise, block sizes and waypoint
// counts beyond the memory, a line pulled in the middle of a block.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/recorder-sim/flights/IgcFlight.h"

class CJovSimulator {
 public:
  struct Options {
    uint16_t serial = 46655;  // "CZZZ"
    std::string pilot = "JOHN  DOE", glider = "ASW 28", competitionId = "XY";
    int units = 1, datum = 100, hardware = 25;
    std::string firmware = "5.30 ";
    std::string site = "SIM SITE";
    // Hostile.
    bool silent = false;
    bool badHeads = false;       // every counted head has a wrong payload XOR
    bool badChunks = false;      // every chunk has a wrong checksum
    bool shortAnswers = false;   // every answer cut to half its length
    bool noise = false;          // every answer replaced by bytes of no meaning
    bool overlongAnswers = false;  // every answer followed by more bytes
    uint32_t claimedBlockSize = 0;  // the size query claims this many bytes
    int claimedWaypoints = -1;  // "c" tells of this many waypoints
    int hangupAfterChunks = -1;  // closes the line after this many chunks
  };

  explicit CJovSimulator(const Options& options);
  ~CJovSimulator();

  // A flight in the next block (at most 16).
  bool AddFlight(const CSourceFlight& flight);
  // A stored waypoint (at most 250) and a stored task.
  void AddWaypoint(const std::string& name, double latitude, double longitude, int elevation, int flags = 1);

  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // What the recorder holds; read while it does not serve.
  struct Waypoint {
    double latitude = 0, longitude = 0;
    int elevation = 0, number = 0, flags = 0;
    std::string name, description;
  };
  const std::vector<Waypoint>& Waypoints() const { return m_waypoints; }
  const std::vector<std::vector<uint8_t>>& Flights() const { return m_flights; }
  std::string Owner() const { return m_owner; }
  std::string Pilot() const;
  std::string CompetitionId() const;
  int DeclaredTask() const { return m_declaredTask; }
  std::vector<int> Task(int slot) const;
  int64_t BytesOut() const { return m_bytesOut.load(); }
  int ChunkRepeats() const { return m_repeats.load(); }

 private:
  void Loop(int fd);
  void Take(const uint8_t* bytes, size_t n);
  void Command(const std::string& line);
  void Binary(uint8_t code);
  void Send(std::vector<uint8_t> bytes);
  void Headed(const std::string& command, const std::vector<uint8_t>& payload);
  std::vector<uint8_t> Directory() const;
  std::vector<uint8_t> WaypointBlock() const;
  std::vector<uint8_t> Config() const;
  std::vector<uint8_t> TaskRecord() const;
  std::vector<uint8_t> DeclarationRecord() const;
  bool HostAt(int rate) const;
  void StoreWaypointLine(const std::string& line);
  void StoreConfigLine(const std::string& line);

  Options m_options;
  std::vector<std::vector<uint8_t>> m_flights;
  struct FirstLast {
    CSourceFix first, last;
    uint32_t count = 0;
  };
  std::vector<FirstLast> m_firstLast;
  std::vector<Waypoint> m_waypoints;
  uint8_t m_tasks[10][9] = {};
  int m_declaredTask = -1;
  std::string m_owner;
  std::vector<uint8_t> m_config;
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int64_t> m_bytesOut{0};
  std::atomic<int> m_repeats{0};
  // The protocol's state.
  std::string m_line;
  bool m_binary = false, m_etx = false;
  std::vector<uint8_t> m_block;
  size_t m_blockAt = 0, m_lastChunk = 0;
  int m_chunks = 0;
  bool m_hungUp = false;
};

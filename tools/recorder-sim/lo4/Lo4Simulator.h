#pragma once
// An LO4 logger on the other end of a pseudo-terminal: it answers SYN with
// ACK, serves its flight memory as three blocks and its waypoint memory as
// one, takes a written waypoint memory (ACK when its CRC is right) and
// clears its flights on the delete command. It counts what a correct host
// never does (bytes that arrive while it is still answering) and can play a
// hostile logger: silent, with bad CRCs, stopping inside a block, or pulling
// the line.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class CLo4Simulator {
 public:
  struct Options {
    bool silent = false;        // never answers SYN
    int badCrcBlocks = 0;       // this many blocks go out with a wrong CRC byte
    int stopAfter = -1;         // a block stops after this many bytes (every block)
    bool muteBlocks = false;    // commands are taken but no block comes
    int64_t hangupAfter = -1;   // close the line after this many block bytes
    int paceMs = 0;             // pause between 1024-byte pieces of a block
    bool refuseWrites = false;  // a written waypoint memory gets a NAK instead of its ACK
  };

  static constexpr int kBlockSize = 32768;
  static constexpr int kWaypointSize = 21800;

  CLo4Simulator(const Options& options, std::vector<uint8_t> flightMemory);
  ~CLo4Simulator();

  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // Read them only while the simulator does not serve.
  const std::vector<uint8_t>& FlightMemory() const { return m_flights; }
  const std::vector<uint8_t>& WaypointMemory() const { return m_waypoints; }
  void SetWaypointMemory(std::vector<uint8_t> image) { m_waypoints = std::move(image); }

  int Collisions() const { return m_collisions.load(); }
  int Commands() const { return m_commands.load(); }
  int Syncs() const { return m_syncs.load(); }

 private:
  void Handle(uint8_t byte);
  void Command(uint8_t command);
  void SendBlock(const uint8_t* data, int n);
  bool Send(const uint8_t* data, size_t n);

  Options m_options;
  std::vector<uint8_t> m_flights, m_waypoints;
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_collisions{0}, m_commands{0}, m_syncs{0};
  enum class State { kIdle, kCommand, kReceive } m_state = State::kIdle;
  std::vector<uint8_t> m_pending;
  int64_t m_blockBytes = 0;
  int m_badCrcLeft = 0;
  bool m_hungUp = false;
};

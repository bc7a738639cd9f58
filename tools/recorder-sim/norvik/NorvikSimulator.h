#pragma once
// A recorder of the binary link on the other end of a pseudo-terminal: it
// answers SYN with ACK, serves the info text, the flight directory, the
// memory configuration, selected memory ranges block by block and each
// flight's record-length trailer, from flight images laid out in its memory
// ring. It keeps the waypoint memory and the declaration the host writes
// (with the class text) and serves them back. It counts what a correct host never does (bytes that arrive while it
// is still answering), and can play a recorder behind a variometer, a slow
// one, or a line that is pulled in the middle of a download. As a receiver
// too it sends its fixes while no host has talked to it for 2 s.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tools/recorder-sim/line/SimGpsFeed.h"

class CNorvikSimulator {
 public:
  struct Options {
    bool behindVario = false;     // answers only after "$PFLX0,COLIBRI"
    int paceMs = 0;               // pause between 64-byte pieces of an answer
    int64_t hangupAfter = -1;     // close the line after this many memory bytes
    uint16_t serial = 1297;
    std::string family = "NORVIK";
    std::vector<uint8_t> memoryConfig;  // the answer to 0xD1 when not empty (6 bytes)
    bool gps = false;  // a receiver too: fixes on the line while no host talks to it
    CSourceFlight gpsFlight;  // the fixes played; none: standing still
    int gpsEveryMs = 1000;
    bool gpsReport = false;  // each fix's time printed as it is sent
    // A line that changes bytes: the first spoiledBlocks memory blocks go out
    // with spoiledBytes bytes (from the 100th on) changed after their CRC.
    int spoiledBlocks = 0;
    int spoiledBytes = 1;
  };

  explicit CNorvikSimulator(const Options& options);
  ~CNorvikSimulator();

  // An image of records and its 256-byte trailer, after the flights before it
  // or across the end of the memory ring. False when the image holds no date
  // or no fix, or the memory is full.
  bool AddFlight(const std::vector<uint8_t>& image, bool acrossRingEnd = false);

  // Serves on the master side of a pty until Stop or until the line closes.
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // The images as the host last wrote them (zeros before any write). Read
  // them only while the simulator does not serve.
  const std::vector<uint8_t>& WaypointMemory() const { return m_waypoints; }
  const std::vector<uint8_t>& Declaration() const { return m_declaration; }
  const std::vector<uint8_t>& ClassText() const { return m_classText; }

  int Collisions() const { return m_collisions.load(); }
  int Commands() const { return m_commands.load(); }
  int64_t MemoryBytesSent() const { return m_memorySent.load(); }

  static constexpr uint8_t kFirstPage = 1, kLastPage = 3;
  static constexpr uint32_t kPage = 32768;

 private:
  struct Flight {
    std::vector<uint8_t> trailer;
    uint32_t start = 0, end = 0;  // linear addresses, end may lie past the ring
    uint8_t record[95] = {};
  };
  void Handle(uint8_t byte);
  // The receiver's fix when due and the host has been quiet a while.
  void SendFixIfDue();
  uint64_t LineMs();
  // A host's session holds the receiver's sentences back until it has been
  // quiet this long (its keep-awake syncs come every 900 ms).
  static constexpr uint64_t kHostQuietMs = 2000;
  void Command(uint8_t command);
  bool Send(const std::vector<uint8_t>& bytes, bool memory = false);
  bool SendBlock(std::vector<uint8_t> bytes, bool memory = false);
  // A memory block as the line delivers it: spoiled while blocks to spoil are left.
  void SendMemoryBlock(std::vector<uint8_t> bytes);
  uint8_t MemoryAt(uint32_t linear) const;
  void Selection();
  // Takes the host's block of n bytes and its CRC into target.
  void Receive(std::vector<uint8_t>* target, size_t n, bool acknowledge);
  void Received();

  Options m_options;
  std::vector<uint8_t> m_ring;
  uint32_t m_next;
  std::vector<Flight> m_flights;
  int m_spoiledLeft = 0;
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_collisions{0}, m_commands{0};
  std::atomic<int64_t> m_memorySent{0};
  bool m_awake;
  enum class State { kIdle, kCommand, kSelection, kNmea, kReceive } m_state = State::kIdle;
  std::vector<uint8_t> m_waypoints, m_declaration, m_classText;
  std::vector<uint8_t>* m_receiveTarget = nullptr;
  size_t m_receiveSize = 0;
  bool m_receiveAck = false;
  std::vector<uint8_t> m_pending;
  std::string m_sentence;
  uint32_t m_from = 0, m_to = 0;
  std::vector<uint16_t> m_blockSizes;
  bool m_hungUp = false;
  CSimGpsFeed m_gps;
  uint64_t m_hostSpokeMs = 0;  // the host's last byte that was no NMEA sentence
  // The serving thread's clock (LineMs): quiet enough at the start to send a fix.
  uint64_t m_lineMs = kHostQuietMs;
  uint32_t m_lastTick = 0;
};

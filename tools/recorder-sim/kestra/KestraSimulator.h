#pragma once
// The traffic device with its flight recorder on the master side of a pty:
// "$PFLAP"/"$PFLAC" text commands (identity, pilot data, task), "$PFLAX" into
// binary mode, and there frames for the record list and the IGC files in
// blocks, until EXIT. Options make it hostile for the tests.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drivers/kestra/frame/KestraFrame.h"

struct CKestraSimFlight {
  std::string file;  // the IGC file's name
  std::string info;  // "file|date|takeoff|duration|pilot|..."
  std::string igc;   // the IGC text
};

class CKestraSimulator {
 public:
  static constexpr size_t kBlockSize = 512;

  struct Options {
    bool silent = false;
    bool startInBinary = false;  // left in binary mode by an earlier session
    std::string serial = "DD4711";
    std::string swVersion = "7.2.1";
    std::string hwVersion = "1.1";
    bool noTask = false;          // refuses NEWTASK
    int echoLatitudeOffset = 0;   // thousandths of a minute added to the echoed latitude
    int badCrcBlock = -1;         // this block's first answer has a wrong CRC
    int resizeBlock = -1;         // this block is one byte shorter after its first answer
    int silentFromBlock = -1;     // no answer to anything from this block on
    int hangUpAtBlock = -1;       // the line closes when this block is asked for
    bool badCrcAlways = false;    // every frame answer has a wrong CRC
    bool refuseAll = false;       // every binary request answered with another type than ACK
    bool shortInfo = false;       // record information without its duration
    // Answers only when the host's port runs at the device's rate: textRate in
    // text mode, the rate binary mode was entered at until SETBAUD 4 moves it
    // to 38400 (binaryRate when it starts in binary mode). 0: any rate.
    int textRate = 0;
    int binaryRate = 57600;
  };

  explicit CKestraSimulator(const Options& options);
  ~CKestraSimulator();

  void AddFlight(const CKestraSimFlight& flight);
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // What the pilot data and task commands stored.
  std::map<std::string, std::string> PilotData() const;
  std::vector<std::string> TaskPoints() const;
  int Restarts() const { return m_restarts; }
  bool InBinary() const { return m_binary; }

 private:
  void Handle(uint8_t byte);
  void HandleLine(const std::string& line);
  void HandleFrame(const CKestraFrame& frame);
  void Answer(uint8_t type, uint16_t sequence, const std::vector<uint8_t>& data, bool badCrc = false);
  void SendText(const std::string& body);
  void Write(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> NextBlock();
  // The host's port runs at the rate the device expects.
  bool AtRate() const;

  Options m_options;
  mutable std::mutex m_lock;  // pilot data and task: the serving thread writes, the test reads
  std::vector<CKestraSimFlight> m_flights;
  std::map<std::string, std::string> m_pilot;
  std::vector<std::string> m_task;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<bool> m_binary{false};
  std::atomic<int> m_restarts{0};
  int m_fd = -1;
  int m_rate = 0;  // the device's binary rate
  std::string m_line;
  // Binary receive state.
  bool m_inFrame = false, m_escaped = false;
  std::vector<uint8_t> m_frameBytes;
  int m_selected = -1;
  size_t m_position = 0;
  int m_block = 0;
  std::map<int, int> m_blockAnswers;  // how often each block of the selection was sent
  bool m_sentEof = false;
};

// A flight of the simulator made from an IGC file's text.
bool MakeKestraSimFlight(const std::string& path, CKestraSimFlight& flight, std::string& error);

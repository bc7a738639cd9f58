#pragma once
// A Zander GP940/941 on the master side of a pty: its memory of 1 MB (or
// 0.5 MB) with the flight directory, the waypoint area and route table, the
// flights in the ring from page 3, and the declaration's header and task;
// the identification, battery, memory and declaration commands, with faults
// a test can switch on. The recorder's own flight format is not known here:
// a flight's bytes are the source IGC file's, placed in the ring.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CPelorinSimulator {
 public:
  struct Options {
    std::string id = "K7Q00120.051";  // serial, seal, version (GP941), 1 MB
    bool silent = false;
    int shortReads = 0;         // the first memory reads answered a byte short
    int hangupAfterReads = -1;  // memory reads before the line is closed
    int lateReads = 0;  // the first memory reads followed by 160 bytes a held line delivers late
    bool headerEchoDiffers = false;
    bool taskEchoDiffers = false;
    int firstPage = 15, firstAddress = 0x8000;  // where the first flight starts
  };

  explicit CPelorinSimulator(const Options& options);
  ~CPelorinSimulator();

  // A source flight's file: its bytes go into the ring after the flight
  // before, its first fix gives the directory's start. False without fixes.
  bool AddFlight(const std::string& igcText);
  void SetDirectoryEntry(int index, const std::vector<uint8_t>& entry);
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  int Pages() const { return m_pages; }
  int MemoryReads() const { return m_reads.load(); }
  // Copies under the simulator's lock.
  std::vector<uint8_t> Memory(int page, int address, int length) const;
  std::vector<uint8_t> Header() const;
  std::vector<uint8_t> TaskBody() const;

 private:
  void Handle(const uint8_t* bytes, size_t count);
  void Command();
  void Send(const std::vector<uint8_t>& bytes);
  // After an answer: what a stalled link held, in bursts with gaps.
  void SendLate();
  size_t Needed() const;

  Options m_options;
  int m_pages = 16;
  mutable std::mutex m_lock;
  std::vector<uint8_t> m_memory;
  std::vector<uint8_t> m_header;
  std::vector<uint8_t> m_task;  // the last task command's points
  int m_flights = 0;
  int64_t m_ringPosition = 0;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_reads{0};
  int m_fd = -1;
  bool m_hungUp = false;
  std::vector<uint8_t> m_command;
  bool m_writing = false;  // gathering the data of a memory write
  uint32_t m_lastByte = 0;
};

#pragma once
// An NT Easy flight recorder on the other end of a pseudo-terminal: "$NT"
// sentences with XOR checksums; its tracks are IGC files, sent line by line,
// each line numbered 0 to 9 and waiting for the host's acknowledgement.
//
// Hostile behaviour for the tests: silence, wrong checksums, an
// identification without fields or without its last status, a line out of
// sequence, a line pulled in the middle of a track, an endless track list.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CQuorraSimulator {
 public:
  struct Options {
    std::string serial = "1234", hardware = "1.2", software = "3.04";
    bool silent = false;
    bool badChecksums = false;
    bool shortIdentification = false;  // "$NT800" without its texts
    bool noReadyStatus = false;        // never status 5
    int outOfSequenceLine = -1;        // this line (0 for the first) carries the wrong number
    int hangupAfterLines = -1;         // closes the line after this many track lines
    bool endlessList = false;          // track records without end
  };

  explicit CQuorraSimulator(const Options& options);
  ~CQuorraSimulator();
  // An IGC text as a track; false without date and fixes.
  bool AddTrack(const std::string& igc, const std::string& pilot, const std::string& glider);

  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // Safe while it serves.
  int Acknowledged() const;
  bool Cancelled() const;

 private:
  struct Track {
    uint32_t start = 0, end = 0;
    std::string pilot, glider;
    std::vector<std::string> lines;
  };
  void Loop(int fd);
  void Sentence(const std::string& body);
  void Send(const std::string& body);
  void SendLine();
  void HangUp();

  Options m_options;
  std::vector<Track> m_tracks;
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::string m_line;
  // The download in progress.
  int m_track = -1;
  size_t m_next = 0;
  int m_linesSent = 0;
  mutable std::mutex m_lock;
  int m_acknowledged = 0;
  bool m_cancelled = false;
  bool m_hungUp = false;
};

#pragma once
// An EW microRecorder on the master side of a pty: STX asks for its user
// text, which it sends from a line of dashes on and ends with DC3; CAN, the
// lines of a new text and ETX replace it. SYN keeps it awake.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CMarloSimulator {
 public:
  struct Options {
    bool silent = false;
    bool stopMidLine = false;  // DC3 inside the last line
  };

  explicit CMarloSimulator(const Options& options);
  ~CMarloSimulator();

  // The user text, one line each.
  void SetText(const std::vector<std::string>& lines);
  std::vector<std::string> Text() const;
  static std::vector<std::string> SampleText();

  void Start(int fd);
  void Stop();
  void Serve(int fd);
  int KeepAwakes() const { return m_syn.load(); }
  int Uploads() const { return m_uploads.load(); }

 private:
  void Handle(uint8_t byte);

  Options m_options;
  mutable std::mutex m_lock;  // the text: the serving thread writes, the test reads
  std::vector<std::string> m_text;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_syn{0}, m_uploads{0};
  int m_fd = -1;
  bool m_receiving = false;
  std::string m_line;
  std::vector<std::string> m_incoming;
};

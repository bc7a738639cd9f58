#pragma once
// A Cambridge 302 recorder (or a CNv vario) on the other end of a
// pseudo-terminal: commands ended by a carriage return, answers with short
// heads (length, command XOR, payload XOR) or long ones (16-bit length,
// command XOR, 16-bit sum). Its flights are IGC files, served in blocks as
// they are; it keeps the waypoints, the declared task and the pilot and
// glider records the host writes.
//
// Hostile behaviour for the tests: silence, wrong sums, answers cut short,
// a line pulled in the middle of a flight, wake-ups missed after a rate change.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class CC302Simulator {
 public:
  struct Options {
    std::string serial = "J7Q", second = "302SIM";  // a second id beginning with "C" is a CNv
    uint32_t blockSize = 512;
    bool silent = false;
    bool badSums = false;       // every long answer has a wrong sum
    bool shortAnswers = false;  // every answer cut to half
    int hangupAfterBlocks = -1;
    int missWakesAfterRate = 0;  // wake-ups let pass after each rate change
  };
  struct Flight {
    std::string file;  // the IGC text
    int start[6] = {}, end[6] = {};
    std::string pilot;
  };
  struct Waypoint {
    uint32_t latitude = 0, longitude = 0;  // recorder units
    int elevation = 0, flags = 0;
    std::string name, description;
  };
  struct Point {
    uint32_t latitude = 0, longitude = 0;
    std::string name;
  };

  explicit CC302Simulator(const Options& options);
  ~CC302Simulator();
  // An IGC text as a stored flight; false without date and fixes.
  bool AddFlight(const std::string& igc);

  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // What it holds; read while it does not serve.
  const std::vector<Waypoint>& Waypoints() const { return m_waypoints; }
  const std::vector<Point>& Task() const { return m_task; }
  std::string PilotName() const;
  std::string GliderId() const;
  int Rate() const { return m_rate; }

 private:
  void Loop(int fd);
  void Take(const uint8_t* bytes, size_t n);
  void Command(const std::string& line);
  void Send(std::vector<uint8_t> bytes);
  void Short(const std::string& command, const std::vector<uint8_t>& payload);
  void Long(const std::string& command, std::vector<uint8_t> payload, size_t length);
  void Block(const std::string& command, bool repeat);

  Options m_options;
  std::vector<Flight> m_flights;
  std::vector<Waypoint> m_waypoints;
  std::vector<Point> m_task, m_newTask;
  std::vector<uint8_t> m_pilot, m_glider;
  int m_rate = 4800;
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::string m_line;
  int m_selected = -1;
  size_t m_at = 0, m_last = 0;
  int m_blocks = 0;
  int m_missWakes = 0;
  bool m_hungUp = false;
};

// Recorder units of "DDMM.mmmmN" / "DDDMM.mmmmE".
uint32_t C302Units(const std::string& text, int degreeDigits);

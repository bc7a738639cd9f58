#pragma once
// A Braeuniger or Flytec instrument on the master side of a pty: "$PBR"
// sentences, each answered between XOFF and XON, with its flights as IGC
// text, its waypoints and routes, and faults a test can switch on.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CHalvexSimulator {
 public:
  struct Options {
    std::string pilot = "JOHN DOE", serial = "12345";
    bool silent = false;
    bool noXoff = false;        // answers, but never pauses the host
    std::string flightLine;     // replaces the flight list's lines
    int hangupAfterLines = -1;  // lines of a flight before the line is closed
    int quietAfterLines = -1;   // lines of a flight before the line goes quiet, open, without XON
    bool zeroInFlight = false;  // the first flight's fifth byte is a zero
    std::vector<int> deleteDelaysMs;  // the XON after each waypoint delete comes this late
  };
  struct Waypoint {
    std::string latitude, north, longitude, east, name, altitude;
  };
  struct Route {
    std::string name;
    std::vector<std::string> points;
  };

  explicit CHalvexSimulator(const Options& options);
  ~CHalvexSimulator();

  // A source flight's IGC text, listed by its first and last fix. False
  // without fixes.
  bool AddFlight(const std::string& igcText);
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // Copies under the simulator's lock.
  std::vector<Waypoint> Waypoints() const;
  std::vector<Route> Routes() const;
  int Deletes() const { return m_deletes.load(); }

 private:
  struct Flight {
    std::string text, listLine;
  };
  void Command(const std::string& line);
  void Send(const std::string& bytes);
  void Sentence(const std::string& body);

  Options m_options;
  mutable std::mutex m_lock;
  std::vector<Flight> m_flights;
  std::vector<Waypoint> m_waypoints;
  std::vector<Route> m_routes;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_deletes{0};
  int m_fd = -1;
  bool m_hungUp = false;
  std::string m_line;
};

#pragma once
// An Aircotec XC Trainer on the master side of a pty. It sends only when its
// pilot starts a transfer (Transfer, or each PilotPress the next of
// Options::transfers): a flight as hex-text records, its waypoints or its
// route as frames, each resent until the host acknowledges it. Frames the
// host sends are kept and acknowledged. Faults a test can switch on.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drivers/sulvane/records/SulvaneRecords.h"

class CSulvaneSimulator {
 public:
  enum class Kind { kFlight, kWaypoints, kRoute };
  struct Options {
    uint16_t serial = 1234;
    std::string type = "Ixc";  // "?xc" an XC Trainer, "??n" a Top Navigator
    std::vector<Kind> transfers = {Kind::kFlight};  // what PilotPress starts, in turn
    bool silent = false;             // sends nothing, acknowledges nothing
    bool badHeaderChecksum = false;
    int badFixAt = -1;               // that fix's checksum is wrong
    int shortFixAt = -1;             // that fix comes 20 bytes long, the next ones at once after it
    long stopAfterBytes = -1;        // a flight's transfer stalls after that many bytes: the line stays silent
    int hangupAfterFixes = -1;       // the line closed after that many fixes
    bool endless = false;            // fixes without end after the flight's
    int fixesAnnounced = -1;         // the header's count, when not the flight's
    bool badAck = false;             // acknowledgements with a wrong XOR
    bool badFirstFrame = false;      // the first waypoint frame goes out once with a wrong XOR
    int routeAnnounced = -1;         // the route frame's count, when not the route's
  };

  explicit CSulvaneSimulator(const Options& options);
  ~CSulvaneSimulator();

  // A source flight's IGC text; false without fixes, before 2000 or after
  // 2099, or longer than the records' 18 hours.
  bool AddFlight(const std::string& igcText);
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // The pilot starts a transfer; served by the line's thread.
  void Transfer(Kind kind);
  void PilotPress();
  int TransfersDone() const { return m_done.load(); }

  // Copies under the simulator's lock.
  std::vector<sulvane::CSulvaneWaypointRec> Waypoints() const;
  std::vector<sulvane::CSulvaneWaypointRec> Route() const;
  void SetWaypoints(const std::vector<sulvane::CSulvaneWaypointRec>& waypoints);

 private:
  struct Flight {
    sulvane::CSulvaneHeader header;
    std::vector<sulvane::CSulvaneFix> fixes;
  };
  void Take(const char* bytes, size_t n);
  void Frame(const std::string& frame);
  void Send(const std::string& bytes);
  void SendAck();
  void SendFlight();
  // Sends the frame until the host acknowledges it (five tries); false when it never did.
  bool SendAcknowledged(const std::string& body, bool spoilFirst);
  bool WaitAck(int ms);
  void Serve(Kind kind);

  Options m_options;
  mutable std::mutex m_lock;
  std::vector<Flight> m_flights;
  size_t m_nextFlight = 0;
  std::vector<sulvane::CSulvaneWaypointRec> m_waypoints, m_route;
  int m_routeExpected = 0;
  int64_t m_lastFrameMs = 0;
  std::vector<Kind> m_requests;
  size_t m_nextPress = 0;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_done{0};
  int m_fd = -1;
  bool m_hungUp = false;
  bool m_acked = false;
  std::string m_input;
};

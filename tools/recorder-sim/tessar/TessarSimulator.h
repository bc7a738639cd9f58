#pragma once
// A handheld GPS receiver of the binary link on the other end of a
// pseudo-terminal: it answers the product request with its product data and
// protocol array, takes rate changes, tells its unit id, streams its
// waypoints, routes and tracks on request (each packet waiting for the host's
// acknowledgement) and keeps what the host uploads, one waypoint a name as the
// receiver does (a waypoint sent again overwrites itself). It listens only while the
// host's line runs at its own rate, so a host at the wrong speed meets a
// silent receiver. Its tracks are made from IGC source flights.
//
// Hostile behaviour for the tests: silence, corrupt checksums, records cut
// short, size bytes beyond the frame, a frame that never ends, a line pulled
// in the middle of a stream.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

struct CSourceFlight;

class CTessarSimulator {
 public:
  struct Options {
    int productId = 999;  // not in the built-in table: the protocol array decides
    int softwareVersion = 310;
    std::string description = "TESSAR SIM 60";
    uint32_t unitId = 3456789012u;
    bool protocolArray = true;
    int waypointType = 108, routeHeaderType = 201, routeLinkType = 210;
    int trackHeaderType = 310, trackPointType = 301;
    int rate = 9600;          // the rate it listens at first
    int highestRate = 115200; // answers a request above it with this rate
    bool lineTime = false;    // bytes take their time on the line at the rate
    // Hostile.
    bool silent = false;
    int corruptEvery = 0;     // every n-th frame it sends has a wrong checksum
    bool shortRecords = false;  // records cut to half their length
    bool oversizeFrames = false;  // record frames claim more bytes than they carry
    bool endlessFrame = false;  // answers a transfer with a frame that never ends
    int hangupAfter = -1;     // closes the line after this many streamed records
    // Timing: the acknowledgement of this uploaded waypoint (0: the first)
    // comes only after the host, its wait over, has sent the waypoint again.
    int lateAckWaypoint = -1;
    int lateAckRoutePoint = -1;  // the same for an uploaded route point
  };

  struct Route {
    std::vector<uint8_t> header;
    std::vector<std::vector<uint8_t>> points, links;
  };

  explicit CTessarSimulator(const Options& options);
  ~CTessarSimulator();

  // A source flight becomes one track: a header named after the pilot and a
  // point per fix (position, time, GNSS altitude).
  void AddTrack(const CSourceFlight& flight);
  void AddWaypoint(const std::vector<uint8_t>& record) { m_waypoints.push_back(record); }

  void Start(int fd);
  void Stop();
  void Serve(int fd);

  // What the host uploaded last (and what the receiver serves back). Read
  // only while the simulator does not serve.
  const std::vector<std::vector<uint8_t>>& Waypoints() const { return m_waypoints; }
  const std::vector<Route>& Routes() const { return m_routes; }
  int Rate() const { return m_rate.load(); }
  int64_t BytesIn() const { return m_bytesIn.load(); }
  int64_t BytesOut() const { return m_bytesOut.load(); }
  // Acknowledgements held back by lateAckWaypoint or lateAckRoutePoint.
  int LateAcks() const { return m_lateAcks.load(); }
  // NAKs the host answered its frames with.
  int Naks() const { return m_naks.load(); }
  bool PoweredOff() const { return m_off.load(); }

 private:
  struct Packet {
    uint8_t id = 0;
    std::vector<uint8_t> data;
    bool ok = false;
  };
  bool ReadPacket(Packet& packet, int timeoutMs);
  bool Send(uint8_t id, const std::vector<uint8_t>& data, bool record = false);
  bool SendAcknowledged(uint8_t id, const std::vector<uint8_t>& data, bool record = false);
  void Reply(uint8_t kind, uint8_t id);
  void Handle(const Packet& packet);
  void Command(int command);
  void Stream(int commandId, const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& records);
  void TakeUpload(const Packet& packet);
  void KeepWaypoint(const std::vector<uint8_t>& record);
  void StartRoute(const std::vector<uint8_t>& header);
  bool HoldsAck(const Packet& packet);
  void AnswerLate(const Packet& packet);
  bool LineAtRate() const;
  void PaceIn(size_t bytes);
  void PaceOut(size_t bytes);

  Options m_options;
  std::vector<std::vector<uint8_t>> m_waypoints;
  std::vector<Route> m_routes;
  std::vector<std::pair<std::vector<uint8_t>, std::vector<std::vector<uint8_t>>>> m_tracks;  // header, points
  // An upload in progress.
  std::vector<std::vector<uint8_t>> m_upWaypoints;
  std::map<std::wstring, size_t> m_upNames;  // name -> its place in m_upWaypoints
  int m_upCount = 0;  // waypoint packets of the upload, repeats too
  int m_upRoutePoints = 0;  // route point packets of the upload, repeats too
  std::vector<Route> m_upRoutes;
  size_t m_upRoute = 0;  // the route its points go to
  int m_fd = -1;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_rate;
  std::atomic<int64_t> m_bytesIn{0}, m_bytesOut{0};
  std::atomic<int> m_naks{0};
  std::atomic<int> m_lateAcks{0};
  std::atomic<bool> m_off{false};
  std::vector<uint8_t> m_input;
  int m_framesSent = 0;
  int m_streamed = 0;
  bool m_hungUp = false;
  double m_lineInFree = 0;  // seconds on the steady clock
};

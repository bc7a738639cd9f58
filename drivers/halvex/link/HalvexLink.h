#pragma once
// The link to a Braeuniger or Flytec instrument: "$PBR" sentences at 57600
// bit/s, paced by the instrument's XOFF after each command and XON when it
// takes the next, which the link follows itself. All calls run on the host's
// calling thread.
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/text/LinkProgress.h"
#include "drivers/halvex/records/HalvexRecords.h"

class CDrvPort;
class CStrm;

namespace halvex {

inline constexpr int kErrNoPortObject = -3;
inline constexpr int kErrNoXoff = -8;
inline constexpr int kErrNotConnected = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrStillXoff = -16;
// An answer that stopped before the instrument's XON: it is incomplete.
inline constexpr int kErrAnswerCut = -17;
inline constexpr int kErrNoAnswer = -20;
inline constexpr int kErrStream = -6;

// Minimum lengths of the instrument's lines.
inline constexpr size_t kIdentityLine = 51, kFlightLine = 44, kWaypointLine = 65, kRouteLine = 39,
                        kRoutePointLine = 46;

class CHalvexLink : public CLinkProgress {
 public:
  CHalvexLink();
  ~CHalvexLink();
  CHalvexLink(const CHalvexLink&) = delete;
  CHalvexLink& operator=(const CHalvexLink&) = delete;

  // "COM1:57600,N,8,1,---".
  int Open(const std::wstring& portDescription);
  int Close();
  // Close, the callback forgotten, the records emptied.
  void Disconnect();
  bool IsConnected() const;
  const std::string& Serial() const { return m_serial; }
  const std::string& Pilot() const { return m_pilot; }

  // A sentence ending in '*': its checksum and CR LF appended, sent when the
  // instrument took the last one, and its XOFF awaited.
  int SendCommand(const std::string& sentence);
  // One line into line (empty when none came): at least minimum bytes ending
  // in LF, or what came before the time ran out. The last read's result.
  int ReadLine(std::string& line, size_t minimum, uint32_t timeoutMs);

  int ReadFlightList();
  const std::vector<std::unique_ptr<CHalvexFlightRec>>& Flights() const { return m_flights; }
  int ReadFlight(int track, CStrm& out);
  // The waypoints, then the routes.
  int ReadWaypoints();
  int ReadRoutes();
  // Everything on the instrument deleted, then the records sent.
  int WriteAll();

  std::vector<std::unique_ptr<CHalvexWaypointRec>> m_waypoints;
  std::vector<std::unique_ptr<CHalvexRouteRec>> m_routes;

 private:
  void Reset();
  int Identify();
  // The port's next byte, from what the last read brought first; got false
  // when none came within waitMs.
  int NextByte(uint8_t& byte, bool& got, uint32_t waitMs);
  int DeletePasses();

  std::unique_ptr<CDrvPort> m_port;
  std::wstring m_portText;
  bool m_identified = false;
  bool m_xon = true;
  std::string m_serial, m_pilot;
  std::vector<std::unique_ptr<CHalvexFlightRec>> m_flights;
  std::string m_pending;
  size_t m_pendingAt = 0;
};

}  // namespace halvex

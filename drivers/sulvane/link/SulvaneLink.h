#pragma once
// The link to an XC Trainer or Top Navigator: the instrument pushes, the host
// listens. A flight comes as hex-text records after the pilot starts the
// transfer on the instrument and is kept here as IGC text until the next one;
// waypoints and the route travel as binary frames at 9600 bit/s, each good
// frame acknowledged with "@@OK". All calls run on the host's calling thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/io/StrmHeap.h"
#include "drivers/framework/text/LinkProgress.h"
#include "drivers/sulvane/records/SulvaneRecords.h"

class CDrvPort;
class CStrm;

namespace sulvane {

inline constexpr int kErrNoPortObject = -3;
inline constexpr int kErrNotConnected = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrBadAck = -12;
inline constexpr int kErrShortFrame = -18;
inline constexpr int kErrNoData = -20;

// More than any instrument sends: a device that never stops is cut off.
inline constexpr int kMostFixes = 0xFFFF;
inline constexpr size_t kMostWaypointFrames = 1000;

struct CSulvaneFlightRec {
  std::string flid, file, pilot;
  double takeoff = 0, landing = 0;  // day numbers
};

class CSulvaneLink : public CLinkProgress {
 public:
  CSulvaneLink();
  ~CSulvaneLink();
  CSulvaneLink(const CSulvaneLink&) = delete;
  CSulvaneLink& operator=(const CSulvaneLink&) = delete;

  // "COM1:19200,N,8,1,---": the port opened; the instrument is not asked anything.
  int Open(const std::wstring& portDescription);
  int Close();
  // Close, the callback forgotten.
  void Disconnect();
  bool IsConnected() const;
  // "/" after an open, the serial number of the last flight received after it.
  const std::string& Serial() const { return m_serial; }

  // The bytes, their XOR from index 2 on, CR LF; -18 below 3 bytes.
  int SendFrame(const std::string& bytes);

  // Waits up to 10 s for the pilot's flight transfer and keeps it as IGC text.
  int ReceiveFlight();
  const std::vector<std::unique_ptr<CSulvaneFlightRec>>& Flights() const { return m_flights; }
  // The flight of the last ReceiveFlight; -20 when none was received.
  int CopyFlight(CStrm& out);
  // Why that flight is cut off (its file marked so), empty when it came whole.
  const std::string& CutOff() const { return m_cut; }

  // At 9600 bit/s, the port's own rate again after.
  int ReadWaypoints();
  int WriteWaypoints();
  int ReadRoute();
  int WriteRoute();
  std::vector<std::unique_ptr<CSulvaneWaypointRec>> m_waypoints;

 private:
  void Reset();
  int ReadTimed(void* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs);
  void FlushInput();
  int ReceiveFixes(const CSulvaneHeader& header, double& last);
  bool LineStaysSilent();
  void NoteCut(int fixes, int announced, bool insideRecord);
  int ReceiveWaypoints(bool waitFirst, int total);
  int SendAll();
  // Runs transfer at 9600 bit/s after a flush and puts the rate back.
  int AtFrameSpeed(const std::function<int()>& transfer);

  std::unique_ptr<CDrvPort> m_port;
  bool m_connected = false;
  std::string m_serial;
  CStrmHeap m_flight;
  std::string m_cut;
  std::vector<std::unique_ptr<CSulvaneFlightRec>> m_flights;
};

}  // namespace sulvane

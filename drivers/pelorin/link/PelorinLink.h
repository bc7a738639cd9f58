#pragma once
// The link to a Zander GP940/941 at 9600 bit/s: one-byte commands for the
// identification and the batteries, reads and writes of the memory by page
// and address, and the declaration's header and task. No command carries a
// checksum: an answer is good when it is whole. All calls run on the host's
// calling thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/text/LinkProgress.h"
#include "drivers/pelorin/memory/PelorinMemory.h"

class CDrvPort;
class CStrm;

namespace pelorin {

inline constexpr int kErrNoPortObject = -3;
inline constexpr int kErrNoPort = -8;
inline constexpr int kErrNotConnected = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrDeclarationDiffers = -12;
inline constexpr int kErrShort = -20;
inline constexpr int kErrArgument = -1000;
inline constexpr int kErrFlightId = -1001;
inline constexpr int kErrLength = -1005;
inline constexpr int kErrStream = -6;

// Progress of a multi-step operation: the steps done and their count.
struct SSteps {
  int done = 0, total = 1;
};

class CPelorinLink : public CLinkProgress {
 public:
  CPelorinLink();
  ~CPelorinLink();
  CPelorinLink(const CPelorinLink&) = delete;
  CPelorinLink& operator=(const CPelorinLink&) = delete;

  void SetShowAllLogs(bool on) { m_showAllLogs = on; }

  int Open(const std::wstring& portText);
  int Close();
  bool IsConnected() const;
  const std::wstring& Identification() const { return m_identification; }
  const std::wstring& Serial() const { return m_serial; }
  // The serial as the IGC short names carry it.
  uint16_t SerialValue() const;
  int Pages() const { return m_pages; }

  // One command and its answer of length bytes, up to three tries; data,
  // when given, goes out as a second write.
  int Transfer(const std::vector<uint8_t>& command, uint8_t* answer, uint32_t length, uint32_t timeoutMs,
               bool cancelCheck, const std::vector<uint8_t>* data = nullptr);
  // Reads length bytes from the position on in chunks, the flight ring
  // wrapping back to its first page; steps counts a chunk each.
  int ReadMemory(int page, int address, int64_t length, std::vector<uint8_t>& out, SSteps& steps);
  int WriteMemory(int page, int address, const uint8_t* bytes, size_t count);

  int ReadFlightList();
  const std::vector<CPelorinFlight>& Flights() const { return m_flights; }
  // The raw bytes of flight index (from 0) into out.
  int ReadFlight(int index, CStrm& out);

  int ReadHeader();
  const CPelorinHeader& Header() const { return m_header; }
  int ReadWaypoints();
  int WriteWaypoints();
  int ReadDeclaration();
  int WriteDeclaration(const CPelorinHeader& header, const CPelorinTask& task);
  const CPelorinTask& Task() const { return m_task; }

  // The device waypoints and the route table, read or to be written.
  std::vector<CPelorinWaypoint> m_waypoints;
  CPelorinRouteTable m_routes;
  // Read: the waypoint of each record (the route table's numbers count
  // records, unused ones too); -1 for an unused record.
  std::vector<int> m_recordWaypoint;

 private:
  void Reset();
  // A cancel answered to an operation before ends that one, not the next.
  void Begin() { ClearCancel(); }
  int Identify();
  int ReadAnswer(uint8_t* answer, uint32_t length, uint32_t timeoutMs, uint32_t& got);
  void DrainBefore(uint32_t length);
  void DrainAfter(const std::vector<uint8_t>& command);
  int WriteBytes(const std::vector<uint8_t>& bytes);
  int Pause(int milliseconds, int percent);

  std::unique_ptr<CDrvPort> m_port;
  bool m_showAllLogs = false;
  bool m_connected = false;
  std::wstring m_serial, m_identification;
  int m_pages = 16;
  bool m_gp940 = false;
  std::vector<CPelorinFlight> m_flights;
  bool m_directoryRead = false;
  CPelorinHeader m_header;
  bool m_headerRead = false;
  CPelorinTask m_task;
};

}  // namespace pelorin

#pragma once
// The link of the receivers on a thread of its own, "TesDev". The device
// class hands it one command at a time (DoCommand) and waits until it is idle
// again, with a time-out that restarts whenever the transfer moves. The
// thread runs the command, then keeps reading the port and dispatching what
// arrives, so a receiver that streams records after a request is served.
//
// Shared state: the command state, the cancel flag, the callback, the
// activity tick, the texts and the received lists are guarded by m_lock (the
// thread files each received record under it; the host reads the lists under
// it). The lists to send and the protocol numbers are written by one side
// while the other waits in DoCommand.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/thread/StepTimer.h"
#include "drivers/tessar/link/TessarTables.h"
#include "drivers/tessar/records/TessarRecords.h"
#include "platform/os/thread/sync.h"

class CDrvPort;

namespace tessar {

// Results of the link.
inline constexpr int kErrNoPort = -3;
inline constexpr int kErrNotAcknowledged = -8;
inline constexpr int kErrNoContact = -9;
inline constexpr int kErrCommandTimeout = -13;
inline constexpr int kErrRequest = -14;
inline constexpr int kErrNotEncodable = -18;
inline constexpr int kErrNotIdle = -19;
inline constexpr int kErrRate = -20;
inline constexpr int kErrNoThread = -1000;

// Holds a critical section for a scope.
class Hold {
 public:
  explicit Hold(plat::CriticalSection& lock) : m_lock(lock) { m_lock.Enter(); }
  ~Hold() { m_lock.Leave(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  plat::CriticalSection& m_lock;
};

// The rates the link tries, highest first.
inline constexpr int kRates[6] = {115200, 57600, 38400, 28800, 19200, 9600};

enum Command {
  cmdNoChange = 0, cmdIdle, cmdOpen, cmdClose, cmdReadWaypoints, cmdWriteWaypoints, cmdReadRoutes,
  cmdWriteRoutes, cmdReadTracks, cmdWriteTracks, cmdGetWP, cmdGetRoute, cmdGetTrack, cmdShutDown
};
std::string CommandName(int command);

class CTesDevThread : public CDrvWorkerThread {
 public:
  // Set by the device class before each open.
  struct Settings {
    std::wstring port;
    int usbBufSize = 102400;
    bool autoRate = false;
    bool showNames = true;
    int splitMode = 0;
    int splitSecs = 180;
    int highestRate = 57600;
  };

  CTesDevThread();
  ~CTesDevThread() override;

  // Taken by the thread at its next step.
  void SetSettings(const Settings& settings);
  int DoCommand(Command command, uint32_t timeoutMs);
  void Cancel();
  void SetProgress(DrvProgressCallback callback);

  // Read after a command has returned, holding ListLock: a receiver may send
  // records on its own while the link idles, and the thread files them under it.
  plat::CriticalSection& ListLock() const { return m_lock; }
  const WaypointList& ReceivedWaypoints() const { return m_rxWaypoints; }
  const RouteList& ReceivedRoutes() const { return m_rxRoutes; }
  const TrackList& ReceivedTracks() const { return m_rxTracks; }
  WaypointList& WaypointsToSend() { return m_txWaypoints; }
  RouteList& RoutesToSend() { return m_txRoutes; }
  std::wstring ProductDescription() const;
  std::wstring UnitIdText() const;
  int ProductId() const { return m_productId; }
  const Protocols& GetProtocols() const { return m_protocols; }

 protected:
  void DrvStep() override;

 private:
  // Link layer.
  bool BuildPacket(int index, const uint8_t* data, int length, int& frameLength);
  bool BuildCommand(int command, int& frameLength);
  bool SendPacket(int frameLength, bool waitForAck, uint32_t timeoutMs = 300, int tries = 3);
  void SendAckNak();
  bool ReadPort(uint32_t waitMs);
  bool FindFrame(size_t& end);
  bool ParseFrame(size_t end, bool acknowledge);
  bool WaitForBlock(int index1, int index2, uint32_t timeoutMs, bool restartOnData, bool acknowledge);
  // Builds and sends a packet or command with acknowledgement; false when it
  // does not exist or was not acknowledged.
  bool SendData(int index, const std::vector<uint8_t>& data, int tries = 3);
  bool SendCommand(int command, bool waitForAck, int tries = 3);
  bool CancelRequested();
  void Touch();
  uint32_t DataU32(size_t at) const;

  // Connection.
  int OpenLink();
  int CloseLink();
  int ContactAt(const std::wstring& name, int rate, const std::wstring& rest, int target, int& end);
  int NegotiateRate(const std::wstring& name, const std::wstring& rest, int target, int& end);
  bool PingTwice();
  bool ApplyProtocols();

  // Commands and reception.
  void ProcessReceived(int& next);
  int Request(int command);
  int SendWaypoints();
  int SendRoutes();
  bool SendRoute(const CTessarRoute& route, int number, bool links, int& result, bool& repeated);
  int FinishUpload(int command, bool cancelled, int result);
  int TurnOff();
  void StartRoute();
  void DecodeWaypoint();
  void DecodeRouteHeader();
  void DecodeRouteLink();
  void DecodeTrackHeader();
  void DecodeTrackPoint();
  void ClearCurrent();

  // Progress.
  int Progress(int value, int code);
  void ProgressPercent(int done, int total);
  void ProgressReceived(int count);
  void ProgressSent(int count);

  Settings m_settings;  // "TesDev" only
  mutable plat::CriticalSection m_lock;
  // Guarded by m_lock; the command state's changes are told on m_stateChanged.
  std::condition_variable_any m_stateChanged;
  Settings m_newSettings;
  bool m_settingsChanged = false;
  int m_command = cmdIdle;
  bool m_cancel = false;
  int m_result = kErrNotIdle;
  DrvProgressCallback m_callback = nullptr;
  uint32_t m_activity = 0;

  // "TesDev" only.
  std::wstring m_openPort;
  int m_openBufSize = -1;
  std::unique_ptr<CDrvPort> m_port;
  bool m_resetTo9600 = false;
  int m_productId = -1, m_softwareVersion = 0;
  Protocols m_protocols;
  int32_t m_packetIds[kPacketCount];
  int32_t m_commandIds[kCommandCount];
  std::vector<uint8_t> m_send;
  bool m_sendIsPowerOff = false;
  int m_writes = 0;  // of the frame the last SendPacket sent
  std::vector<uint8_t> m_receive;
  int m_lastIndex = -1;
  std::vector<uint8_t> m_data;
  int m_replyId = -1, m_replyKind = -1;  // kind 0 ACK, 1 NAK
  int m_resends = 0;
  int m_planned = 0, m_received = 0;
  int m_plannedSends = 0, m_sent = 0;
  WaypointList* m_target = nullptr;
  LinkList* m_links = nullptr;
  int m_recordType = -1;
  CTessarTrack* m_track = nullptr;
  std::wstring m_description, m_unitIdText;
  uint32_t m_unitId = 0;
  WaypointList m_rxWaypoints, m_txWaypoints;
  RouteList m_rxRoutes, m_txRoutes;
  TrackList m_rxTracks;
};

}  // namespace tessar

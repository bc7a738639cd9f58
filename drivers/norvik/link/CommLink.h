#pragma once
// The link to a recorder of the binary protocol: owns the serial port, syncs
// with SYN/ACK, sends one-byte commands, reads and writes CRC-closed blocks,
// keeps an idle recorder awake from its own "Awake" thread, and reads the
// flight directory and flight memory.
//
// One lock serialises every use of the port: a transfer holds it from its
// first command to its last, and the keep-awake thread syncs only while it
// holds it, so the two never talk to the recorder at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/norvik/flights/FlightDirectory.h"

class CDrvPort;
class CStrm;
class CKeepAwakeThread;
namespace nvk {
struct CNvkDeclarationImage;
}

class CCommLink {
 public:
  CCommLink();
  ~CCommLink();
  CCommLink(const CCommLink&) = delete;
  CCommLink& operator=(const CCommLink&) = delete;

  // Connection. portText: "COM1:19200".
  int Open(const std::wstring& portText, int timeoutMs, bool vario);
  int Close();
  // Close, then forget the callback; before the link is destroyed.
  void Disconnect();
  bool IsConnected() const;
  std::wstring GetDeviceName() const;
  std::wstring GetSerialText() const;
  void SetProgress(DrvProgressCallback callback) { m_callback = callback; }

  // Flights.
  int ReadFlightList();
  const std::vector<CNvkDirectoryRecord>& GetFlightList() const { return m_flights; }
  // The flight's memory image (memory range and trailer) in the download buffer.
  int ReadFlightMemory(int index);
  const std::vector<uint8_t>& GetDownload() const { return m_download; }
  // IGC text of a memory image; negative when the image is unreadable, with
  // what was wrong in damage (when given) for a damaged one.
  int ConvertFlightToIgc(CStrm& out, CStrm& in, std::string* damage = nullptr);

  // The waypoint memory (waypoint and route tables) and the declaration, each
  // read or written as one block.
  int ReadWaypointMemory(std::vector<uint8_t>& image);
  int WriteWaypointMemory(const std::vector<uint8_t>& image);
  int ReadDeclaration(nvk::CNvkDeclarationImage& image);
  int WriteDeclaration(const nvk::CNvkDeclarationImage& image);

  // Protocol primitives (results 0 or a negative code).
  int Write(const uint8_t* bytes, uint32_t count, uint32_t* written);
  int Read(uint8_t* buffer, uint32_t max, uint32_t* got, uint32_t waitMs);
  int ReadByte(uint8_t& byte, uint32_t timeoutMs);
  int WaitAck(uint32_t timeoutMs);
  int PutByte(uint8_t byte);
  int SendSync(int count);
  int KeepAwake(uint32_t timeoutMs, bool withProgress);
  int SendCommand(uint8_t command);
  // n data bytes and their CRC into the block buffer; n or a negative code.
  int ReadBlock(int n, int64_t base, int64_t total, bool withProgress, uint32_t timeoutMs);
  const uint8_t* GetBlock() const { return m_block.data(); }
  int WriteBlock(const uint8_t* bytes, int n, bool withProgress);
  int SendNmea(const std::string& body);
  void Wait(uint32_t ms, int& result);
  int Progress(int percent, int code);
  int ProgressPercent(int64_t done, int64_t total);
  void KeepAwakeOn();
  void KeepAwakeOff();
  // One step of the "Awake" thread.
  void KeepAwakeStep();

 private:
  using Lock = std::unique_lock<std::recursive_mutex>;
  void ResetState();
  void DrainAnswer(uint32_t limitMs);
  int OpenPort(const std::wstring& portText);
  int EnterPassThrough();
  void LeavePassThrough();
  int SendPassThrough(const char* sentence);
  int ReadInfo();
  void StopKeepAwake();
  int ReadMemoryConfig();
  int ReadFlightRecord(const CNvkDirectoryRecord& record);
  int ReadMemoryRange(uint32_t from, uint32_t to);
  int SelectMemory(const uint8_t selection[6]);
  int ReadBlockSizes(uint16_t sizes[16]);
  int ReadFlightBlocks(const uint16_t sizes[16]);
  int ReadTrailer();
  int AppendBlock(int n);
  // Command, block and the recorder's acknowledgement.
  int SendAcknowledged(uint8_t command, const uint8_t* bytes, int n);

  mutable std::recursive_mutex m_lock;
  std::unique_ptr<CDrvPort> m_port;
  std::unique_ptr<CKeepAwakeThread> m_awake;
  std::atomic<bool> m_awakeEnabled{false};
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_connected{false};
  std::atomic<DrvProgressCallback> m_callback{nullptr};
  bool m_passThrough = false;
  std::wstring m_deviceName, m_serialText;
  bool m_flightListValid = false;
  std::vector<CNvkDirectoryRecord> m_flights;
  int m_cachedFlight = -1;
  uint8_t m_memoryConfig[6] = {};
  std::vector<uint8_t> m_download;
  int64_t m_downloadTotal = 0, m_downloadPosition = 0;
  std::vector<uint8_t> m_block;
  int m_blockReceived = 0;
  uint32_t m_putCount = 0;
};

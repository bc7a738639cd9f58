#pragma once
// The NMEA source of a port (input mode 1): reads the port of the setting
// "SerialReader"/"ComParams", cuts its bytes into lines, logs the raw traffic
// when a "NMEALOG" folder exists and sends the port's initialisation texts.
#include <cstdint>
#include <memory>
#include <string>

#include "input/source/NmeaSource.h"
#include "input/source/RawNmeaLog.h"

class CPort;
class CSerialPort;
class CSerialThread;

class CPortSource : public CNmeaSource {
 public:
  static constexpr int kStagingSize = 5119;

  explicit CPortSource(const std::wstring& logPrefix);
  ~CPortSource() override;

  void Open(bool firstOpen) override;
  void Close() override;
  bool Write(const uint8_t* bytes, int length) override;
  void Poll() override;
  bool HasWaitingInput() override;
  uint64_t GetInputBytes() const override { return m_inputBytes; }

  // Bytes waiting: lines not processed, staging, the driver and the receive queue.
  int32_t GetBacklog() const;
  CSerialPort* GetSerialPort() const;
  // Why the port could not be opened (empty when it is open).
  std::wstring GetOpenError() const;

 protected:
  const char* ReadLine(bool readInput) override;

 private:
  void OpenLogs();
  void SendInitText(const std::wstring& text);
  void MoveCompleteLines();

  // The closed port's parked reader, for the port of the next Open: a silent
  // port reopened every few seconds does not start a thread each time.
  std::unique_ptr<CSerialThread> m_spareThread;
  std::unique_ptr<CPort> m_port;
  char m_staging[kStagingSize];
  int m_stagingFill = 0;
  uint64_t m_inputBytes = 0;
  const std::wstring m_logPrefix;
  uint32_t m_lastCloseTick;
  int m_slowWrites = 0;
  CRawNmeaLog m_inLog;
  CRawNmeaLog m_outLog;
  std::wstring m_openError;
};

#pragma once
// A serial port behind a K6Bt Bluetooth adapter, named "KBT" plus the COM
// number ("KBT5:" is the line of "COM5:"). Opening it sets the adapter's speed
// and detects it; while present, data bytes 0xA5 go out doubled and the
// Reader's Poll keeps it awake.
#include <memory>

#include "input/port/SerialPort.h"

class CK6BtAdapter;
class CK6BtPresence;

// "KBT5:..." as "COM5:..."; any other text unchanged.
std::wstring KbtToComPortText(const std::wstring& desc);

class CKbtPort : public CSerialPort {
 public:
  explicit CKbtPort(int bufferSize);
  ~CKbtPort() override;

  int Open(const std::wstring& desc, int mode) override;
  bool IsSamePort(const std::wstring& desc) override { return CSerialPort::IsSamePort(KbtToComPortText(desc)); }
  int Write(const uint8_t* data, int length, int& written) override;
  void Poll() override;
  bool Detect();
  bool SendAdapterSpeed(int baud, bool force);

 private:
  class CLine;
  std::unique_ptr<CLine> m_line;
  std::unique_ptr<CK6BtAdapter> m_adapter;
};

// The program-wide adapter state; "$PK6BT" sentences mark it present.
CK6BtPresence& GetK6BtPresence();

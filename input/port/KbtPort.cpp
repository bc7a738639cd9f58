/*
 * Routes a serial port's writes through the adapter object, which calls back through CLine to
 * reach the plain serial port below. Open translates the KBT name, opens the COM line and then
 * tells the adapter its speed. The adapters of all these ports share one presence state.
 */
#include "input/port/KbtPort.h"

#include <cwctype>

#include "core/io/K6BtProtocol.h"
#include "core/thread/LogFile.h"
#include "input/port/PortText.h"

// The serial port's own bytes, below the adapter's escaping.
class CKbtPort::CLine : public CK6BtLine {
 public:
  explicit CLine(CKbtPort& port) : m_port(port) {}
  bool WriteRaw(const uint8_t* data, int length) override {
    int written = 0;
    // The class name is spelled out to skip the virtual call: CKbtPort::Write would hand the bytes
    // to the adapter again instead of the line.
    return m_port.CSerialPort::Write(data, length, written) == 0 && written == length;
  }
  int ReadRaw(uint8_t* buffer, int max) override {
    int count = 0;
    return m_port.CSerialPort::Read(buffer, max, count) == 0 ? count : -1;
  }

 private:
  CKbtPort& m_port;
};

CK6BtPresence& GetK6BtPresence() {
  static CK6BtPresence presence;
  return presence;
}

std::wstring KbtToComPortText(const std::wstring& desc) {
  SPortText text;
  ParsePortText(desc, text);
  // Something must follow "KBT" besides the colon: "KBT:" has four characters and stays as it is.
  const bool kbt = text.port.size() > 4 && std::towupper(text.port[0]) == L'K' && std::towupper(text.port[1]) == L'B' &&
                   std::towupper(text.port[2]) == L'T';
  if (!kbt) return desc;
  text.port = L"COM" + text.port.substr(3);
  return FormatPortText(text);
}

CKbtPort::CKbtPort(int bufferSize)
    : CSerialPort(bufferSize), m_line(std::make_unique<CLine>(*this)),
      m_adapter(std::make_unique<CK6BtAdapter>(*m_line, GetK6BtPresence())) {}

// Closes while the adapter and its line still exist; the base destructor runs after they are gone.
CKbtPort::~CKbtPort() { Close(); }

int CKbtPort::Open(const std::wstring& desc, int mode) {
  // Noted before opening: on a port that was already open the speed is not forced and the adapter
  // is not probed again.
  const bool wasOpen = IsOpen();
  const std::wstring comDesc = KbtToComPortText(desc);
  const int result = CSerialPort::Open(comDesc, mode);
  if (result != 0) return result;
  SPortText text;
  ParsePortText(comDesc, text);
  SendAdapterSpeed(static_cast<int>(std::wcstol(text.baud.c_str(), nullptr, 10)), !wasOpen);
  if (!wasOpen) {
    m_adapter->ResetProbe();
    Detect();
  }
  return result;
}

int CKbtPort::Write(const uint8_t* data, int length, int& written) {
  written = 0;
  if (!IsOpen()) return port::kWriteFailed;
  if (length == 0) return 0;
  if (!m_adapter->Write(data, length)) return port::kWriteFailed;
  written = length;
  return 0;
}

void CKbtPort::Poll() { m_adapter->Poll(); }
bool CKbtPort::Detect() { return m_adapter->Detect(); }
bool CKbtPort::SendAdapterSpeed(int baud, bool force) { return m_adapter->SendSpeed(baud, force); }

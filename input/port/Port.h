#pragma once
// A byte link to an instrument, opened from its port description text.
// Result codes: -1 line timeouts, -2 line settings, -3 no receive queue,
// -4 access denied, -5 no such device, -8 write failed, -15 not open or a
// failed direct read, -19 not supported here, -20 read from a closed port or
// from one whose reader failed.
#include <cstdint>
#include <mutex>
#include <string>

namespace port {
inline constexpr int kTimeouts = -1;
inline constexpr int kLineSettings = -2;
inline constexpr int kNoQueue = -3;
inline constexpr int kAccessDenied = -4;
inline constexpr int kNoDevice = -5;
inline constexpr int kWriteFailed = -8;
inline constexpr int kNotOpen = -15;
inline constexpr int kNotSupported = -19;
inline constexpr int kReadFailed = -20;
}  // namespace port

class CPort {
 public:
  virtual ~CPort() = default;
  virtual int Open(const std::wstring& desc, int mode) { return port::kNotSupported; }
  virtual int Close() { return port::kNotSupported; }
  virtual bool IsSamePort(const std::wstring& desc) { return false; }
  virtual bool IsOpen() { return false; }
  virtual int Read(uint8_t* buffer, int size, int& count) { return port::kNotSupported; }
  int WriteByte(uint8_t byte) {
    int written = 0;
    return Write(&byte, 1, written);
  }
  virtual int Write(const uint8_t* data, int length, int& written) { return port::kNotSupported; }
  virtual int ConnectBluetooth(const std::wstring& portName) { return 0; }
  virtual void ReleaseBluetooth() {}
  virtual void Poll() {}

  int GetKind() const { return m_kind; }
  std::wstring GetPortText() const;
  // Re-opens with another baud rate; the old one is reported. 0 for a port
  // that is not serial.
  int ChangeSerialSpeed(int rate, int& oldRate);

 protected:
  explicit CPort(int kind) : m_kind(kind) {}
  void SetPortText(const std::wstring& desc);

 private:
  const int m_kind;
  mutable std::mutex m_portTextLock;
  std::wstring m_portText;
};

#pragma once
// A serial port of a driver library, by the handheld's port text
// "COM1:19200,N,8,1,---" (or just "COM1:19200"), on termios. The port name
// maps to a host device through the registry (HKLM "SOFTWARE\Skarvel\Ports",
// value "COM1"); without an entry COMn is /dev/ttyS(n-1). Reads wait a bounded
// time, so a thread that uses the port always comes back to its run flag.
#include <cstdint>
#include <string>

// Open results the callers see.
inline constexpr int kPortSetStateFailed = -2;
inline constexpr int kPortInUse = -4;
inline constexpr int kPortOpenFailed = -5;
inline constexpr int kPortIoError = -6;
inline constexpr int kPortNotOpen = -7;

class CDrvPort {
 public:
  CDrvPort() = default;
  ~CDrvPort();
  CDrvPort(const CDrvPort&) = delete;
  CDrvPort& operator=(const CDrvPort&) = delete;

  // Opens (or reopens) the port with the text; 0 or a negative code, logged.
  int Open(const std::wstring& portText);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  const std::wstring& GetPortText() const { return m_portText; }

  // Writes everything or fails; written receives what went out.
  int Write(const void* data, uint32_t length, uint32_t* written);
  // Waits up to timeoutMs for input, then takes what is waiting (up to max).
  // 0 with got 0 when nothing came; negative when the line is gone.
  int Read(void* buffer, uint32_t max, uint32_t* got, uint32_t timeoutMs);
  // Reopens at another rate, all else unchanged; oldBaud receives the old one.
  int ChangeSerialSpeed(int baud, int* oldBaud);

 private:
  int ApplySettings(int baud);

  int m_fd = -1;
  std::wstring m_portText;
};

// The host device of a port name ("COM1:" or "COM1"); empty when unknown.
std::string ResolvePortDevice(const std::wstring& portName);
// Splits a port text into name (with ':') and rate; false without ':'.
bool SplitPortText(const std::wstring& portText, std::wstring& name, int& baud, std::wstring& rest);

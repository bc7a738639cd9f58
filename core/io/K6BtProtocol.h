#pragma once
// The escape protocol of the K6Bt Bluetooth serial adapter, spoken on the
// same byte stream as the instrument behind it: 0xA5 0x10 asks it to identify
// itself (it answers 0xA5 0x00 "K6Bt" and more), 0xA5 0x11 keeps it awake,
// 0xA5 '0'..'6' sets its serial speed, and while it is present a data byte
// 0xA5 goes out doubled. The program's ports and the driver libraries' ports
// both use this one implementation.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace k6bt {
inline constexpr uint8_t kEscape = 0xA5;
inline constexpr uint8_t kIdentify = 0x10;
inline constexpr uint8_t kKeepAlive = 0x11;
inline constexpr uint32_t kProbeIntervalMs = 10000;
inline constexpr uint32_t kPresenceMs = 21000;
inline constexpr uint32_t kDetectMs = 1000;
inline constexpr int kWindow = 20;
// The answer must have this many bytes from its start to count.
inline constexpr int kAnswerSpan = 12;

// '0'..'6' for 2400 .. 115200 baud; 0 for any other rate.
char SpeedDigit(int baud);
// The data with every 0xA5 doubled.
std::vector<uint8_t> Escape(const uint8_t* data, int length);
}  // namespace k6bt

// Finds the adapter's identification in what a port delivers, piece by piece,
// in a window of 20 bytes.
class CK6BtAnswerScanner {
 public:
  // Room left in the window for the next read.
  int GetRoom() const { return k6bt::kWindow - m_fill; }
  uint8_t* GetFree() { return m_window + m_fill; }
  // After a read of count bytes into GetFree(): true when the answer is there.
  bool Take(int count);

 private:
  uint8_t m_window[k6bt::kWindow] = {};
  int m_fill = 0;
};

// The byte line of one port, as the protocol needs it.
class CK6BtLine {
 public:
  virtual ~CK6BtLine() = default;
  virtual bool WriteRaw(const uint8_t* data, int length) = 0;
  // What has arrived, up to max bytes, without waiting long; negative on a failed line.
  virtual int ReadRaw(uint8_t* buffer, int max) = 0;
};

// Whether an adapter is present, shared by every port of one program or one
// driver library, with the tick of its last sign of life. One lock guards both.
class CK6BtPresence {
 public:
  using LogFn = std::function<void(const std::wstring&)>;
  bool IsPresent() const;
  // A "$PK6BT" sentence or an identification: present from now on.
  void MarkSign();
  void Store(bool present);
  // Clears the flag once more than 21000 ms have passed since the last sign.
  void Expire();
  // Diagnostic lines ("K6Bt: connect" ...); none without.
  void SetLog(LogFn log);
  void Log(const std::wstring& line) const;

 private:
  mutable std::mutex m_lock;
  bool m_present = false;
  uint32_t m_lastSign = 0;
  LogFn m_log;
};

// The adapter's side of one port: the probe timer and the three commands.
class CK6BtAdapter {
 public:
  CK6BtAdapter(CK6BtLine& line, CK6BtPresence& presence);

  // Sends 0xA5 0x10 and looks for the answer for up to 1000 ms, at most once
  // every 10000 ms (the stored answer otherwise).
  bool Detect();
  // The speed command when the adapter is present or force is set.
  bool SendSpeed(int baud, bool force);
  // The keep-alive, at most once every 10000 ms; the presence expires.
  bool Poll();
  // The data written as the adapter needs it; false when a piece failed.
  bool Write(const uint8_t* data, int length);
  // The next Detect probes at once.
  void ResetProbe();

 private:
  CK6BtLine& m_line;
  CK6BtPresence& m_presence;
  uint32_t m_probeTick;
};

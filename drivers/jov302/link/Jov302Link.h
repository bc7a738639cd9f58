#pragma once
// The link to a Cambridge 302 recorder or CNv vario: commands ended by a
// carriage return, answers with a short head (length, command XOR, payload
// XOR) or a long one (16-bit length, command XOR, 16-bit payload sum), three
// tries each. All calls run on the host's calling thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/framework/device/DrvResult.h"

class CDrvPort;

namespace jov302 {

inline constexpr int kErrNoPort = -8;
inline constexpr int kErrNotOpen = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrChecksum = -12;
inline constexpr int kErrNoFlight = -18;
inline constexpr int kErrRate = -19;
inline constexpr int kErrShort = -20;
inline constexpr int kErrFlightId = -1001;
inline constexpr int kErrStream = -1003;

// The recorder's rate code of a rate, or -1.
int RateCode(int rate);
// Degrees of a recorder coordinate (ten-thousandths of a minute, offset).
double LatitudeOf(uint32_t value);
double LongitudeOf(uint32_t value);
// "DDMM.mmmmN" / "DDDMM.mmmmE" of degrees, rounded to thousandths of a minute.
std::string LatitudeText(double degrees);
std::string LongitudeText(double degrees);

class CJov302Link {
 public:
  CJov302Link();
  ~CJov302Link();
  CJov302Link(const CJov302Link&) = delete;
  CJov302Link& operator=(const CJov302Link&) = delete;

  void SetProgress(DrvProgressCallback callback) { m_callback = callback; }
  // The port text and rate; the identification fills the serial texts.
  int Open(const std::wstring& portText, int rate);
  int Close();
  bool IsOpen() const;
  const std::string& Serial() const { return m_serial; }
  const std::string& SecondId() const { return m_second; }
  bool IsCnv() const { return !m_second.empty() && m_second[0] == 'C'; }
  int Identify();

  // The exchange; the answer's head checked as asked.
  enum class Head { kNone, kShort, kLong };
  int Command(std::string_view command, uint32_t length, uint32_t timeoutMs, Head head, std::vector<uint8_t>& answer);
  int Send(std::string_view command) {
    std::vector<uint8_t> none;
    return Command(command, 0, 2000, Head::kNone, none);
  }
  int Wake(int n = 1);
  int UploadMode();
  int DownloadMode();
  int SetRate(int rate);
  // cb(percent, 0, last percent); a negative percent repeats the last one.
  int Progress(int percent);

 private:
  int Mode(const char* line, uint32_t length);

  std::unique_ptr<CDrvPort> m_port;
  std::wstring m_portText;
  int m_rate = 0;
  DrvProgressCallback m_callback = nullptr;
  int m_lastPercent = 0;
  std::string m_serial, m_second;
};

}  // namespace jov302

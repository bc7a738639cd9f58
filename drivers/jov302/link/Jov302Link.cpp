/*
 * Drives the recorder over one serial port. Commands go through Command, which sends again when
 * the answer's head fails its check; Wake, Mode, SetRate and Identify are built on it. Open starts
 * at 4800, moves first the recorder and then the port to the asked rate, and identifies the
 * recorder. Close takes the rate back the same way and clears the serial texts.
 */
#include "drivers/jov302/link/Jov302Link.h"

#include <algorithm>
#include <cmath>

#include "core/text/FormatText.h"
#include "drivers/framework/command/CmdExchange.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/jov302/records/Jov302Answers.h"
#include "platform/os/thread/sync.h"

namespace jov302 {

int RateCode(int rate) {
  static const int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  // The code is the table position plus 4: 4800 at index 2 gives 6, 115200 at index 7 gives 11.
  for (int i = 0; i < 8; ++i)
    if (kRates[i] == rate) return i + 4;
  return -1;
}

// The unit is 1/600000 degree and the offset is 90 degrees here, 180 for longitude, so stored
// values need no sign: 82800000 gives 28800000 / 600000 = 48 north.
double LatitudeOf(uint32_t v) { return (static_cast<double>(v) - 54000000.0) / 600000.0; }
double LongitudeOf(uint32_t v) { return (static_cast<double>(v) - 108000000.0) / 600000.0; }

namespace {
std::string CoordinateText(double degrees, int degreeDigits, char positive, char negative) {
  if (degrees == -16384) degrees = 0;  // no value
  // Rounding once, before the split, keeps the minutes below 60: 47.9999999 degrees becomes
  // 2880000, thus 48 and 00.0000, not 47 and 60.0000.
  const long thousandths = std::lround(std::fabs(degrees) * 60000);
  const long d = thousandths / 60000;
  const double minutes = (thousandths - d * 60000) / 1000.0;
  return FormattedText("%0*ld%07.4f%c", degreeDigits, d, minutes, degrees < 0 ? negative : positive);
}
}  // namespace

std::string LatitudeText(double degrees) { return CoordinateText(degrees, 2, 'N', 'S'); }
std::string LongitudeText(double degrees) { return CoordinateText(degrees, 3, 'E', 'W'); }

CJov302Link::CJov302Link() = default;
CJov302Link::~CJov302Link() { Close(); }

bool CJov302Link::IsOpen() const { return m_port && m_port->IsOpen(); }

int CJov302Link::Progress(int percent) {
  if (percent < 0) percent = m_lastPercent;
  m_lastPercent = std::min(percent, 100);
  // Without a callback the result is 0, so nothing is cancelled.
  return m_callback ? m_callback(m_lastPercent, 0, m_lastPercent) : 0;
}

int CJov302Link::Command(std::string_view command, uint32_t length, uint32_t timeoutMs, Head head,
                         std::vector<uint8_t>& answer) {
  answer.assign(length, 0);
  uint32_t received = 0;
  int rc = 0;
  const uint8_t check = cmdx::CommandXor(command);
  // The tries are the exchange's; a head that does not check is tried again too.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // While waiting, the last percent is reported again just to ask for a cancel; other callback
    // results count as 0.
    rc = cmdx::Exchange(m_port.get(), command, answer.data(), length, &received, {timeoutMs, timeoutMs / 3, 50}, 1,
                        [this] { return Progress(-1) == kErrCancelled ? kErrCancelled : 0; });
    // An exchange error is final here, and without an answer or a head there is nothing to check.
    if (rc != 0 || length == 0 || head == Head::kNone) break;
    const bool ok = head == Head::kShort ? cmdx::ShortHeadOk(answer.data(), length, check)
                                         : LongHeadOk(answer.data(), length, check);
    if (ok) return 0;
    rc = kErrChecksum;
    if (attempt < 2) DrvLog("  retry %d", attempt + 2);
  }
  return rc;
}

// A recorder busy with a rate change may let a wake-up pass: three tries.
int CJov302Link::Wake(int n) {
  std::vector<uint8_t> answer;
  const std::string etx(static_cast<size_t>(std::clamp(n, 1, 16)), '\x03');
  for (int attempt = 1;; ++attempt) {
    const int rc = Command(etx, 22, 2000, Head::kNone, answer);
    // Only kErrShort is worth another try; the third one is returned as it is.
    if (rc != kErrShort || attempt == 3) return rc;
    DrvLog("  retry %d", attempt + 1);
  }
}

// Up to three rounds of a wake-up and the mode line.
int CJov302Link::Mode(const char* line, uint32_t length) {
  std::vector<uint8_t> answer;
  int rc = 0;
  for (int round = 0; round < 3; ++round) {
    // Each round wakes the recorder anew, since the line before may have failed; a cancel ends the
    // rounds at once.
    rc = Wake();
    if (rc == 0) rc = Command(line, length, 2000, Head::kNone, answer);
    if (rc == 0 || rc == kErrCancelled) break;
  }
  return rc;
}

int CJov302Link::UploadMode() {
  DrvLog("  changing to upload mode (from jov to pc)");
  return Mode("upl 1\r", 25);
}

int CJov302Link::DownloadMode() {
  DrvLog("  changing to download mode (from pc to jov)");
  return Mode("dow 1\r", 27);
}

int CJov302Link::SetRate(int rate) {
  const int code = RateCode(rate);
  if (code < 0) return kErrRate;
  DrvLog("  setting device baudrate to %d", rate);
  int rc = Wake();
  if (rc == 0) rc = Send("BAU " + std::to_string(code) + "\r");
  // Both callers change the port's own speed right after this, so the pause comes before that.
  plat::Sleep(20);
  return rc;
}

int CJov302Link::Identify() {
  std::vector<uint8_t> answer;
  int rc = UploadMode();
  if (rc == 0) rc = Command("W\r", 41, 2000, Head::kShort, answer);
  if (rc != 0) return rc;
  return DecodeIdentity(answer, m_serial, m_second) ? 0 : kErrShort;
}

int CJov302Link::Open(const std::wstring& portText, int rate) {
  // The same line again: the recorder is not touched and stays known.
  if (IsOpen() && portText == m_portText && rate == m_rate) return 0;
  Close();
  m_portText = portText;
  m_rate = rate;
  std::wstring name, rest;
  int ignored = 0;
  SplitPortText(portText + L"4800", name, ignored, rest);
  m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(name + L"4800").c_str());
  // 4800 is the speed at which Close leaves the recorder, so the first contact is made there.
  int rc = m_port->Open(name + L"4800");
  if (rc == 0) rc = Wake();
  if (rc == 0) rc = SetRate(rate);
  if (rc == 0) {
    DrvLog("  port open [%s]", DrvLogNarrow(name + std::to_wstring(rate)).c_str());
    // The recorder has been told the new rate by now, so the port has to follow before the next
    // Wake can be answered.
    rc = m_port->Open(name + std::to_wstring(rate));
  }
  if (rc == 0) rc = Wake();
  DrvLog("  port is open, result = %d", rc);
  if (rc == 0) rc = Identify();
  // A failed step also clears m_portText and the port, so the same call made again starts from the
  // beginning.
  if (rc != 0) Close();
  return rc;
}

int CJov302Link::Close() {
  m_serial.clear();
  m_second.clear();
  if (m_port && m_port->IsOpen()) {
    DrvLog("  resetting device port speed to 4800");
    // The order matters: the recorder gets its rate command while the port still runs at the old
    // speed, then the port follows, and LOG 0 goes out at 4800. Results are ignored, as the port
    // is dropped in any case.
    SetRate(4800);
    DrvLog("  restart log");
    m_port->ChangeSerialSpeed(4800, nullptr);
    Send("LOG 0\r");
  }
  m_port.reset();
  m_portText.clear();
  return 0;
}

}  // namespace jov302

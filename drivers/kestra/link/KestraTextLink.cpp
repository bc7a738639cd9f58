/*
 * Exchanges text lines with the device, one command at a time. The public commands build on
 * SendCommand and ReadAnswer: the first frames and writes the line, the second discards lines
 * until one holds the expected prefix. A failed write returns at once, without waiting for an
 * answer. Restart and SendEnterBinary send only.
 */
#include "drivers/kestra/link/KestraTextLink.h"

#include <algorithm>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextFields.h"
#include "platform/os/thread/sync.h"

namespace {

constexpr int kKestraTextLinkErrWrite = -8;
constexpr int kKestraTextLinkErrNoAnswer = -20;
constexpr uint32_t kTotalLimitMs = 5000;

}  // namespace

int CKestraTextLink::SendCommand(const std::string& command) {
  const std::string line = command + "\r\n";
  const uint8_t lineFeed = 0x0A;
  uint32_t written = 0;
  // The result of this lone line feed is not looked at; only the write of the command itself
  // decides the return value.
  m_port.Write(&lineFeed, 1, &written);
  const int rc = m_port.Write(line.data(), static_cast<uint32_t>(line.size()), &written);
  DrvLogBytes("PC->DEVICE", reinterpret_cast<const uint8_t*>(line.data()), line.size());
  if (rc != 0) DrvLog("Error sending command to COM device: %s", command.c_str());
  return rc;
}

std::string CKestraTextLink::ReadAnswer(const std::string& expected, uint32_t timeoutMs) {
  std::string line;
  const uint32_t start = plat::GetTickCount();
  // With the default 1000 ms both bounds give 5000 ms; a timeout of 400 ms gives 2000 ms.
  const uint32_t total = std::min(5 * timeoutMs, kTotalLimitMs);
  uint32_t limit = timeoutMs;
  uint32_t last = start;
  bool found = false;
  while (line.size() < kAnswerSize) {
    const uint32_t now = plat::GetTickCount();
    if (now - last >= limit || now - start > total) break;
    uint8_t byte = 0;
    uint32_t got = 0;
    if (m_port.Read(&byte, 1, &got, 10) < 0) break;
    if (got == 0) continue;
    last = plat::GetTickCount();
    line += static_cast<char>(byte);
    // Once a line has begun, the gap between bytes may be only a third: 333 ms for the default
    // 1000.
    limit = timeoutMs / 3;
    if (byte != 0x0A) continue;
    if (line.find(expected) != std::string::npos) {
      found = true;
      break;
    }
    // A complete line with other content is dropped, and the next one gets the full first-byte
    // wait again. The overall limit keeps running, so steady unrelated traffic cannot hold the
    // loop forever.
    line.clear();
    limit = timeoutMs;
  }
  DrvLogBytes("DEVICE->PC", reinterpret_cast<const uint8_t*>(line.data()), line.size());
  // A line cut off by the time-out still counts when it holds the expected text.
  if (!found && line.find(expected) == std::string::npos) line.clear();
  return line;
}

bool CKestraTextLink::TextPing() {
  if (SendCommand("$PFLAP,R") != 0) return false;
  return !ReadAnswer("$PFLAP,A").empty();
}

std::string CKestraTextLink::Get(const std::string& key) {
  if (SendCommand("$PFLAC,R," + key) != 0) return {};
  std::string answer = ReadAnswer("$PFLAC,A," + key + ",");
  if (answer.empty()) return {};
  CutChecksum(answer);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // An empty result can mean a failed write, no answer or an empty value; the caller cannot tell
  // these apart.
  return GetField(answer, ',', kValueSize, 4).value_or(std::string());
}

int CKestraTextLink::Set(const std::string& key, const std::string& value) {
  if (SendCommand("$PFLAC,S," + key + "," + value) != 0) return kKestraTextLinkErrWrite;
  // Success means that an answer naming the key came; the value in it is not compared with the one
  // sent.
  return ReadAnswer("$PFLAC,A," + key + ",").empty() ? kKestraTextLinkErrNoAnswer : 0;
}

int CKestraTextLink::NewTask() {
  if (SendCommand("$PFLAC,S,NEWTASK,Task") != 0) return kKestraTextLinkErrWrite;
  return ReadAnswer("$PFLAC,A,NEWTASK,").empty() ? kKestraTextLinkErrNoAnswer : 0;
}

int CKestraTextLink::AddWaypoint(const std::string& pointText, std::string& answer) {
  // Cleared first, so a failed write cannot leave an earlier answer with the caller.
  answer.clear();
  if (SendCommand("$PFLAC,S,ADDWP," + pointText) != 0) return kKestraTextLinkErrWrite;
  answer = ReadAnswer("$PFLAC,A,ADDWP,");
  return answer.empty() ? kKestraTextLinkErrNoAnswer : 0;
}

int CKestraTextLink::Restart() { return SendCommand("$PFLAR,0"); }

bool CKestraTextLink::SendEnterBinary() { return SendCommand("$PFLAX") == 0; }

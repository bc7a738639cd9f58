/*
 * Runs the binary protocol as strict request and answer. A request is built as a frame, numbered
 * and checksummed on sending, and the same frame object then takes the device's reply. The reader
 * gets its bytes from this object through ReadRaw, and log lines gather in a batch that is flushed
 * when the exchange ends.
 */
#include "drivers/kestra/link/KestraBinaryLink.h"

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/kestra/frame/KestraFrame.h"

using namespace kestra;

// The reader gets the address of m_log, so m_log has to stay declared before m_reader.
CKestraBinaryLink::CKestraBinaryLink(CDrvPort& port) : m_port(port), m_reader(*this, &m_log) {}

int CKestraBinaryLink::ReadRaw(uint8_t& byte, uint32_t timeoutMs) {
  uint32_t got = 0;
  const int rc = ReadTimed(m_port, &byte, 1, got, timeoutMs);
  // kReadTimedNoRead counts as "no byte yet" (0), not as a port error.
  if (rc < 0 && rc != kReadTimedNoRead) return rc;
  return got == 1 ? 1 : 0;
}

int CKestraBinaryLink::SendFrame(CKestraFrame& frame) {
  frame.sequence = m_sequence++;
  // The sequence number goes in before the checksum is computed, and stuffing comes last, so the
  // bytes sent carry both. The number is used up even when the write fails.
  frame.crc = frame.ComputeCrc();
  const std::vector<uint8_t> bytes = frame.Stuffed();
  uint32_t written = 0;
  const int rc = m_port.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
  m_log.AddBytes("PC->DEVICE", bytes.data(), bytes.size());
  return rc;
}

bool CKestraBinaryLink::ReceiveFrame(CKestraFrame& frame, uint32_t timeoutMs) {
  return m_reader.Receive(frame, timeoutMs);
}

bool CKestraBinaryLink::Request(uint8_t type, std::vector<uint8_t> payload, const char* name, uint32_t timeoutMs,
                                CKestraFrame& answer) {
  answer = MakeKestraFrame(type, 0, payload);
  m_answered = SendFrame(answer) == 0 && ReceiveFrame(answer, timeoutMs);
  if (!m_answered) {
    m_log.Add("Timeout while waiting for %s", name);
    // After a failed exchange answer may still hold the request's own payload, which must not pass
    // for a reply.
    answer.payload.clear();
  }
  m_log.Flush();
  return m_answered && answer.type == kAck;
}

bool CKestraBinaryLink::Ping() {
  DrvLog("Binary PING");
  CKestraFrame answer;
  return Request(kPing, {}, "PING", CKestraFrameReader::kFirstByteMs, answer);
}

bool CKestraBinaryLink::SetBaud(uint8_t rateCode) {
  CKestraFrame answer;
  return Request(kSetBaud, {rateCode}, "SETBAUD", 0, answer);
}

bool CKestraBinaryLink::SelectRecord(uint8_t index) {
  CKestraFrame answer;
  return Request(kSelectRecord, {index}, "SELECTRECORD", 0, answer);
}

bool CKestraBinaryLink::Exit() {
  CKestraFrame answer;
  return Request(kExit, {}, "EXIT", 0, answer);
}

std::string CKestraBinaryLink::GetRecordInfo() {
  CKestraFrame answer;
  if (!Request(kGetRecordInfo, {}, "GETRECORDINFO", kRecordInfoMs, answer)) return {};
  std::string text;
  // The text starts at payload byte 2 and ends at a zero byte or the payload's end.
  for (size_t i = 2; i < answer.payload.size() && answer.payload[i] != 0; ++i)
    text += static_cast<char>(answer.payload[i]);
  // The device ends the text with two characters that are not part of it.
  text.resize(text.size() >= 2 ? text.size() - 2 : 0);
  return text;
}

bool CKestraBinaryLink::GetIgcData(uint32_t timeoutMs, std::vector<uint8_t>& block, int& progress) {
  // The work sits in TakeIgcData so that its early returns also reach the flush. m_answered is not
  // updated here: LastAnswered speaks of Request calls only.
  const bool good = TakeIgcData(timeoutMs, block, progress);
  m_log.Flush();
  return good;
}

bool CKestraBinaryLink::TakeIgcData(uint32_t timeoutMs, std::vector<uint8_t>& block, int& progress) {
  block.clear();
  progress = 0;
  CKestraFrame answer = MakeKestraFrame(kGetIgcData, 0, {});
  if (SendFrame(answer) != 0 || !ReceiveFrame(answer, timeoutMs)) {
    m_log.Add("Timeout while waiting for GETIGCDATA");
    return false;
  }
  if (answer.type != kAck) {
    m_log.Add("IGCDATA - GetType != ACK");
    return false;
  }
  if (answer.length <= 11) {
    m_log.Add("IGCDATA - TextLen < 1");
    return false;
  }
  progress = answer.payload[2];
  block.assign(answer.payload.begin() + 3, answer.payload.end());
  return true;
}

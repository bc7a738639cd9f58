#pragma once
// The binary mode of the traffic device: its six requests, each one frame out
// and one acknowledgement (type 0xA0) back. The port is borrowed from the
// link that owns it.
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/kestra/frame/KestraFrameReader.h"

class CDrvPort;
struct CKestraFrame;

class CKestraBinaryLink : private IKestraByteSource {
 public:
  static constexpr uint32_t kRecordInfoMs = 10000;

  explicit CKestraBinaryLink(CDrvPort& port);

  bool Ping();
  bool SetBaud(uint8_t rateCode);
  bool SelectRecord(uint8_t index);
  // The selected record's information text; empty on a time-out or refusal.
  std::string GetRecordInfo();
  // The next block of the selected flight's IGC text and the transfer's
  // progress in percent; false (block empty) on failure.
  bool GetIgcData(uint32_t timeoutMs, std::vector<uint8_t>& block, int& progress);
  // Leaves binary mode.
  bool Exit();

  // 0 or the port's write error; the frame gets the next sequence number.
  int SendFrame(CKestraFrame& frame);
  bool ReceiveFrame(CKestraFrame& frame, uint32_t timeoutMs);
  uint16_t NextSequence() const { return m_sequence; }
  // Whether the last request got a whole frame back (an ACK or a refusal).
  bool LastAnswered() const { return m_answered; }

 private:
  int ReadRaw(uint8_t& byte, uint32_t timeoutMs) override;
  // Sends the request and receives its answer into answer; true on an ACK.
  bool Request(uint8_t type, std::vector<uint8_t> payload, const char* name, uint32_t timeoutMs,
               CKestraFrame& answer);
  bool TakeIgcData(uint32_t timeoutMs, std::vector<uint8_t>& block, int& progress);

  CDrvPort& m_port;
  uint16_t m_sequence = 0;
  bool m_answered = false;
  // A request's lines, written when it ends.
  CDrvLogBatch m_log;
  CKestraFrameReader m_reader;
};

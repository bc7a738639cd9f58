/*
 * Builds and reads the loader's frames. Escaping keeps 0xFF out of the payload, so the decoder can
 * take that byte as a new start in every state but the one awaiting the check byte. A decoder
 * serves one awaited answer: its count of starts is not reset between frames.
 */
#include "drivers/qel/firmware/QelFrame.h"

namespace qel {

namespace {
constexpr uint8_t kSync = 0xFF, kEscape = 0xF8, kEnd = 0xFB;
// More frame starts than this in one wait: the line floods.
constexpr int kMostStarts = 20;
}  // namespace

std::vector<uint8_t> BuildFrame(uint8_t command, uint8_t type, const uint8_t* payload, size_t length) {
  std::vector<uint8_t> frame = {kSync, kSync, kSync, kSync, command, type};
  uint8_t check = kSync ^ command ^ type;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = payload[i];
    check ^= b;
    if (b >= kEscape) {
      frame.push_back(kEscape);
      // The sum wraps within a byte: 0xFA is sent as 0xF8, 0x02.
      frame.push_back(uint8_t(b + 8));
    } else {
      frame.push_back(b);
    }
  }
  check ^= kEnd;
  frame.push_back(kEnd);
  frame.push_back(check);
  frame.push_back(kSync);
  return frame;
}

CQelFrameDecoder::CQelFrameDecoder(uint8_t command, uint8_t type, size_t length)
    : m_command(command), m_type(type), m_length(length) {}

int CQelFrameDecoder::Take(uint8_t b) {
  // The check byte is sent unescaped and may itself be 0xFF, so it must not restart the frame.
  // Each of the four leading sync bytes counts as a start.
  if (b == kSync && m_state != EState::kCheck) {
    if (++m_starts > kMostStarts) return kErrFrameFlood;
    m_state = EState::kCommand;
    m_check = kSync;
    m_payload.clear();
    return 1;
  }
  switch (m_state) {
    case EState::kIdle:
    case EState::kSkip:
      return 1;
    case EState::kCommand:
      m_check ^= b;
      // A frame of another command is passed over until the next 0xFF, whereas a wrong device type
      // ends the wait with an error.
      m_state = b == m_command ? EState::kType : EState::kSkip;
      return 1;
    case EState::kType:
      if (b != m_type) return kErrFrameType;
      m_check ^= b;
      m_state = EState::kPayload;
      return 1;
    case EState::kPayload:
      m_check ^= b;
      if (b == kEscape) {
        m_state = EState::kEscaped;
        return 1;
      }
      if (b == kEnd) {
        m_state = EState::kCheck;
        return 1;
      }
      break;
    case EState::kEscaped:
      // Using the raw bytes still matches the sender's check: for 0xFA, 0xF8 XOR 0x02 is 0xFA
      // again.
      m_check ^= b;
      b = uint8_t(b - 8);
      m_state = EState::kPayload;
      break;
    case EState::kCheck:
      m_state = EState::kIdle;
      // A payload that is too short is reported as a check error, even when the check byte agrees.
      return b == m_check && m_payload.size() == m_length ? 0 : kErrFrameCheck;
  }
  if (m_payload.size() >= m_length) return kErrFrameTooLong;
  m_payload.push_back(b);
  return 1;
}

}  // namespace qel

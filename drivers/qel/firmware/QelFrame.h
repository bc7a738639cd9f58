#pragma once
// The binary frames of the Qel firmware loader: four 0xFF, command, device
// type, the payload with bytes from 0xF8 up escaped as 0xF8 and (byte + 8),
// 0xFB, a check byte (0xFF XOR everything before escaping) and 0xFF.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

enum EQelLoaderCommand : uint8_t {
  kLoaderSearch = 101,
  kLoaderSearchEnd = 102,
  kLoaderSelect = 103,
  kLoaderBlock = 104,
  kLoaderReady = 105,
  kLoaderImage = 106,
};

inline constexpr int kErrFrameTooLong = -1;
inline constexpr int kErrFrameType = -3;
inline constexpr int kErrFrameTimeout = -4;
inline constexpr int kErrFrameCheck = -5;
inline constexpr int kErrFrameFlood = -6;

std::vector<uint8_t> BuildFrame(uint8_t command, uint8_t type, const uint8_t* payload, size_t length);

// The receiving state machine, one byte at a time, for one awaited command,
// type and payload length.
class CQelFrameDecoder {
 public:
  CQelFrameDecoder(uint8_t command, uint8_t type, size_t length);
  // 1 more bytes wanted, 0 a whole frame (Payload()), or a negative code.
  int Take(uint8_t byte);
  const std::vector<uint8_t>& Payload() const { return m_payload; }

 private:
  enum class EState { kIdle, kCommand, kType, kPayload, kEscaped, kCheck, kSkip };
  uint8_t m_command, m_type;
  size_t m_length;
  EState m_state = EState::kIdle;
  uint8_t m_check = 0;
  int m_starts = 0;
  std::vector<uint8_t> m_payload;
};

}  // namespace qel

#pragma once
// Receiving one frame byte by byte: unstuffing, resynchronising on a start
// byte, the length bound and the CRC check. The bytes come from a source so
// that the port and a test or fuzz buffer read alike.
#include <cstdint>

struct CKestraFrame;

class IKestraByteSource {
 public:
  virtual ~IKestraByteSource() = default;
  // One raw byte within timeoutMs: 1 a byte, 0 a time-out, negative a read error.
  virtual int ReadRaw(uint8_t& byte, uint32_t timeoutMs) = 0;
};

class CKestraFrameReader {
 public:
  static constexpr uint32_t kFirstByteMs = 999;
  static constexpr uint32_t kNextByteMs = 900;
  // A device that keeps sending frame starts is given up on after this many.
  static constexpr int kMaxRestarts = 64;

  explicit CKestraFrameReader(IKestraByteSource& source) : m_source(source) {}

  // True when a frame with a payload and a right CRC came; its header and
  // payload then replace those of frame. timeoutMs 0: 999 ms for the first byte.
  bool Receive(CKestraFrame& frame, uint32_t timeoutMs);

 private:
  // A byte, -1 on a time-out or error, -2 on a frame start.
  int ReadEscapedByte(uint32_t& timeoutMs);

  IKestraByteSource& m_source;
};

#pragma once
// Receiving one frame byte by byte: unstuffing, resynchronising on a start
// byte, the length bound and the CRC check. The bytes come from a source so
// that the port and a test or fuzz buffer read alike.
#include <cstdint>

class CDrvLogBatch;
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

  // log: where the lines of a receive go (written at its end when none is given).
  explicit CKestraFrameReader(IKestraByteSource& source, CDrvLogBatch* log = nullptr) : m_source(source), m_log(log) {}

  // True when a frame with a payload and a right CRC came; its header and
  // payload then replace those of frame. timeoutMs 0: 999 ms for the first byte.
  bool Receive(CKestraFrame& frame, uint32_t timeoutMs);

 private:
  bool Receive(CKestraFrame& frame, uint32_t timeoutMs, CDrvLogBatch& log);
  // A byte, -1 on a time-out or error, -2 on a frame start.
  int ReadEscapedByte(uint32_t& timeoutMs, CDrvLogBatch& log);

  IKestraByteSource& m_source;
  CDrvLogBatch* m_log;
};

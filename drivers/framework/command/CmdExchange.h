#pragma once
// The exchange of the recorders that take short commands and give an answer
// of a known length with a counted head: purge what is waiting, write the
// command, read the answer with an idle time-out, try again. The heads:
// byte 0 the answer's length, byte 1 the XOR of the command (without its
// carriage return), byte 2 the XOR of the payload that follows.
#include <cstdint>
#include <functional>
#include <string_view>

class CDrvPort;

namespace cmdx {

// An answer that arrived short.
inline constexpr int kErrShort = -20;
// An answer whose head does not check.
inline constexpr int kErrChecksum = -12;
// No port is open.
inline constexpr int kErrNoPort = -8;

struct STiming {
  uint32_t firstMs = 1000;  // the wait for the first byte
  uint32_t idleMs = 1000;   // the wait for each byte after it
  uint32_t pauseMs = 10;    // the longest wait of one read
  // The caller's last exchange got its whole answer and the answer checked:
  // nothing late is on its way, so the first try takes only what waits.
  bool inStep = false;
};

// Reads single bytes until two reads in a row bring nothing; logs what went.
// Quick: only what is waiting already, without a wait.
void Purge(CDrvPort& port, bool quick = false);

// Up to tries exchanges; 0 when the whole answer came (received = length).
// beforeRead, when given, runs after each write: a non-zero answer ends the
// exchange with it (a cancel). Without an answer (length 0) a write is all.
int Exchange(CDrvPort* port, const uint8_t* command, uint32_t commandLength, uint8_t* answer, uint32_t length,
             uint32_t* received, const STiming& timing, int tries, const std::function<int()>& beforeRead = {});
inline int Exchange(CDrvPort* port, std::string_view command, uint8_t* answer, uint32_t length, uint32_t* received,
                    const STiming& timing, int tries, const std::function<int()>& beforeRead = {}) {
  return Exchange(port, reinterpret_cast<const uint8_t*>(command.data()), static_cast<uint32_t>(command.size()),
                  answer, length, received, timing, tries, beforeRead);
}

uint8_t Xor(const uint8_t* bytes, size_t count);
// The command's own XOR: its bytes up to the carriage return.
uint8_t CommandXor(std::string_view command);
// The short head of an answer of length bytes checks against the command XOR.
bool ShortHeadOk(const uint8_t* answer, uint32_t length, uint8_t commandXor);

}  // namespace cmdx

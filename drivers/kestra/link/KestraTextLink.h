#pragma once
// The traffic device's text commands: "$PFLAC" reads and sets of the pilot
// data, the task commands, the ping and the switch into binary mode. Each
// command goes out after a lone line feed, without a checksum; its answer is
// the first line that holds the expected text.
#include <cstdint>
#include <string>

class CDrvPort;

class CKestraTextLink {
 public:
  static constexpr uint32_t kAnswerMs = 1000;
  static constexpr size_t kAnswerSize = 608;
  // A read command's value is at most this long.
  static constexpr size_t kValueSize = 30;

  explicit CKestraTextLink(CDrvPort& port) : m_port(port) {}

  // 0 or the port's write error.
  int SendCommand(const std::string& command);
  // The line holding expected, read within timeoutMs for its first byte (a
  // third of it after each later one, 5 x timeoutMs at most, 5 s at most in
  // all); empty when no such line came.
  std::string ReadAnswer(const std::string& expected, uint32_t timeoutMs = kAnswerMs);

  bool TextPing();
  // The value of "$PFLAC,R,<key>": the fourth field of the answer; empty when none came.
  std::string Get(const std::string& key);
  // "$PFLAC,S,<key>,<value>": 0, -8 when the write failed, -20 without an answer.
  int Set(const std::string& key, const std::string& value);
  int NewTask();
  // 0 with the device's answer line, -8 or -20.
  int AddWaypoint(const std::string& pointText, std::string& answer);
  int Restart();
  // Sends "$PFLAX"; false when the write failed.
  bool SendEnterBinary();

 private:
  CDrvPort& m_port;
};

#pragma once
// The link to an NT Easy flight recorder: "$NT" sentences with XOR checksums
// at 57600 bit/s. It identifies the recorder, lists its tracks and downloads
// one track as IGC text, acknowledging every line. All calls run on the
// host's calling thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/text/LinkProgress.h"

class CDrvLogBatch;
class CDrvPort;
class CStrm;

namespace quorra {

inline constexpr int kErrNoRecorder = -3;  // port not made, or no serial in the identification
inline constexpr int kErrStream = -6;
inline constexpr int kErrNotConnected = -9;
inline constexpr int kErrCancelled = -11;
inline constexpr int kErrBroken = -14;  // the expected sentence did not come, or a list or track broke off
inline constexpr int kErrNoAnswer = -20;
inline constexpr int kErrFields = -1000;

struct SQuorraTrack {
  std::string number;  // the flid
  uint32_t start = 0, end = 0;
  std::string pilot, glider;
  std::wstring file;
  double startTime = 0, endTime = 0;  // day numbers
};

class CCommLink : public CLinkProgress {
 public:
  CCommLink();
  ~CCommLink();
  CCommLink(const CCommLink&) = delete;
  CCommLink& operator=(const CCommLink&) = delete;

  int Open(const std::wstring& portText);
  int Close();
  bool IsConnected() const;
  const std::string& Serial() const { return m_serial; }
  const std::string& Hardware() const { return m_hardware; }
  const std::string& Software() const { return m_software; }

  int ReadTrackList();
  const std::vector<std::unique_ptr<SQuorraTrack>>& Tracks() const { return m_tracks; }
  int ReadTrack(int number, CStrm& out);

  // Sentence primitives. Their log lines go to log when one is given (a
  // download writes them after its acknowledgement went out), else at once.
  int SendSentence(const std::string& text, bool flushFirst, CDrvLogBatch* log = nullptr);
  // One sentence into text ("$NT...", without '*' and checksum); checksumOk as the reader says.
  int ReadSentence(std::string& text, bool& checksumOk, uint32_t timeoutMs, CDrvLogBatch* log = nullptr);

 private:
  void ResetState();
  int Identify(uint32_t timeoutMs);
  // Reads until a sentence of that type (and field 2, when given) comes
  // within the time in all; the failure code otherwise.
  int Expect(const char* type, const char* field2, uint32_t timeoutMs, std::string& sentence);
  // The next byte that came in, waiting for the port until the deadline:
  // 1 a byte, 0 none in time, negative the port's error.
  int NextByte(char& c, uint32_t start, uint32_t timeoutMs);

  std::unique_ptr<CDrvPort> m_port;
  std::wstring m_portText;
  bool m_connected = false, m_listValid = false;
  std::string m_serial, m_hardware, m_software;
  std::vector<std::unique_ptr<SQuorraTrack>> m_tracks;
  int m_sequence = 0;
  // Bytes read from the port that no sentence took yet: the line is read
  // as it comes, not a byte per read.
  std::string m_input;
  size_t m_inputAt = 0;
};

}  // namespace quorra

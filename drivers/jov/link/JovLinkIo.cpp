// The link's commands: the exchange, wake-up and modes, letter queries,
// written lines, and the binary block read with its exit.
#include <algorithm>

#include "drivers/framework/command/CmdExchange.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/jov/link/JovLink.h"
#include "platform/os/thread/sync.h"

namespace jov {

namespace {

// Sent by Wake to call the recorder, and as the first byte of the binary-mode requests.
constexpr uint8_t kEtx = 0x03;
constexpr uint32_t kChunk = 1024;

// The answer length counts the whole reply with its three head bytes, so 'x' at 109 leaves the 106
// payload bytes of kConfigSize.
struct SQuery {
  char letter;
  uint32_t answer;
};
constexpr SQuery kQueries[] = {{'x', 109}, {'d', 78}, {'t', 99}, {'w', 41}, {'c', 13}};

// Most significant byte first: 01 02 03 gives 66051.
int Big24(const uint8_t* p) { return p[0] << 16 | p[1] << 8 | p[2]; }

}  // namespace

// Hands the outcome of the previous exchange to cmdx::Exchange and records the new one. An
// exchange that expects no answer leaves m_inStep false even on success, because nothing came back
// to prove that both sides agree.
int CJovLink::Transfer(const uint8_t* command, uint32_t length, uint8_t* answer, uint32_t answerLength,
                       uint32_t timeoutMs, int tries) {
  uint32_t received = 0;
  cmdx::STiming timing{timeoutMs, timeoutMs, 10};
  timing.inStep = m_inStep;
  const int rc = cmdx::Exchange(m_port.get(), command, length, answer, answerLength, &received, timing, tries);
  m_inStep = rc == 0 && answerLength > 0;
  return rc;
}

// Call it when an answer arrived in full but its content failed a check. Transfer has set m_inStep
// to true by then, and this takes it back.
int CJovLink::Mismatch() {
  m_inStep = false;
  return kErrChecksum;
}

// Needs an existing port object. Bytes from before the change prove nothing at the new rate, so
// the link counts as out of step.
void CJovLink::ChangeRate(int rate) {
  m_inStep = false;
  m_port->ChangeSerialSpeed(rate, nullptr);
}

// Sends n ETX bytes, held to 1-16, and waits for a 22-byte answer. Only its arrival counts; the
// bytes are not examined.
int CJovLink::Wake(int n) {
  const std::vector<uint8_t> etx(static_cast<size_t>(std::clamp(n, 1, 16)), kEtx);
  uint8_t answer[22];
  return Transfer(etx.data(), static_cast<uint32_t>(etx.size()), answer, sizeof answer, 1000, 3);
}

namespace {
// Up to three rounds of wake and mode command. The command itself gets one try per round, so a
// repeat always follows a fresh wake-up. The code of the last round is returned.
int Mode(CJovLink& link, const char* command, uint32_t length) {
  int rc = 0;
  std::vector<uint8_t> answer(length);
  for (int round = 0; round < 3; ++round) {
    rc = link.Wake(1);
    if (rc == 0) rc = link.Transfer(command, answer.data(), length, 1000, 1);
    if (rc == 0) return 0;
  }
  return rc;
}
}  // namespace

int CJovLink::UploadMode() { return Mode(*this, "upl 1\r", 25); }
int CJovLink::DownloadMode() { return Mode(*this, "dow 1\r", 27); }

// Setting bit 0x20 makes the letter lower case, so 'X' and 'x' ask the same. A letter missing from
// kQueries returns kErrChecksum without sending anything. On failure payload keeps its former
// content.
int CJovLink::Query(char letter, std::vector<uint8_t>& payload) {
  letter = static_cast<char>(letter | 0x20);
  const auto* q = std::find_if(std::begin(kQueries), std::end(kQueries), [&](const SQuery& e) { return e.letter == letter; });
  if (q == std::end(kQueries)) return kErrChecksum;
  const std::string command = std::string(1, letter) + "\r";
  std::vector<uint8_t> answer(q->answer);
  int rc = 0;
  for (int round = 0; round < 3; ++round) {
    // The results of these two calls are dropped on purpose of the retry: the query that follows
    // shows whether the recorder is listening again.
    if (round > 0) {
      Wake(1);
      UploadMode();
    }
    rc = Transfer(command, answer.data(), q->answer, 1000, 1);
    if (rc == 0 && cmdx::ShortHeadOk(answer.data(), q->answer, static_cast<uint8_t>(letter))) {
      payload.assign(answer.begin() + 3, answer.end());
      return 0;
    }
    if (rc == 0) rc = Mismatch();
  }
  return rc;
}

// The answer must carry the XOR computed over the whole line, including its closing "\r", which
// the caller supplies. Up to three rounds; a failed one wakes the recorder and restores download
// mode, since Wake alone does not select it.
int CJovLink::SendLine(const std::string& line, uint32_t timeoutMs) {
  uint8_t answer[9];
  const uint8_t check = cmdx::CommandXor(line);
  int rc = 0;
  for (int round = 0; round < 3; ++round) {
    rc = Transfer(line, answer, sizeof answer, timeoutMs, 1);
    if (rc == 0 && cmdx::ShortHeadOk(answer, sizeof answer, check)) {
      if (!line.empty() && (line[0] == 'Y' || line.rfind("x,", 0) == 0)) plat::Sleep(100);
      return 0;
    }
    if (rc == 0) rc = Mismatch();
    plat::Sleep(100);
    Wake(1);
    DownloadMode();
  }
  return rc;
}

// A failed selection returns 0 with size 0 and the port still at the text rate, so ReadChunks then
// has nothing to do. Once the rate has changed, the port stays at the binary rate on success and
// on failure alike, and the caller must finish with ExitBinary.
int CJovLink::SelectBlock(int n, uint32_t& size) {
  size = 0;
  Wake(1);
  UploadMode();
  uint8_t selected[3];
  if (Transfer("b " + std::to_string(n) + "\r", selected, sizeof selected, 1000, 1) != 0) return 0;
  ChangeRate(kBinaryRate);
  const uint8_t query[2] = {kEtx, kEtx};
  uint8_t answer[6];
  const int rc = Transfer(query, 2, answer, sizeof answer, 1000, 3);
  // A bad head leaves rc at 0 but clears m_inStep, which the next test picks up.
  if (rc == 0 && !cmdx::ShortHeadOk(answer, sizeof answer, 0)) Mismatch();
  if (rc != 0 || !m_inStep) return -1;
  size = static_cast<uint32_t>(Big24(answer + 3));
  return 0;
}

// The buffer must hold size bytes. Each chunk is checked before it is copied, so a failure leaves
// only good chunks at the front of the buffer. The last chunk may be shorter than kChunk.
int CJovLink::ReadChunks(uint8_t* into, uint32_t size, int factor, int code) {
  std::vector<uint8_t> chunk(kChunk + 2);
  for (uint32_t done = 0; done < size;) {
    const uint32_t n = std::min(size - done, kChunk);
    int rc = 0;
    for (int request = 0; request < 3; ++request) {
      // The first request for a chunk carries 0x11; repeats for the same chunk carry 0x07.
      const uint8_t ask[2] = {kEtx, static_cast<uint8_t>(request == 0 ? 0x11 : 0x07)};
      rc = Transfer(ask, 2, chunk.data(), n + 2, 1000, 1);
      if (rc != 0) continue;
      uint32_t sum = 0;
      for (uint32_t i = 0; i < n; ++i) sum += chunk[i];
      const uint32_t check = uint32_t(chunk[n]) << 8 | chunk[n + 1];
      // The check bytes complete the byte sum to a multiple of 65536: a sum of 0x1234 needs the
      // check 0xEDCC.
      if (((sum + check) & 0xFFFF) == 0) break;
      rc = Mismatch();
    }
    if (rc != 0) return rc;
    std::copy_n(chunk.begin(), n, into + done);
    done += n;
    // The factor is the percentage reached when the block is complete: 1024 of 4096 bytes with
    // factor 100 gives 25.
    const int percent = static_cast<int>(static_cast<float>(done) / static_cast<float>(size) * static_cast<float>(factor));
    if (Progress(percent, code) == kErrCancelled) return kErrCancelled;
  }
  return 0;
}

// Sets the binary rate first, so it works whichever rate the port was left at, and returns to the
// text rate even when sending fails. No answer is awaited.
int CJovLink::ExitBinary() {
  if (!m_port || !m_port->IsOpen()) return kErrNoPort;
  ChangeRate(kBinaryRate);
  const uint8_t bytes[2] = {kEtx, 0x1B};
  const int rc = Transfer(bytes, 2, nullptr, 0, 1000, 3);
  if (rc != 0) DrvLog("ERROR: HBExit failed with %d", rc);
  ChangeRate(kTextRate);
  return rc;
}

// Without a callback nothing can be cancelled. A cancel is also kept in m_cancel, so it can still
// be seen after the loop that reported progress has ended.
int CJovLink::Progress(int percent, int code) {
  if (!m_callback) return 0;
  const int answer = m_callback(std::min(percent, 100), code, code);
  if (answer == kErrCancelled) m_cancel = true;
  return answer;
}

}  // namespace jov

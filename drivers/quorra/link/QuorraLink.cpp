/*
 * Runs the recorder's request and answer exchanges over a serial port. Open identifies the
 * recorder and waits until it is ready; after that ReadTrackList and ReadTrack each send a
 * request, wait for its opening sentence and loop until the closing one. Everything sent goes
 * through SendSentence, and everything received passes from NextByte through ReadSentence, which
 * share the buffer of bytes not yet taken. In both loops rc holds the result that would be right
 * if the exchange stopped at that point, so a plain break reports the proper failure.
 */
#include "drivers/quorra/link/QuorraLink.h"

#include <algorithm>
#include <cstdlib>

#include "core/io/Strm.h"
#include "core/text/FormatText.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/quorra/text/NtSentence.h"
#include "igc/FlightBase.h"
#include "platform/os/thread/sync.h"

namespace quorra {

namespace {

constexpr uint32_t kSentenceWait = 1500, kLineWait = 1000, kIdentifyWait = 5000;
// The reader counts two characters of this as reserve, so it reports a sentence as full at 510
// characters after the '$'.
constexpr size_t kSentenceSize = 512;
// More tracks than a recorder's memory holds: a list that goes on is broken.
constexpr size_t kMostTracks = 1000;

constexpr size_t kFieldSize = 256;

// Expects a type of six characters: "$NT800" matches "$NT800" and "$NT800,1" but not "$NT8001".
bool IsType(const std::string& sentence, const char* type) {
  return sentence.rfind(type, 0) == 0 && (sentence.size() == 6 || sentence[6] == ',');
}

// The n-th field (1 for the sentence type); empty when there are fewer.
std::string SentenceField(const std::string& sentence, int n) {
  return GetField(sentence, ',', kFieldSize, n).value_or(std::string());
}

// The sentence from where field n begins, commas and all.
std::string FieldsFrom(const std::string& sentence, int n) {
  // The view points into the caller's sentence and is copied before returning. With n = 3,
  // "$NT052,4,AB,CD" loses two fields and gives "AB,CD".
  std::string_view rest = sentence;
  std::string field;
  for (int i = 1; i < n; ++i) rest = SplitField(rest, ',', field, kFieldSize);
  return std::string(rest);
}

}  // namespace

CCommLink::CCommLink() = default;

CCommLink::~CCommLink() {
  SetProgress(nullptr);
  Close();
}

// Run by both Open and Close, so that no serial number, track or buffered byte of an earlier
// connection shows up in the next one.
void CCommLink::ResetState() {
  m_connected = m_listValid = false;
  m_serial.clear();
  m_hardware.clear();
  m_input.clear();
  m_inputAt = 0;
  m_software.clear();
  DeleteAllRecords(m_tracks);
}

bool CCommLink::IsConnected() const { return m_connected && m_port && m_port->IsOpen(); }

int CCommLink::Open(const std::wstring& portText) {
  ResetState();
  // A second Open with the same port text keeps the port object; Close drops it in either case.
  if (m_port && m_portText != portText) m_port.reset();
  if (!m_port) m_port = std::make_unique<CDrvPort>();
  m_portText = portText;
  DrvLog("Port open [%s]", DrvLogNarrow(portText).c_str());
  int rc = m_port->Open(portText);
  // m_connected is still false during identification, which is why SendSentence tests the port
  // itself and not IsConnected().
  if (rc == 0) rc = Identify(kIdentifyWait);
  if (rc == 0 && m_serial.empty()) {
    DrvLog("Failed reading from Quorra device. Try removing device from power supply to reset it and try again!");
    rc = kErrNoRecorder;
  }
  if (rc != 0) {
    // No recorder answered: the port is not kept from other programs.
    Close();
    return rc;
  }
  DrvLog("Device connected.");
  m_connected = true;
  return 0;
}

int CCommLink::Close() {
  ResetState();
  if (m_port) m_port->Close();
  m_port.reset();
  return 0;
}

int CCommLink::SendSentence(const std::string& text, bool flushFirst, CDrvLogBatch* log) {
  if (!m_port || !m_port->IsOpen()) return kErrNotConnected;
  // Drops bytes held here as well as those in the port, so a late answer to an earlier request is
  // not taken for the answer to this one.
  if (flushFirst) {
    m_input.clear();
    m_inputAt = 0;
    FlushInput(*m_port);
  }
  uint8_t check = 0;
  // The text must begin with '$' and end with '*', as the XOR leaves out its first and last
  // character. "$NT800,1*" has the checksum 3F and goes out as "$NT800,1*3F" with CR LF.
  for (size_t i = 1; i + 1 < text.size(); ++i) check ^= uint8_t(text[i]);
  const std::string sentence = text + FormattedText("%02X\r\n", check);
  uint32_t written = 0;
  const int rc = m_port->Write(sentence.data(), uint32_t(sentence.size()), &written);
  CDrvLogBatch own;
  CDrvLogBatch& lines = log ? *log : own;
  lines.AddBytes("PC->DEVICE", reinterpret_cast<const uint8_t*>(sentence.data()), written);
  if (rc != 0 || written != sentence.size()) {
    lines.Add("Error sending command to COM device: %s", text.c_str());
    return rc != 0 ? rc : kPortIoError;
  }
  return 0;
}

int CCommLink::NextByte(char& c, uint32_t start, uint32_t timeoutMs) {
  // The clock is looked at only when the buffer is empty, so bytes already read are handed out
  // even after the deadline. The start comes from the caller, which makes the time limit hold for
  // a whole sentence and not for each byte.
  while (m_inputAt == m_input.size()) {
    const uint32_t spent = plat::GetTickCount() - start;
    if (spent >= timeoutMs) return 0;
    char chunk[256];
    uint32_t got = 0;
    // The port's wait ends as soon as a byte comes.
    const int rc = m_port->Read(chunk, sizeof chunk, &got, std::min<uint32_t>(timeoutMs - spent, 50));
    if (rc != 0) return rc;
    m_input.assign(chunk, got);
    m_inputAt = 0;
  }
  c = m_input[m_inputAt++];
  return 1;
}

// Running out of time is not an error here: the result is 0 with whatever text had come. Silence
// gives an empty text with checksumOk true, while a sentence cut off before its checksum gives its
// beginning with checksumOk false. Bytes after the end of the sentence stay in m_input for the
// next call.
int CCommLink::ReadSentence(std::string& text, bool& checksumOk, uint32_t timeoutMs, CDrvLogBatch* log) {
  CNtSentenceReader reader(kSentenceSize);
  const uint32_t start = plat::GetTickCount();
  int rc = 0;
  for (;;) {
    char c = 0;
    rc = NextByte(c, start, timeoutMs);
    if (rc <= 0) break;
    if (reader.Take(c)) {
      rc = 0;
      break;
    }
  }
  if (rc > 0) rc = 0;
  text = reader.Text();
  checksumOk = reader.ChecksumOk();
  if (!text.empty()) {
    CDrvLogBatch own;
    CDrvLogBatch& lines = log ? *log : own;
    lines.AddBytes("DEVICE->PC", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!checksumOk) {
      lines.AddBytes("DATA", reinterpret_cast<const uint8_t*>(text.data()), text.size());
      lines.Add("  INVALID Checksum, expected: %d, received: %d!", reader.Expected(), reader.Given());
    }
  }
  return rc;
}

// Fails with kErrNoAnswer as long as nothing intact has come, and with kErrBroken once some other
// sentence has. A port error or a bad checksum ends the wait at once.
int CCommLink::Expect(const char* type, const char* field2, uint32_t timeoutMs, std::string& sentence) {
  int code = kErrNoAnswer;
  const uint32_t start = plat::GetTickCount();
  while (plat::GetTickCount() - start < timeoutMs) {
    bool ok = true;
    if (ReadSentence(sentence, ok, kSentenceWait) != 0 || !ok) break;
    if (sentence.empty()) continue;
    if (IsType(sentence, type) && (!field2 || SentenceField(sentence, 2) == field2)) return 0;
    code = kErrBroken;
  }
  DrvLog("  error receiving answer from COM device");
  return code;
}

// Works in two stages: the "$NT800" answer fills in serial, hardware and software, then "$NT805"
// status sentences are read until field 2 is "5". Both must succeed, each with its own time limit.
int CCommLink::Identify(uint32_t timeoutMs) {
  int rc = SendSentence("$NT800,1*", true);
  if (rc != 0) return rc;
  int code = kErrNoAnswer;
  bool identified = false;
  const uint32_t sent = plat::GetTickCount();
  while (!identified && plat::GetTickCount() - sent < timeoutMs) {
    std::string s;
    bool ok = true;
    if (ReadSentence(s, ok, kSentenceWait) != 0 || !ok) break;
    if (s.empty()) continue;
    if (!IsType(s, "$NT800")) {
      code = kErrBroken;
      continue;
    }
    const std::string serial = SentenceField(s, 2), hardware = SentenceField(s, 3), software = SentenceField(s, 4);
    // SentenceField gives an empty string for a missing field as well as for an empty one, so
    // GetField is asked again: the software field may be empty but has to be there.
    if (!GetField(s, ',', kFieldSize, 4)) {
      code = kErrFields;
      continue;
    }
    m_serial = serial;
    m_hardware = hardware;
    m_software = software;
    identified = true;
  }
  if (!identified) {
    DrvLog("  error receiving answer from COM device");
    return code;
  }
  // Status sentences until the recorder says it is ready.
  uint32_t last = plat::GetTickCount();
  while (plat::GetTickCount() - last < timeoutMs) {
    std::string s;
    bool ok = true;
    if (ReadSentence(s, ok, kSentenceWait) != 0 || !ok) break;
    if (!IsType(s, "$NT805")) continue;
    // Each status sentence starts the wait afresh, so a recorder that keeps reporting may take
    // longer than timeoutMs in all. Other sentences do not extend it.
    last = plat::GetTickCount();
    if (SentenceField(s, 2) == "5") return 0;
  }
  DrvLog("  error receiving answer from COM device");
  return kErrNoAnswer;
}

// The answer is "$NT040", one "$NT041" for each track and "$NT042" at the end; only that last one
// makes the result 0. After a failure the tracks read so far stay in m_tracks, so callers must
// look at the result first.
int CCommLink::ReadTrackList() {
  if (!IsConnected()) return kErrNotConnected;
  DeleteAllRecords(m_tracks);
  m_listValid = false;
  std::string s;
  int rc = SendSentence("$NT806,1,1*", true);
  if (rc == 0) rc = Expect("$NT040", "1", kSentenceWait, s);
  if (rc != 0) return rc;
  DrvLog("Received NT040, waiting for NT041's");
  // The serial number is cut to 16 bits for the file names: 70000 becomes 4464. One counter serves
  // the whole list.
  CIgcNameCounter names(L'N', uint16_t(std::strtoul(m_serial.c_str(), nullptr, 10)));
  rc = kErrNoAnswer;
  for (;;) {
    bool ok = true;
    const uint32_t start = plat::GetTickCount();
    s.clear();
    // The next sentence; a silent line ends the list.
    while (s.empty() && plat::GetTickCount() - start < kSentenceWait)
      if (ReadSentence(s, ok, kSentenceWait) != 0 || !ok) break;
    if (s.empty() || !ok) break;
    if (IsType(s, "$NT042") && SentenceField(s, 2) == "1") {
      m_listValid = true;
      rc = 0;
      break;
    }
    if (!IsType(s, "$NT041")) {
      rc = kErrBroken;
      continue;
    }
    if (m_tracks.size() >= kMostTracks) {
      DrvLog("  more tracks than a recorder keeps");
      rc = kErrBroken;
      break;
    }
    auto track = std::make_unique<SQuorraTrack>();
    SQuorraTrack& t = *track;
    t.number = SentenceField(s, 2);
    t.start = uint32_t(std::strtoul(SentenceField(s, 3).c_str(), nullptr, 10));
    t.end = uint32_t(std::strtoul(SentenceField(s, 4).c_str(), nullptr, 10));
    t.pilot = SentenceField(s, 5);
    t.glider = SentenceField(s, 6);
    t.startTime = NtTimeToDays(t.start);
    t.endTime = NtTimeToDays(t.end);
    t.file = names.MakeName(t.startTime, 0, 0);
    DrvLog("Received new track. TrackNo: %s", t.number.c_str());
    m_tracks.push_back(std::move(track));
    rc = kErrBroken;
    // The number of tracks is not known beforehand, so the progress just swings between 1 and 0 of
    // 1: the first track gives 1, the second 0. The call also picks up a cancel by the user.
    if (ProgressPercent(int64_t(m_tracks.size() % 2), 1) == kDrvCancelled) {
      rc = kErrCancelled;
      break;
    }
  }
  if (rc != 0 && rc != kErrCancelled) DrvLog("  error receiving answer from COM device");
  ClearCancel();
  return rc;
}

// Track 7 is requested as "$NT806,3,07*". Between "$NT050" and "$NT059" come the "$NT052" lines,
// each written to out and then acknowledged, and "$NT053" progress reports, which get no
// acknowledgement. On failure out keeps the lines already written.
int CCommLink::ReadTrack(int number, CStrm& out) {
  if (!IsConnected()) return kErrNotConnected;
  std::string s;
  int rc = SendSentence(FormattedText("$NT806,3,%02d*", number), true);
  if (rc == 0) rc = Expect("$NT050", nullptr, kSentenceWait, s);
  if (rc != 0) return rc;
  m_sequence = 0;
  uint64_t written = 0;
  rc = kErrNoAnswer;
  for (;;) {
    if (Cancelled()) {
      SendSentence("$NT804,0*", true);
      rc = kErrCancelled;
      break;
    }
    bool ok = true;
    const uint32_t start = plat::GetTickCount();
    s.clear();
    // The exchange's log lines are written once the acknowledgement is out:
    // the recorder sends its next line meanwhile.
    CDrvLogBatch lines;
    while (s.empty() && plat::GetTickCount() - start < kLineWait)
      if (ReadSentence(s, ok, kLineWait, &lines) != 0 || !ok) break;
    if (s.empty() || !ok) break;
    if (IsType(s, "$NT059")) {
      rc = 0;
      break;
    }
    if (IsType(s, "$NT053")) {
      const long total = std::strtol(SentenceField(s, 3).c_str(), nullptr, 10);
      if (total > 0) ProgressPercent(std::strtol(SentenceField(s, 2).c_str(), nullptr, 10), total);
      continue;
    }
    if (!IsType(s, "$NT052")) continue;
    const int received = int(std::strtol(SentenceField(s, 2).c_str(), nullptr, 10));
    if (received != m_sequence % 10) {
      lines.Add("Received seq=%d Expected seq=%d", received, m_sequence % 10);
      rc = kErrBroken;
      break;
    }
    ++m_sequence;
    const std::string line = FieldsFrom(s, 3) + "\r\n";
    uint32_t n = 0;
    written += line.size();
    // The size is tested before the write, so a line that would pass the limit is not written at
    // all.
    if (written > kIgcMaxFileSize || out.Write(line.data(), uint32_t(line.size()), &n) != 0 || n != line.size()) {
      rc = kErrStream;
      break;
    }
    // Sent only after the line is stored, and without a flush, since the recorder's next line may
    // already be arriving and would be thrown away.
    rc = SendSentence("$NT804,1*", false, &lines);
    if (rc != 0) break;
    rc = kErrBroken;
  }
  if (rc != 0 && rc != kErrCancelled && rc != kErrStream) {
    DrvLog("  error receiving answer from COM device");
    // If no line was ever accepted, the track did not break off but never began.
    if (m_sequence == 0 && rc == kErrBroken) rc = kErrNoAnswer;
  }
  ClearCancel();
  return rc;
}

}  // namespace quorra

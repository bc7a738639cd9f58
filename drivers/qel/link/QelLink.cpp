// Opening and closing the Qel link, and its sentence primitives.
#include "drivers/qel/link/QelLink.h"

#include <algorithm>

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/qel/text/QelSentence.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"

namespace qel {

namespace {
// Longest line accepted, its LF included. ReadLine gives up with kErrShort on anything longer.
constexpr size_t kMostLineBytes = 190;
constexpr int kPassThroughRates[] = {4800, 9600, 19200, 38400, 57600, 115200};
// The expected text right after the '$'.
bool StartsAfterDollar(const std::string& line, const std::string& want) {
  // The line must be longer than the wanted text because its first character is skipped: "$PLXVC"
  // has 6 characters for the 5 of "PLXVC".
  return line.size() > want.size() && line.compare(1, want.size(), want) == 0;
}
}  // namespace

CCommLink::CCommLink() = default;

// The progress callback is removed first, because Close may send the pass-through sentence and
// Wait, which reports progress to a host that is being torn down.
CCommLink::~CCommLink() {
  SetProgress(nullptr);
  Close();
}

// Forgets the cancel request, the identity and the flight list. The port and the mode flags are
// left to Open and Close.
void CCommLink::ResetState() {
  ClearCancel();
  m_connected = false;
  m_flightsValid = false;
  m_flights.clear();
  m_deviceName.clear();
  m_serialText.clear();
}

// A folder counts as open once its declaration path is stored, which OpenFolder does only after
// its check. A refused folder therefore leaves folder mode set but is not open.
bool CCommLink::IsOpen() const { return m_folderMode ? !m_declarationFile.empty() : m_port && m_port->IsOpen(); }

int CCommLink::OpenFolder(const std::wstring& folder, int timeoutMs) {
  Close();
  // Set after Close, which clears the flag.
  m_folderMode = true;
  // The stored folder ends in a backslash so that file names can be appended directly: "E:"
  // becomes "E:\".
  const std::wstring base = folder + (folder.empty() || folder.back() != L'\\' ? L"\\" : L"");
  const std::wstring declaration = base + L"system\\decl";
  DrvLog("Folder open [%s]", DrvLogNarrow(folder).c_str());
  // A negative timeout skips the test for the declaration file.
  if (timeoutMs >= 0 && plat::GetFileAttributes(declaration) == plat::INVALID_FILE_ATTRIBUTES) return kErrPortObject;
  m_folder = base;
  m_declarationFile = declaration;
  m_deviceName = L"Nano";
  m_connected = true;
  return 0;
}

int CCommLink::Open(const std::wstring& portText, bool vario) {
  ResetState();
  // An existing port object is reused only for the same port text.
  if (m_port && m_portText != portText) m_port.reset();
  m_sentenceMode = m_folderMode = false;
  m_folder.clear();
  m_declarationFile.clear();
  if (!m_port) m_port = std::make_unique<CDrvPort>();
  m_portText = portText;
  DrvLog("Port open [%s]", DrvLogNarrow(portText).c_str());
  int rc = m_port->Open(portText);
  if (rc != 0) {
    Close();
    return rc;
  }
  // Set before the first sentence goes out, so that Close also sends the closing sentence when
  // identification fails.
  m_passThrough = vario;
  if (vario) {
    SendPassThrough("PFLX0,COLIBRI", false);
    // SendPassThrough has stepped through other speeds; opening with the port text again comes
    // before Identify talks to the recorder.
    m_port->Open(portText);
  }
  rc = Identify();
  if (rc == 0) {
    m_connected = true;
  } else {
    // No recorder answered: the port is not kept from other programs.
    Close();
  }
  return rc;
}

// Tries the INFO command twice. Success fills the name and serial text and sets m_sentenceMode,
// which the flight list needs and which Close reads to choose the form of its closing sentence.
int CCommLink::Identify() {
  int rc = kErrShort;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<std::string> lines;
    rc = DoNmeaCommand("PLXVC,INFO,R", "PLXVC,INFO,A,", 1, lines, 0, 1000, 2000);
    if (rc != 0) continue;
    std::vector<std::string> f;
    // Padding to 18 fields keeps f[17] valid when the answer is shorter.
    SplitFields(lines[0], f, 18);
    // A name beginning with 'P' is a device of another family that answers the same.
    if (!f[3].empty() && f[3][0] == 'P') return kErrParameter;
    m_serialText = Cp1252ToWide("SN" + f[17] + ",HW" + f[6]);
    m_deviceName = Cp1252ToWide(f[3] + " " + f[4]);
    m_sentenceMode = true;
    return 0;
  }
  return rc;
}

int CCommLink::Close() {
  // Remembered before the flags are cleared, because the closing sentence below gets sync bytes
  // only when no recorder was identified.
  const bool identified = m_sentenceMode;
  ResetState();
  m_folderMode = m_sentenceMode = false;
  m_folder.clear();
  m_declarationFile.clear();
  m_pending.clear();
  if (!m_port) return 0;
  // Has to go out before the port is closed.
  if (m_passThrough && m_port->IsOpen()) SendPassThrough("PFLX0,LX1600", !identified);
  m_passThrough = false;
  m_port->Close();
  m_port.reset();
  return 0;
}

// Repeats the sentence at each listed speed, so it gets through without knowing which one the
// receiver uses. A speed the port refuses is skipped. With sync, a SYN byte goes before and after
// each sentence.
void CCommLink::SendPassThrough(const char* sentence, bool sync) {
  DrvLog(sync ? "LXPostSend" : "LXPreSend");
  static const uint8_t kSyn = 0x16;
  int result = 0;
  for (int rate : kPassThroughRates) {
    if (m_port->ChangeSerialSpeed(rate, nullptr) != 0) continue;
    uint32_t written = 0;
    if (sync) m_port->Write(&kSyn, 1, &written);
    SendNmea(sentence);
    if (sync) m_port->Write(&kSyn, 1, &written);
  }
  Wait(200, result);
}

int CCommLink::Read(uint8_t* buffer, uint32_t max, uint32_t* got, uint32_t waitMs) {
  *got = 0;
  if (!m_port || !m_port->IsOpen()) return kErrShort;
  return m_port->Read(buffer, max, got, waitMs);
}

void CCommLink::DiscardInput() {
  m_pending.clear();
  if (m_port && m_port->IsOpen()) FlushInput(*m_port);
}

int CCommLink::SendNmea(const std::string& body) { return SendNmeaSentence(m_port.get(), body); }

// Moves bytes from m_pending into a line up to its LF and reads more when they run out. timeoutMs
// covers the whole line, not the gaps between bytes, and a partial line is dropped when it
// expires.
int CCommLink::ReadLine(std::string& line, uint32_t timeoutMs) {
  line.clear();
  std::string buffer;
  const uint32_t start = plat::GetTickCount();
  for (;;) {
    // Bytes come in as they are there; a line takes them up to its LF.
    const size_t lf = m_pending.find('\n');
    // Takes at most 191 bytes for a line. With 100 bytes held and 150 waiting without an LF, 91
    // are taken, the line counts as too long, and 59 stay pending.
    const size_t take = std::min(lf == std::string::npos ? m_pending.size() : lf + 1, kMostLineBytes + 1 - buffer.size());
    buffer.append(m_pending, 0, take);
    m_pending.erase(0, take);
    if (!buffer.empty() && (buffer.back() == '\n' || buffer.size() > kMostLineBytes)) break;
    const uint32_t spent = plat::GetTickCount() - start;
    if (spent >= timeoutMs) {
      if (!buffer.empty())
        DrvLogBytes("TIMEOUTED", reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size());
      return kErrLineTimeout;
    }
    uint8_t chunk[512];
    uint32_t got = 0;
    if (Read(chunk, sizeof chunk, &got, std::min<uint32_t>(timeoutMs - spent, 50)) != 0) return kErrShort;
    m_pending.append(reinterpret_cast<const char*>(chunk), got);
  }
  DrvLogBytes("DEVICE->PC", reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size());
  if (buffer.back() != '\n') return kErrShort;
  // Noise ahead of the first '$' is cut off; a line without '$' is passed on whole. The LF and a
  // CR before it are removed.
  const size_t dollar = buffer.find('$');
  const size_t from = dollar == std::string::npos ? 0 : dollar;
  if (from > 0) DrvLog("  cleanup: %d", int(from));
  line = buffer.substr(from, buffer.size() - from - 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

// Sends a command and collects exactly the requested number of lines starting with expected. Other
// lines are skipped and do not extend the time, which restarts with each match. base and total
// only scale the progress, so a chunk can report its place in a longer transfer.
int CCommLink::DoNmeaCommand(const std::string& text, const char* expected, int lines,
                             std::vector<std::string>& list, int64_t base, int64_t total, uint32_t timeoutMs) {
  list.clear();
  // Late lines from an earlier command would otherwise be counted as this one's answer.
  DiscardInput();
  if (SendNmea(text) != 0) return kErrWrite;
  const std::string want = expected;
  int rc = 0;
  uint32_t last = plat::GetTickCount();
  while (int(list.size()) < lines) {
    const uint32_t spent = plat::GetTickCount() - last;
    if (spent >= timeoutMs) break;
    std::string line;
    if (ReadLine(line, timeoutMs - spent) != 0) {
      rc = kErrShort;
      break;
    }
    if (StartsAfterDollar(line, want)) {
      list.push_back(line);
      last = plat::GetTickCount();
      // Reading goes on after a bad checksum, so the rest of the answer is taken off the line
      // before the caller retries.
      if (!NmeaChecksumOk(line)) rc = kErrChecksum;
    }
    if (ProgressPercent(int64_t(list.size()) + base, total) == kDrvCancelled) {
      rc = kErrCancelled;
      break;
    }
  }
  // Covers the loop ending by time, which leaves rc at 0 with too few lines.
  if (rc == 0 && int(list.size()) != lines) rc = kErrShort;
  if (rc != 0)
    DrvLog("DoNMEACmd failed: lines received: %d, requested: %d, result: %d", int(list.size()), lines, rc);
  return rc;
}

// Reads and drops lines until none with the expected start has come for timeoutMs, or a read
// fails. Other lines do not prolong it.
void CCommLink::Flush(const char* expected, uint32_t timeoutMs) {
  DrvLog("Flushing %s", expected);
  const std::string want = expected;
  uint32_t last = plat::GetTickCount();
  for (;;) {
    const uint32_t spent = plat::GetTickCount() - last;
    if (spent >= timeoutMs) break;
    std::string line;
    if (ReadLine(line, timeoutMs - spent) != 0) break;
    if (StartsAfterDollar(line, want)) last = plat::GetTickCount();
  }
  DrvLog("Flushing done");
}

// Sleeps in steps of 20 ms, so 200 ms gives ten chances to cancel and anything below 20 ms returns
// at once. result is written only on a cancel, so the caller has to set it beforehand.
void CCommLink::Wait(uint32_t ms, int& result) {
  for (uint32_t i = 0; i < ms / 20; ++i) {
    if (Progress(0, kProgressStep) == kDrvCancelled) {
      result = kErrCancelled;
      return;
    }
    plat::Sleep(20);
  }
}

}  // namespace qel

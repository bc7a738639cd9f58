/*
 * Moves a port's bytes to the line parser through two buffers: reads are added to the staging
 * buffer, and complete lines go on from there to the line buffer of the base class. A half line
 * stays in staging until its '\n' arrives. Closing a serial port saves its reader thread and close
 * tick, and the next Open hands both to the new port before opening it. Writes bypass the buffers,
 * and a run of slow ones stops them until the next Open.
 */
#include "input/source/PortSource.h"

#include "core/thread/LogFile.h"

#include <algorithm>
#include <cstring>

#include "core/text/ConverterBase.h"
#include "core/thread/TickCount.h"
#include "input/InputSettings.h"
#include "input/port/CreatePort.h"
#include "input/port/SerialPort.h"
#include "input/port/SerialThread.h"
#include "input/source/PortOpening.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr uint32_t kSlowWriteMs = 200;
constexpr int kSlowWritesToGiveUp = 4;
}  // namespace

// The close tick starts 1001 ms in the past, so the first open looks like one that follows a close
// more than a second ago.
CPortSource::CPortSource(const std::wstring& logPrefix)
    : m_logPrefix(logPrefix), m_lastCloseTick(plat::GetTickCount() - 1001) {}

CPortSource::~CPortSource() { Close(); }

// Null without a port and for a port of another kind, so callers test the result.
CSerialPort* CPortSource::GetSerialPort() const { return dynamic_cast<CSerialPort*>(m_port.get()); }

std::wstring CPortSource::GetOpenError() const { return m_openError; }

void CPortSource::Open(bool firstOpen) {
  CInputSource::Open(firstOpen);  // closes, tells the Reader
  m_opened = false;
  m_progress = 0;
  m_slowWrites = 0;
  OpenLogs();
  const SInputSettings settings = GetInputSettings();
  UseReplayClock(settings.portPlaysRecording);
  m_port = CreatePort(std::move(m_port), settings.comParams, 0);
  CSerialPort* serial = GetSerialPort();
  if (serial) {
    // Both must reach the port before its Open below.
    serial->SetLastCloseTick(m_lastCloseTick);
    serial->GiveThread(std::move(m_spareThread));
  }
  // Already handed over for a serial port; for another kind this lets the parked thread go.
  m_spareThread.reset();
  if (firstOpen) TellPortOpening(true);
  const int result = m_port->Open(settings.comParams, 0);
  const std::wstring error = result == 0 ? std::wstring()
                             : serial    ? serial->GetOpenError()
                                         : L"cannot open " + settings.comParams + L": no such port";
  // Logged once: the Reader reopens a silent port every few seconds.
  if (!error.empty() && error != m_openError) LogWrite(error);
  // Stored when empty too: after a successful open the same error is logged again if it returns.
  m_openError = error;
  // These texts go out while m_opened is still false, when Write would refuse them, so
  // SendInitText writes to the port itself.
  for (const std::wstring& text : settings.comInit) SendInitText(text);
  if (firstOpen) TellPortOpening(false);
  if (m_port->IsOpen()) {
    EmptyLineBuffer();
    // Drops a half line of the previous connection, which would otherwise be joined to the first
    // bytes of the new one.
    m_stagingFill = 0;
    TakeCycleEndFromSettings();
    m_progress = 100;
    m_opened = true;
  }
}

void CPortSource::Close() {
  // The tick and the thread have to be taken out before the reset below destroys the port.
  if (CSerialPort* serial = GetSerialPort()) {
    serial->Close();
    m_lastCloseTick = serial->GetLastCloseTick();
    if (!m_spareThread) m_spareThread = serial->TakeThread();
  }
  m_port.reset();
  m_opened = false;
  m_progress = 0;
  m_inLog.Close();
  m_outLog.Close();
}

void CPortSource::Poll() {
  if (m_port) m_port->Poll();
}

void CPortSource::OpenLogs() {
  const std::wstring folder = GetRawLogFolder();
  if (folder.empty()) return;
  m_inLog.Open(folder + m_logPrefix + L"IN.LOG");
  m_outLog.Open(folder + m_logPrefix + L"OUT.LOG");
}

void CPortSource::SendInitText(const std::wstring& text) {
  if (text.empty() || !m_port) return;
  CConverterBase converter;
  std::string bytes;
  // A trailing '*' asks for sentence framing: "PABC,1*" is handed to the converter as "PABC,1".
  // Other texts are sent as they are, with a line end added.
  if (text.back() == L'*') {
    int length = 0;
    const char* framed = converter.BuildNmeaSentence(false, text.substr(0, text.size() - 1).c_str(), &length);
    bytes.assign(framed, static_cast<size_t>(length));
  } else {
    bytes = converter.ToMultiByte(text);
    bytes += "\r\n";
  }
  int written = 0;
  m_port->Write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), written);
  if (written > 0) m_outLog.Append(reinterpret_cast<const uint8_t*>(bytes.data()), written, plat::GetTickCount());
  // Waits after each text, so three texts hold up Open for at least 600 ms.
  plat::Sleep(200);
}

bool CPortSource::Write(const uint8_t* bytes, int length) {
  if (m_slowWrites >= kSlowWritesToGiveUp) {
    // The line does not take writes: stop trying until the source is reopened.
    if (CSerialPort* serial = GetSerialPort()) serial->PurgeOutput();
    return false;
  }
  if (!m_opened || !m_port) return false;
  const uint32_t start = plat::GetTickCount();
  int written = 0;
  const int result = m_port->Write(bytes, length, written);
  // Counts slow writes in a row: three of 250 ms give 3, and one of 200 ms or less then sets it
  // back to 0. Open clears it as well.
  m_slowWrites = TicksSince(start) > kSlowWriteMs ? m_slowWrites + 1 : 0;
  if (written > 0) m_outLog.Append(bytes, written, plat::GetTickCount());
  // A partial write is logged for the bytes that went out but still reports failure.
  return result == 0 && written == length;
}

int32_t CPortSource::GetBacklog() const {
  const CSerialPort* serial = GetSerialPort();
  // Complete lines not yet processed wait as much as the bytes behind them.
  return m_lineFill + m_stagingFill + (serial ? serial->GetDriverQueued() + serial->GetQueueFill() : 0);
}

bool CPortSource::HasWaitingInput() {
  if (CNmeaSource::HasWaitingInput()) return true;
  const CSerialPort* serial = GetSerialPort();
  return serial && serial->GetQueued() > 0;
}

void CPortSource::MoveCompleteLines() {
  int moved = 0;
  // Where this call's lines will begin, so that the log at the end gets the new lines and not
  // those already waiting.
  const int lineStart = m_lineFill;
  while (moved < m_stagingFill) {
    const void* newline = std::memchr(m_staging + moved, '\n', static_cast<size_t>(m_stagingFill - moved));
    if (!newline) break;
    const int length = static_cast<int>(static_cast<const char*>(newline) - (m_staging + moved)) + 1;
    // A line that does not fit stays in staging, with those behind it, so the order is kept. With
    // 5000 bytes waiting, 119 more fit and a line of 120 has to wait.
    if (length > kLineBufferSize - 1 - m_lineFill) break;
    std::memcpy(m_lineBuffer + m_lineFill, m_staging + moved, static_cast<size_t>(length));
    m_lineFill += length;
    moved += length;
  }
  if (moved == 0) return;
  m_lineBuffer[m_lineFill] = 0;
  std::memmove(m_staging, m_staging + moved, static_cast<size_t>(m_stagingFill - moved));
  m_stagingFill -= moved;
  m_inLog.Append(reinterpret_cast<const uint8_t*>(m_lineBuffer + lineStart), m_lineFill - lineStart,
                 plat::GetTickCount());
}

const char* CPortSource::ReadLine(bool readInput) {
  if (readInput) {
    if (!m_port || !m_port->IsOpen()) return nullptr;
    if (m_lineFill >= kLineBufferSize - 1) EmptyLineBuffer();
    // A line longer than the staging buffer is no sentence: drop it.
    if (m_stagingFill >= kStagingSize) m_stagingFill = 0;
    // Limited by both buffers, so the read cannot run past staging and seldom brings in more than
    // the line buffer can take.
    const int room = std::min(kLineBufferSize - 1 - m_lineFill, kStagingSize - m_stagingFill);
    int count = 0;
    m_port->Read(reinterpret_cast<uint8_t*>(m_staging + m_stagingFill), room, count);
    m_stagingFill += count;
    m_inputBytes += static_cast<uint64_t>(count);
    MoveCompleteLines();
  }
  // Without readInput this finds lines moved in earlier, which lets one pass work through them
  // after a single port read.
  return FindLineEnd();
}

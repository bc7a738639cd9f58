// Opening and closing the link: port, sync, pass-through behind a variometer,
// the info text, and the keep-awake thread.
#include "core/lists/LineSplit.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/link/KeepAwakeThread.h"
#include "drivers/norvik/link/NorvikProtocol.h"
#include "platform/os/thread/sync.h"

using namespace nvk;

namespace {

// SendPassThrough tries these in turn, because the rate at which the device in front of the
// recorder listens is not known; the port is left at the last one it accepted.
constexpr int kPassThroughRates[] = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kInfoSize = 1024;

// Lines of the info text up to its first zero byte.
std::vector<std::wstring> InfoLines(const uint8_t* bytes, size_t count) {
  std::vector<std::wstring> lines;
  const uint8_t* end = FindTextEnd8(bytes, bytes + count);
  const uint8_t* line = nullptr;
  size_t length = 0;
  for (const uint8_t* pos = bytes; NextLine8(pos, end, line, length);)
    lines.push_back(Cp1252ToWide(std::string_view(reinterpret_cast<const char*>(line), length)));
  return lines;
}

}  // namespace

CCommLink::CCommLink() { ResetState(); }

// The keep-awake thread holds a reference to this object, so it has to be stopped before the
// members go.
CCommLink::~CCommLink() { Disconnect(); }

bool CCommLink::IsConnected() const {
  Lock lock(m_lock);
  return m_port && m_port->IsOpen() && m_connected;
}

// Returns a copy taken under the lock, because a failed keep-awake step clears the text from the
// other thread.
std::wstring CCommLink::GetDeviceName() const {
  Lock lock(m_lock);
  return m_deviceName;
}

std::wstring CCommLink::GetSerialText() const {
  Lock lock(m_lock);
  return m_serialText;
}

// Forgets what was learned about the recorder but keeps the port, the thread and m_passThrough,
// which Close still reads afterwards. Open calls this with the lock held, so m_lock must be
// recursive.
void CCommLink::ResetState() {
  Lock lock(m_lock);
  KeepAwakeOff();
  m_cancel = false;
  m_deviceName.clear();
  m_serialText.clear();
  m_flightListValid = false;
  m_connected = false;
  m_cachedFlight = -1;
  m_downloadTotal = m_downloadPosition = 0;
}

// Without a thread the flag stays off, which is why Open creates the thread before it calls
// ReadInfo.
void CCommLink::KeepAwakeOn() {
  Lock lock(m_lock);
  if (m_awake) m_awakeEnabled = true;
}

void CCommLink::KeepAwakeOff() {
  Lock lock(m_lock);
  m_awakeEnabled = false;
}

void CCommLink::KeepAwakeStep() {
  // Never wait long for a transfer to end: the thread must notice a stop.
  Lock lock(m_lock, std::defer_lock);
  // At most 20 pauses of 5 ms, about 100 ms in all; after that this step is given up.
  for (int tries = 0; !lock.try_lock(); ++tries) {
    if (tries == 20) return;
    plat::Sleep(5);
  }
  if (!m_awakeEnabled) return;
  DrvLog("  keep awake");
  if (KeepAwake(500, false) != 0) {
    // ResetState also switches the flag off. Setting it again lets later steps go on calling the
    // recorder, while IsConnected stays false until an Open succeeds.
    ResetState();
    m_awakeEnabled = true;
  }
}

int CCommLink::OpenPort(const std::wstring& portText) {
  if (m_port && m_port->GetPortText() != portText && m_port->IsOpen()) m_port.reset();
  if (!m_port) m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(portText).c_str());
  return m_port->Open(portText);
}

int CCommLink::SendPassThrough(const char* sentence) {
  if (!m_port || !m_port->IsOpen()) return kErrNoPort;
  int result = 0;
  for (int rate : kPassThroughRates) {
    if (m_port->ChangeSerialSpeed(rate, nullptr) != 0) continue;
    SendSync(1);
    result = SendNmea(sentence);
    SendSync(1);
  }
  Wait(200, result);
  return result;
}

int CCommLink::EnterPassThrough() { return SendPassThrough("PFLX0,COLIBRI"); }
void CCommLink::LeavePassThrough() { SendPassThrough("PFLX0,LX1600"); }

int CCommLink::ReadInfo() {
  int rc = SendCommand(kCmdInfo);
  if (rc == 0) rc = ReadBlock(kInfoSize, 0, 0, false, 2000);
  KeepAwakeOn();
  // A text shorter than kInfoSize ends in a partial timeout, so that result is accepted and the
  // line count below decides.
  if (rc != kErrTimeoutPart && rc < 0) return rc;
  const std::vector<std::wstring> lines =
      InfoLines(m_block.data(), static_cast<size_t>(std::min(m_blockReceived, kInfoSize)));
  if (lines.size() < 3) return kErrInfo;
  m_serialText = lines[2];
  // The name starts after the first 8 characters of the second line; a line of 8 or fewer gives an
  // empty name.
  m_deviceName = lines[1].size() > 8 ? lines[1].substr(8) : std::wstring();
  return 0;
}

int CCommLink::Open(const std::wstring& portText, int timeoutMs, bool vario) {
  Lock lock(m_lock);
  ResetState();
  const uint32_t timeout = timeoutMs < 0 ? 0 : static_cast<uint32_t>(timeoutMs);
  int rc = OpenPort(portText);
  if (rc == 0) {
    rc = KeepAwake(timeout, true);
    DrvLog("  KeepAwake = %d, timeout = %d", rc, timeoutMs);
  }
  // The second try: with vario set, pass-through is requested first. That changes the port's
  // speed, so the port is opened again before the next sync.
  if (rc != 0 && m_port && m_port->IsOpen()) {
    m_passThrough = vario;
    if (vario) EnterPassThrough();
    rc = m_port->Open(portText);
    if (rc == 0) rc = KeepAwake(timeout, true);
  }
  if (rc == 0) {
    if (!m_awake) {
      m_awake = std::make_unique<CKeepAwakeThread>(*this);
      m_awake->Start();
    }
    rc = ReadInfo();
  }
  if (rc == 0)
    m_connected = true;
  else
    ResetState();
  return rc;
}

void CCommLink::StopKeepAwake() {
  std::unique_ptr<CKeepAwakeThread> awake;
  {
    Lock lock(m_lock);
    awake = std::move(m_awake);
  }
  // Without the lock: the thread may be waiting for it before it sees the stop.
  if (awake) awake->Stop();
}

int CCommLink::Close() {
  int rc = 0;
  {
    Lock lock(m_lock);
    ResetState();
    if (m_port) {
      // The leaving sentence needs the port still open. The thread is stopped only after this
      // block has released the lock.
      if (m_passThrough && m_port->IsOpen()) LeavePassThrough();
      m_passThrough = false;
      m_port->Close();
      m_port.reset();
    }
  }
  StopKeepAwake();
  return rc;
}

void CCommLink::Disconnect() {
  Close();
  m_callback = nullptr;
}

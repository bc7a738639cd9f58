// Opening and closing: the folder or the port, finding the device at the
// port's rate or in binary mode at any rate, its identity and firmware.
#include <cwctype>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/kestra/link/KestraBinaryLink.h"
#include "drivers/kestra/link/KestraConfigFile.h"
#include "drivers/kestra/link/KestraLink.h"
#include "drivers/kestra/link/KestraTextLink.h"
#include "drivers/kestra/link/KestraVersion.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/thread/sync.h"

using namespace kestra;

namespace {

constexpr uint32_t kTextPingWaitMs = 60000;
constexpr int kPassThroughRates[] = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr const char* kMinimumFirmware = "2.1.5";

}  // namespace

CKestraLink::CKestraLink() = default;

CKestraLink::~CKestraLink() { Disconnect(); }

bool CKestraLink::IsConnected() const {
  // OpenFolder sets the path as its last step of success, so a path means an open folder.
  if (m_folderMode) return !m_configPath.empty();
  return m_port && m_port->IsOpen();
}

void CKestraLink::Flush() {
  // Does nothing in folder mode, where there is no port.
  if (m_port) FlushInput(*m_port);
}

int CKestraLink::Open(const std::wstring& text, int timeoutMs, bool vario) {
  // Opening the same place again keeps the running connection; timeoutMs and vario are then
  // ignored.
  if (IsConnected() && plat::NamesEqualNoCase(text, m_portText)) return 0;
  Close();
  const int rc = IsStorageCardPath(text) ? OpenFolder(text, timeoutMs) : OpenPort(text, vario);
  m_portText = text;
  if (rc != 0) {
    // A failed open may leave a port or the folder flag behind; Close brings the link back to its
    // unopened state.
    Close();
    m_portText.clear();
  }
  ClearCancel();
  return rc;
}

int CKestraLink::OpenFolder(const std::wstring& folder, int timeoutMs) {
  m_folderMode = true;
  const std::wstring path = AddTrailingBackslash(folder) + L"kestracfg.txt";
  const bool exists = FileExists(path);
  // With a negative time-out a missing file is accepted: the link opens with no lines, and
  // WriteDecl creates the file later.
  if (timeoutMs >= 0 && !exists) return kErrOpen;
  m_configLines.clear();
  if (exists && !LoadKestraConfig(path, m_configLines)) return kErrOpen;
  m_configPath = path;
  m_serial = "CARD";
  m_hwVersion = m_swVersion = "N/A";
  return 0;
}

// Opens the port, puts a vario into pass-through if there is one, finds the device and reads its
// identity. On an error it returns at once and leaves the cleanup to Open.
int CKestraLink::OpenPort(const std::wstring& description, bool vario) {
  m_folderMode = false;
  m_port = std::make_unique<CDrvPort>();
  if (const int rc = m_port->Open(description); rc != 0) return rc;
  m_vario = vario;
  if (m_vario) PassThrough("PFLX0,COLIBRI");
  DrvLog("Port open [%s]", DrvLogNarrow(description).c_str());
  // Back to the description's rate after the pass-through entry.
  if (const int rc = m_port->Open(description); rc != 0) return rc;
  std::wstring name, rest;
  int rate = 0;
  // The rate from the description is needed as a number: probing returns to it, and LeaveBinary
  // restores it.
  if (!SplitPortText(description, name, rate, rest)) return kErrParameter;
  if (!m_text) m_text = std::make_unique<CKestraTextLink>(*m_port);
  Flush();
  if (const int rc = FindDevice(rate); rc != 0) return rc;
  // Set only once the device has answered at this rate.
  m_rate = rate;
  DrvLog("  baudrate detected: %d", rate);
  return ReadIdentity();
}

int CKestraLink::FindDevice(int rate) {
  // The usual case: a device in text mode answers here and no rate is probed.
  if (m_text->TextPing()) return 0;
  // A device left in binary mode answers only frames, at the rate it was left at.
  int result = kErrNoAnswer;
  bool found = false, stop = false;
  // Runs from the fastest rate down: 57600, 38400, 19200, 9600, 4800. Cancel is checked between
  // rates.
  for (int i = static_cast<int>(std::size(kRates)) - 1; i >= 0 && !found && !stop; --i) {
    if (Cancelled()) {
      result = kErrCancelled;
      break;
    }
    found = ProbeBinary(kRates[i], rate, result, stop);
  }
  // Each probe moves the port, so its own rate is restored whatever the outcome.
  m_port->ChangeSerialSpeed(rate, nullptr);
  return found ? 0 : result;
}

// True when the device answered at the rate and is back in text mode at the
// port's own rate; else
// result -19 (no answer) or -3 (no text answer after it left binary mode, or
// it would not leave it: then stop is set, as no other rate will do better).
bool CKestraLink::ProbeBinary(int rate, int ownRate, int& result, bool& stop) {
  ChangeSpeed(rate);
  Flush();
  // A local link is enough, as binary mode is only entered to leave it; m_binary stays unset and
  // the link counts as being in text mode.
  CKestraBinaryLink probe(*m_port);
  if (!probe.Ping()) {
    result = kErrNoAnswer;
    return false;
  }
  DrvLog("Forcefully opened Kestra binary mode at %d. Trying to exit binary mode...", rate);
  if (!probe.Exit()) {
    DrvLog("Failed to exit binary mode. Exiting...");
    result = kErrOpen;
    stop = true;
    return false;
  }
  Flush();
  // The device is expected back in text mode at the port's own rate, so the port must return there
  // before the text ping.
  m_port->ChangeSerialSpeed(ownRate, nullptr);
  if (WaitTextPing()) return true;
  result = kErrOpen;
  return false;
}

bool CKestraLink::WaitTextPing() {
  const uint32_t start = plat::GetTickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
  // 0x200, or 512 ms.
  while (plat::GetTickCount() - start < kTextPingWaitMs && !Cancelled()) {
    if (m_text->TextPing()) return true;
    plat::Sleep(100);
  }
  return false;
}

int CKestraLink::ReadIdentity() {
  m_serial = m_text->Get("SER");
  m_hwVersion = m_text->Get("HWVER");
  m_swVersion = m_text->Get("SWVER");
  // The serial number doubles as the test whether the device answers queries at all.
  if (m_serial.empty()) {
    DrvLog("Failed reading from Kestra device. Try removing device from power supply to reset it and try again!");
    return kErrOpen;
  }
  // The minimum itself is accepted: 2.1.5 passes, 2.1.4 does not.
  if (CompareKestraVersions(m_swVersion, kMinimumFirmware) < 0) {
    DrvLog("Unsupported firmware");
    DrvMessageBox(L"Unsupported firmware", L"", kDrvBoxOk);
    return kErrOpen;
  }
  DrvLog("Device connected.");
  return 0;
}

// Repeats the sentence at each rate the port accepts, so that it arrives whichever of them the
// vario uses. The port is left at the last accepted rate, and the caller has to reopen or close
// it.
void CKestraLink::PassThrough(const char* sentence) {
  if (!m_port || !m_port->IsOpen()) return;
  for (int rate : kPassThroughRates)
    if (m_port->ChangeSerialSpeed(rate, nullptr) == 0) SendNmea(sentence);
  plat::Sleep(200);
}

int CKestraLink::Close() {
  m_portText.clear();
  // Has to come before LeaveBinary, whose wait for the text ping would stop at once on a pending
  // cancel.
  ClearCancel();
  m_serial.clear();
  m_hwVersion.clear();
  m_swVersion.clear();
  m_flights.clear();
  m_configPath.clear();
  m_configLines.clear();
  DrvLog("  closing device");
  if (m_text) {
    DrvLog("  closing text protocol");
    // Needs m_text, m_port and m_rate, so all three are released or reset only after it.
    LeaveBinary();
    m_text.reset();
  }
  // Also drops a binary link whose exit failed.
  m_binary.reset();
  int rc = 0;
  if (m_port) {
    // Must precede the port's Close, as PassThrough does nothing on a closed port.
    if (m_vario) PassThrough("PFLX0,LX1600");
    m_vario = false;
    m_port->Close();
    m_port.reset();
  }
  m_folderMode = false;
  m_rate = -1;
  return rc;
}

void CKestraLink::Disconnect() {
  // Close can be called repeatedly: with nothing open it only clears fields, so the destructor may
  // follow an explicit Disconnect.
  Close();
  SetProgress(nullptr);
}

// Text and binary mode, and the port's rate.
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/kestra/link/KestraBinaryLink.h"
#include "drivers/kestra/link/KestraLink.h"
#include "drivers/kestra/link/KestraTextLink.h"
#include "platform/os/thread/sync.h"

using namespace kestra;

namespace {

constexpr int kPingTries = 7;
constexpr uint8_t kRateCode38400 = 4;

}  // namespace

int CKestraLink::SendNmea(const std::string& body) { return SendNmeaSentence(m_port.get(), body); }

int CKestraLink::ChangeSpeed(int rate) {
  if (!m_port) return kErrNotConnected;
  if (m_port->IsOpen()) {
    const std::string notice = "PLXVC,SET,W,BAUDRATE," + std::to_string(rate);
    // The notice must leave before the port changes, while the receiver still listens at the old
    // rate.
    SendNmea(notice);
    DrvLog("Baudrate change notification: %s", notice.c_str());
  } else {
    DrvLog("WARNING: Baudrate change on closed port to: %d", rate);
  }
  return m_port->ChangeSerialSpeed(rate, nullptr);
}

bool CKestraLink::EnterBinary() {
  if (!m_text->SendEnterBinary()) return false;
  plat::Sleep(100);
  Flush();
  m_binary = std::make_unique<CKestraBinaryLink>(*m_port);
  // Up to seven pings, 300 ms apart, give the device time to switch. Running out of tries is no
  // error here; EnsureBinary pings again at the new rate and goes by that.
  for (int i = 0; i < kPingTries && !m_binary->Ping(); ++i) {
    Flush();
    plat::Sleep(300);
  }
  // Sent at the old rate: the device is told first, and EnsureBinary moves the port afterwards.
  m_binary->SetBaud(kRateCode38400);
  return true;
}

bool CKestraLink::EnsureBinary() {
  if (m_binary) return true;
  if (!m_text || !EnterBinary()) return false;
  if (ChangeSpeed(kBinaryRate) != 0) DrvLog("INTERNAL ERROR: switched to binary mode, but cannot set speed");
  plat::Sleep(200);
  // Drops whatever came in while the two sides changed rate.
  Flush();
  DrvLog("Binary mode entered, switched to %d", kBinaryRate);
  return m_binary->Ping();
}

bool CKestraLink::LeaveBinary() {
  if (!m_binary) return true;
  // m_binary is kept when the exit fails, so the link still knows which mode the device is in.
  if (!m_binary->Exit()) return false;
  m_binary.reset();
  // m_rate is -1 until OpenPort has found the device; then there is no rate to go back to.
  if (m_rate >= 0) m_port->ChangeSerialSpeed(m_rate, nullptr);
  return WaitTextPing();
}

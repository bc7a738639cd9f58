// Finding the receiver: the contact scan over the rates, the product data
// and protocols, the rate negotiation and the unit id; and the close, which
// brings the receiver back to 9600 bps.
#include <cwctype>

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/tessar/link/TesDevThread.h"

namespace tessar {

namespace {

// Ignores case, so "com3" and "COM3" count as the same port.
bool SameText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
  return true;
}

// Low byte first, the order DataU32 reads: 9600 becomes 80 25 00 00.
std::vector<uint8_t> U32Bytes(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

std::string Narrow(const std::wstring& text) { return DrvLogNarrow(text); }

// A contact or negotiation that ends the whole open, not just this rate.
constexpr int kEndOpen = 1;

}  // namespace

bool CTesDevThread::PingTwice() { return SendCommand(kCmdPing, true) && SendCommand(kCmdPing, true); }

// Keeps an open link if the port text and buffer size are unchanged; otherwise closes it and tries
// one rate after another until ContactAt succeeds or ends the open. If no rate works, the result
// is that of the last one tried.
int CTesDevThread::OpenLink() {
  if (m_port && SameText(m_openPort, m_settings.port) && m_openBufSize == m_settings.usbBufSize) return 0;
  // Must come before the id tables are cleared: the return to 9600 bps still needs the old packet
  // and command ids.
  CloseLink();
  std::fill(std::begin(m_packetIds), std::end(m_packetIds), -1);
  std::fill(std::begin(m_commandIds), std::end(m_commandIds), -1);
  m_productId = -1;
  m_softwareVersion = 0;
  m_receive.clear();
  {
    Hold hold(m_lock);
    m_description.clear();
    m_unitIdText.clear();
  }
  m_openPort = m_settings.port;
  m_openBufSize = m_settings.usbBufSize;
  std::wstring name, rest;
  int rate = 0;
  int result = kErrNoPort;
  if (SplitPortText(m_settings.port, name, rate, rest)) {
    m_port = std::make_unique<CDrvPort>();
    DrvLog("Port %s created.", Narrow(m_settings.port).c_str());
    // The rate to negotiate is the highest one with autoRate, else the one in the port text, but
    // never above highestRate: 115200 in the text with a highest rate of 57600 gives 57600.
    int target = m_settings.autoRate ? m_settings.highestRate : rate;
    if (m_settings.highestRate < target) target = m_settings.highestRate;
    for (int i = 5; i >= 0; --i) {
      int end = 0;
      result = ContactAt(name, kRates[i], rest, target, end);
      if (result == 0 || end == kEndOpen) break;
    }
  }
  {
    Hold hold(m_lock);
    m_unitIdText = m_unitId ? std::to_wstring(m_unitId) : std::wstring();
  }
  // A failed open leaves no port behind, so the check at the top cannot take it for an open link
  // next time.
  if (result != 0) CloseLink();
  return result;
}

// Opens the port at one rate and asks for the product data; without an answer it returns an error
// and the scan goes on. After contact it settles the protocols, loads their ids, negotiates the
// target rate and reads the unit id, in that order, as each step needs the ids set before it.
int CTesDevThread::ContactAt(const std::wstring& name, int rate, const std::wstring& rest, int target, int& end) {
  const std::wstring text = name + std::to_wstring(rate) + rest;
  if (const int rc = m_port->Open(text); rc != 0) return rc;
  m_resetTo9600 = rate != 9600;
  DrvLog("Port %s open.", Narrow(text).c_str());
  std::copy(std::begin(kBasicPacketIds), std::end(kBasicPacketIds), m_packetIds);
  // The protocols are not known yet, so the basic ids, the command packet and the abort command
  // are all that is set up for the first exchange.
  m_commandIds[kCmdAbort] = 0;
  m_packetIds[kPktCommand] = 10;
  // The result is not used; the product request below decides whether there is contact.
  SendCommand(kCmdAbort, true, 1);
  if (Progress(0, kProgressStep) == kDrvCancelled) {
    CloseLink();
    // CloseLink has destroyed the port, so the scan must stop here: its next round would call Open
    // on a null m_port.
    end = kEndOpen;
    return kErrNoContact;
  }
  Touch();
  DrvLog("Requesting product data");
  // At least four bytes are needed, two for the product id and two for the version.
  if (!SendData(kPktProductRequest, {0x20}) || !WaitForBlock(kPktProductData, -1, 300, true, true) ||
      m_data.size() <= 3)
    return kErrNoContact;
  m_productId = m_data[0] | (m_data[1] << 8);
  // The version is signed: F4 01 is 500, FF FF is -1.
  m_softwareVersion = static_cast<int16_t>(m_data[2] | (m_data[3] << 8));
  size_t textEnd = 4;
  while (textEnd < m_data.size() && m_data[textEnd]) ++textEnd;
  const std::wstring description =
      Cp1252ToWide(std::string_view(reinterpret_cast<const char*>(m_data.data()) + 4, textEnd - 4));
  {
    Hold hold(m_lock);
    m_description = description;
  }
  bool array = false;
  // Extended product data may come first, in several packets; each is acknowledged and passed over
  // until the array arrives or the line falls silent for 300 ms.
  while (!array && WaitForBlock(kPktExtProductData, kPktProtocolArray, 300, true, true)) {
    if (m_lastIndex != kPktProtocolArray) continue;
    m_protocols = ParseProtocolArray(m_data.data(), m_data.size());
    array = true;
  }
  // A device that sends no array gets its protocols from the product table; one that is not listed
  // there cannot be used.
  if (!array && !DefaultProtocols(m_productId, m_softwareVersion, m_protocols)) return kErrNoContact;
  if (!SetLinkPacketIds(m_protocols.link, m_packetIds) || !SetCommandIds(m_protocols.command, m_commandIds))
    return kErrNoContact;
  DrvLog("Device connected: %s %s", Narrow(description).c_str(),
         DumpProtocols(m_productId, m_softwareVersion, m_protocols).c_str());
  int result = 0;
  // No packet matches -1, so whatever comes is acknowledged and discarded until 300 ms pass
  // without data.
  if (SendData(kPkt28, {0, 0})) WaitForBlock(-1, -1, 300, true, true);
  if (target != rate) result = NegotiateRate(name, rest, target, end);
  if (end == kEndOpen) return result;
  // Asked only while the unit id is still 0, so a later open does not ask again.
  if (m_unitId == 0 && SendCommand(kCmdUnitId, true) && WaitForBlock(kPktUnitId, -1, 300, true, true))
    m_unitId = DataU32(0);
  if (m_commandIds[kCmdStopPvt] != -1) SendCommand(kCmdStopPvt, true);
  SendCommand(kCmdAbort, true);
  return result;
}

// Offers the rates up to target in the order of kRates until the device's answer is close to a
// known one, then reopens the port at that rate and checks it with pings.
int CTesDevThread::NegotiateRate(const std::wstring& name, const std::wstring& rest, int target, int& end) {
  // A target below 9600 asks for nothing: accepted is 9600 from the start and the loop skips every
  // rate.
  int accepted = target < 9600 ? 9600 : 0;
  for (int r : kRates) {
    if (accepted || r > target) continue;
    DrvLog("  Trying baudrate: %d", r);
    if (!SendData(kPktBaudRequest, U32Bytes(static_cast<uint32_t>(r))) ||
        !WaitForBlock(kPktBaudAnswer, -1, 300, true, false))
      continue;
    const uint32_t answer = DataU32(0);
    DrvLog("    returned baudrate: %d", static_cast<int>(answer));
    for (int t : kRates)
      if (std::abs(static_cast<int64_t>(answer) - t) < t * 6 / 100) {
        accepted = t;
        break;
      }
    if (accepted) {
      SendAckNak();
      break;
    }
    plat::Sleep(2500);
    const std::wstring text = name + L"9600" + rest;
    if (m_port->Open(text) != 0) {
      CloseLink();
      end = kEndOpen;
      return kErrRate;
    }
    // The port is at 9600 again, so CloseLink has nothing to restore.
    m_resetTo9600 = false;
    DrvLog("  reseting port to %s.", Narrow(text).c_str());
  }
  if (!accepted) return kErrRate;
  plat::Sleep(500);
  const std::wstring text = name + std::to_wstring(accepted) + rest;
  DrvLog("  negotiated port settings %s.", Narrow(text).c_str());
  m_resetTo9600 = accepted != 9600;
  if (m_port->Open(text) != 0) return kErrRate;
  DrvLog("  trying to ping at %s.", Narrow(text).c_str());
  // Two acknowledged pings at the new rate show that both ends have switched.
  if (!PingTwice()) return kErrRate;
  DrvLog("  Baudrate changed ok");
  return 0;
}

// May be called without a port, and then only clears the flag and the texts. The steps back to
// 9600 are best effort: whatever their outcome, the port is closed and 0 is returned.
int CTesDevThread::CloseLink() {
  int result = 0;
  if (m_port) {
    if (m_resetTo9600) {
      DrvLog("  Resetting baudrate to 9600");
      if (SendData(kPktBaudRequest, U32Bytes(9600)) && WaitForBlock(kPktBaudAnswer, -1, 300, true, true)) {
        plat::Sleep(500);
        if (m_port->ChangeSerialSpeed(9600, nullptr) == 0) PingTwice();
      }
    }
    m_port->Close();
    m_port.reset();
  }
  m_resetTo9600 = false;
  // Taken only after the exchange with the device, so the lock is not held during its waits.
  Hold hold(m_lock);
  m_description.clear();
  m_unitIdText.clear();
  return result;
}

}  // namespace tessar

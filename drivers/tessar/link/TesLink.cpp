// The link layer: frames built, sent and acknowledged, frames found and
// parsed in what the port delivers, and the wait for an expected packet.
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/log/DrvLogHold.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/tessar/link/TesDevThread.h"
#include "drivers/tessar/link/TessarFrame.h"

namespace tessar {

namespace {
// Larger than kMaxFrameBytes (518), so one read can take in even the longest stuffed frame.
constexpr size_t kReadChunk = 522;
}  // namespace

// The index is a slot in m_packetIds, not the id on the wire; a slot holding -1 means the current
// protocol has no such packet, and the build is refused. The frame is left in m_send, where
// SendPacket picks it up, and frameLength tells it how much to write.
bool CTesDevThread::BuildPacket(int index, const uint8_t* data, int length, int& frameLength) {
  if (index < 0 || index >= kPacketCount || m_packetIds[index] == -1 || (!data && length) || length < 0 ||
      length > 255)
    return false;
  m_send.clear();
  tessar::BuildFrame(static_cast<uint8_t>(m_packetIds[index]), data, static_cast<size_t>(length), m_send);
  // Noted while the content is still known: SendPacket does not wait for an ACK after a power-off
  // command.
  m_sendIsPowerOff = index == kPktCommand && length == 2 && m_commandIds[kCmdPowerOff] != -1 &&
                     (data[0] | (data[1] << 8)) == m_commandIds[kCmdPowerOff];
  frameLength = static_cast<int>(m_send.size());
  return true;
}

bool CTesDevThread::BuildCommand(int command, int& frameLength) {
  if (command < 0 || command >= kCommandCount || m_commandIds[command] == -1) return false;
  // The command id travels as two bytes, low byte first: 58 becomes 3A 00.
  const uint8_t id[2] = {static_cast<uint8_t>(m_commandIds[command]), static_cast<uint8_t>(m_commandIds[command] >> 8)};
  return BuildPacket(kPktCommand, id, 2, frameLength);
}

// Writes the frame that BuildPacket left in m_send, so a build must come first. A failed or short
// write ends it at once; only a NAK or a missing answer leads to another write, up to the given
// number of tries. With tries at 1 there is a single write.
bool CTesDevThread::SendPacket(int frameLength, bool waitForAck, uint32_t timeoutMs, int tries) {
  if (!m_port) {
    DrvLog("ERROR: Write failed, no port.");
    return false;
  }
  // The id follows the opening DLE and is not stuffed, so it is at index 1.
  const uint8_t sentId = m_send.size() > 1 ? m_send[1] : 0;
  m_writes = 0;
  for (int attempt = 1;; ++attempt) {
    uint32_t written = 0;
    ++m_writes;
    const int rc = m_port->Write(m_send.data(), static_cast<uint32_t>(frameLength), &written);
    if (rc != 0 || written != static_cast<uint32_t>(frameLength)) {
      DrvLog("ERROR: Write failed: %s", DrvHexDump(m_send.data(), static_cast<size_t>(frameLength)).c_str());
      return false;
    }
    DrvLog("PC->DEVICE: %s", DrvHexDump(m_send.data(), static_cast<size_t>(frameLength)).c_str());
    if (!waitForAck || m_sendIsPowerOff) return true;
    bool nak = false;
    while (WaitForBlock(kPktAck, kPktNak, timeoutMs, false, true)) {
      // The first data byte of an ACK or NAK names the packet it answers. One that names another
      // packet is passed over, and the wait begins again with the full timeout without using up a
      // try.
      if (m_data.empty() || m_data[0] != sentId) {
        DrvLog("Warning: different ACK/NACK as expected, retrying...");
        continue;
      }
      if (m_lastIndex == kPktAck) return true;
      // A NAK ends the wait early, so the retry need not sit out the timeout.
      nak = true;
      break;
    }
    if (attempt >= tries) return false;
    Touch();
    if (nak) DrvLog("WARNING: NAK received, write retry %d", attempt);
    else DrvLog("WARNING: no response, write retry %d", attempt);
  }
}

// Answers the packet noted in m_replyId: kind 1 sends a NAK, anything else an ACK. ParseFrame sets
// both fields, and -1 means that nothing has been received to answer.
void CTesDevThread::SendAckNak() {
  if (m_replyId == -1) {
    DrvLog("WARNING: Tried to send ACK/NAK when not allowed!");
    return;
  }
  const bool nak = m_replyKind == 1;
  if (nak) DrvLog("WARNING: Received block corrupted, NAK sent.");
  const uint8_t data[2] = {static_cast<uint8_t>(m_replyId), static_cast<uint8_t>(m_replyId >> 8)};
  int length = 0;
  // Sent without waiting, since an ACK is not itself acknowledged.
  if (BuildPacket(nak ? kPktNak : kPktAck, data, 2, length)) SendPacket(length, false);
}

// Appends what the port delivers to m_receive and returns true only if bytes came. Held log lines
// are written out first when the call may wait.
bool CTesDevThread::ReadPort(uint32_t waitMs) {
  if (waitMs) DrvLogFlushHeld();
  if (!m_port) {
    // Sleeping here keeps the loop in WaitForBlock from spinning when there is no port.
    if (waitMs) plat::Sleep(waitMs);
    return false;
  }
  const size_t fill = m_receive.size();
  // The buffer grows by a full chunk for the read and is then cut back to what arrived; a failed
  // read leaves it as it was.
  m_receive.resize(fill + kReadChunk);
  uint32_t got = 0;
  const int rc = m_port->Read(m_receive.data() + fill, kReadChunk, &got, waitMs);
  m_receive.resize(fill + (rc == 0 ? got : 0));
  return rc == 0 && got > 0;
}

bool CTesDevThread::FindFrame(size_t& end) {
  const FrameSpan span = tessar::FindFrame(m_receive.data(), m_receive.size());
  if (span.drop) {
    DrvLog("WARNING: COM block alignment");
    m_receive.erase(m_receive.begin(), m_receive.begin() + static_cast<long>(span.drop));
  }
  if (!span.complete) return false;
  // The end was counted before the erase, so it moves down with the bytes: drop 3 and end 10 give
  // 7.
  end = span.end - span.drop;
  return true;
}

// Takes one whole frame out of m_receive, whatever its content, and fills m_data and m_lastIndex.
// True means a known packet id and, for anything but ACK and NAK, a good checksum.
bool CTesDevThread::ParseFrame(size_t end, bool acknowledge) {
  // Written with the answer's line, once the answer is out.
  DrvLogHoldBytes("DEVICE->PC", m_receive.data(), end + 1);
  m_data.clear();
  m_lastIndex = -1;
  Packet packet = tessar::ParseFrame(m_receive.data(), end + 1);
  m_receive.erase(m_receive.begin(), m_receive.begin() + static_cast<long>(end + 1));
  m_data = std::move(packet.data);
  for (int i = 0; i < kPacketCount; ++i)
    if (m_packetIds[i] == packet.id) {
      m_lastIndex = i;
      break;
    }
  bool result = m_lastIndex >= 0;
  // Returns before m_replyId is touched, so an ACK or NAK is never answered as a packet and the id
  // of the last ordinary packet is kept. ProcessReceived relies on this to repeat its ACK.
  if (m_lastIndex == kPktAck || m_lastIndex == kPktNak) {
    m_replyKind = 0;
    return result;
  }
  // Set for ids missing from m_packetIds too, so an unknown packet is still acknowledged although
  // the result is false.
  m_replyId = packet.id;
  m_replyKind = packet.checksumOk ? 0 : 1;
  if (!packet.checksumOk) {
    result = false;
    m_data.clear();
  }
  if (acknowledge) SendAckNak();
  return result;
}

// Parses buffered frames before reading more, and returns true when one of the two packets has
// arrived, with its content in m_data. Other frames are used up on the way, answered if
// acknowledge is set. With both indexes -1 nothing can match, so it just drains the line until the
// timeout. With restartOnData the timeout counts from the last bytes received.
bool CTesDevThread::WaitForBlock(int index1, int index2, uint32_t timeoutMs, bool restartOnData, bool acknowledge) {
  uint32_t start = plat::GetTickCount();
  while (true) {
    if (CancelRequested()) {
      DrvLog("WARNING: WaitForBlock canceled, pid1 = %d, pid2 = %d, timeout = %d", index1, index2,
             static_cast<int>(timeoutMs));
      return false;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (plat::GetTickCount() - start >= timeoutMs) break;
    size_t end = 0;
    bool frame = FindFrame(end);
    if (!frame) {
      // Woken by the port's bytes, not a fixed sleep: a frame is seen as it comes.
      if (ReadPort(10) && restartOnData) start = plat::GetTickCount();
      frame = FindFrame(end);
    }
    if (frame && ParseFrame(end, acknowledge) && m_lastIndex != -1 &&
        (m_lastIndex == index1 || m_lastIndex == index2))
      return true;
  }
  DrvLog("WARNING: WaitForBlock timeout, pid1 = %d, pid2 = %d, timeout = %d", index1, index2,
         static_cast<int>(timeoutMs));
  return false;
}

bool CTesDevThread::SendData(int index, const std::vector<uint8_t>& data, int tries) {
  int length = 0;
  return BuildPacket(index, data.data(), static_cast<int>(data.size()), length) && SendPacket(length, true, 300, tries);
}

bool CTesDevThread::SendCommand(int command, bool waitForAck, int tries) {
  int length = 0;
  return BuildCommand(command, length) && SendPacket(length, waitForAck, 300, tries);
}

// Reads four bytes, low byte first, and takes those past the end of m_data as 0: 80 25 alone gives
// 0x2580, which is 9600.
uint32_t CTesDevThread::DataU32(size_t at) const {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at + i < m_data.size() ? m_data[at + i] : 0) << (8 * i);
  return v;
}

}  // namespace tessar

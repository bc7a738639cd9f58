/*
 * Answers a host on a file descriptor as the recorder would. Serve polls and passes each byte to
 * Handle, a state machine that gathers checked frames for Command; list entries, pilot data and
 * XMODEM blocks then have states of their own, because they follow single bytes from the host.
 * Serve runs on the caller's thread or on the one Start makes. Traces must be added before
 * serving, as their vector has no lock, while m_lock covers the declaration and atomics hold what
 * other threads may ask.
 */
#include "tools/recorder-sim/dolvin/DolvinSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "tools/recorder-sim/line/SimWrite.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < n; ++i) text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
  return text;
}

// Reads at most two hex digits and gives -1 when there is none, which callers treat as out of
// range.
int HexValue(const std::string& text) {
  unsigned value = 0;
  return std::sscanf(text.c_str(), "%2X", &value) == 1 ? static_cast<int>(value) : -1;
}

}  // namespace

CDolvinSimulator::CDolvinSimulator(const Options& options) : m_options(options) {
  for (auto& p : m_points) p = std::string(26, '0');
}

// The thread uses this object and must be joined first; destroying a joinable std::thread ends the
// program.
CDolvinSimulator::~CDolvinSimulator() { Stop(); }

void CDolvinSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CDolvinSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CDolvinSimulator::Serve(int fd) {
  m_fd = fd;
  // A copy of the count that Traces() can read from another thread without touching m_traces.
  m_count = static_cast<int>(m_traces.size());
  SimMakeNonBlocking(fd);
  while (m_run && !m_hungUp) {
    struct pollfd p {fd, POLLIN, 0};
    // The timeout makes the loop look at m_run again at least every 50 ms on an idle line, so Stop
    // is not held up.
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) continue;
    // Once SendBlock has closed the line, the rest of the buffer is dropped.
    for (ssize_t i = 0; i < n && !m_hungUp; ++i) Handle(buffer[i]);
  }
}

std::string CDolvinSimulator::PointHex(int slot) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_points[slot];
}

std::string CDolvinSimulator::PilotData() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_pilot;
}

void CDolvinSimulator::Send(const std::string& text) {
  if (!m_options.silent && !m_hungUp) SimWriteAll(m_fd, text.data(), text.size(), m_run);
}

// Pages and addresses of a trace laid out one after the other from the
// trace area start, its start and end date-time.
std::string CDolvinSimulator::Entry(size_t index) const {
  // A first trace of 20000 bytes starts at 100, page 0 address 0x0064, and ends at 20100, page 1
  // address 0x0E84. The end is one past the last byte, so it equals the next trace's start.
  size_t offset = kAreaStart;
  for (size_t i = 0; i < index; ++i) offset += m_traces[i].bytes.size();
  const size_t end = offset + m_traces[index].bytes.size();
  // Bytes 3 to 5, 21 and 22 stay zero.
  uint8_t e[23] = {};
  e[0] = static_cast<uint8_t>(offset / 16384 & 7);
  e[1] = static_cast<uint8_t>(offset % 16384 >> 8), e[2] = static_cast<uint8_t>(offset % 16384);
  e[6] = static_cast<uint8_t>(end / 16384 & 7);
  e[7] = static_cast<uint8_t>(end % 16384 >> 8), e[8] = static_cast<uint8_t>(end % 16384);
  DolvinSimDateTime(m_traces[index].start, e + 9);
  DolvinSimDateTime(m_traces[index].end, e + 15);
  return Hex(e, 23) + "\r\n";
}

void CDolvinSimulator::Handle(uint8_t byte) {
  if (m_off) return;
  switch (m_state) {
    case kList:
      // Each ACK (0x06) fetches one entry; after the last one it gets no answer. Another byte ends
      // the list and goes on to the frame code below, so the '#' of a new command is not lost.
      if (byte == 0x06 && m_next < m_traces.size()) Send(Entry(m_next++));
      if (byte == 0x06) return;
      m_state = kCommand;
      break;
    case kPilot:
      // The 58 bytes come without a frame, so '#' and line ends among them are data. m_frame
      // serves as the buffer and is empty here, because Handle clears it before calling Command.
      m_frame += static_cast<char>(byte);
      if (m_frame.size() == 58) {
        {
          std::lock_guard<std::mutex> hold(m_lock);
          m_pilot = m_frame;
        }
        m_frame.clear();
        m_state = kCommand;
        Send("OK\r\n");
      }
      return;
    case kXmodemWait:
    case kXmodem:
    case kXmodemEot:
      // NAK (0x15) starts the transfer or asks for the same block again, ACK moves to the next
      // block and CAN (0x18) gives up. An ACK before the first NAK is swallowed without effect.
      // Any other byte ends the download and may begin a command.
      if (byte == 0x15 && m_state != kXmodemEot) {
        m_state = kXmodem;
        SendBlock();
      } else if (byte == 0x06 && m_state == kXmodem) {
        ++m_block;
        SendBlock();
      } else if (byte == 0x06 && m_state == kXmodemEot) {
        m_state = kCommand;
        Send("XMODEM END\r\n");
      } else if (byte == 0x18) {
        m_state = kCommand;
      }
      if (byte == 0x15 || byte == 0x06 || byte == 0x18) return;
      m_state = kCommand;
      break;
    case kCommand: break;
  }
  // A '#' starts afresh at any point, dropping a frame that was cut short.
  if (byte == '#') {
    m_frame = "#";
    return;
  }
  if (m_frame.empty()) return;
  m_frame += static_cast<char>(byte);
  // The shortest frame has 8 bytes: '#', three letters, two check digits, CR and LF. "#RID5F" with
  // its line end is one, as 0x52 ^ 0x49 ^ 0x44 = 0x5F.
  if (byte != '\n' || m_frame.size() < 8 || m_frame.size() > 300) {
    if (m_frame.size() > 300) m_frame.clear();
    return;
  }
  const std::string body = m_frame.substr(1, m_frame.size() - 5);
  uint8_t check = 0;
  for (char c : body) check ^= static_cast<uint8_t>(c);
  const int sent = HexValue(m_frame.substr(m_frame.size() - 4, 2));
  m_frame.clear();
  if (sent != check) return;  // a garbled frame is not answered
  Command(body.substr(0, 3), body.substr(3));
}

void CDolvinSimulator::Command(const std::string& name, const std::string& parameter) {
  char text[64];
  if (name == "RID") {
    Send(m_options.deviceText + "\r\n");
  } else if (name == "TAS") {
    snprintf(text, sizeof text, "%04d\r\n", kAreaStart);
    Send(text);
  } else if (name == "LST") {
    // Only the count goes out now; Handle sends the entries. A listCount option changes this
    // number but not the entries.
    m_next = 0;
    m_state = kList;
    const int count = m_options.listCount >= 0 ? m_options.listCount : static_cast<int>(m_traces.size());
    snprintf(text, sizeof text, "%02X\r\n", count & 0xFF);
    Send(text);
  } else if (name == "GTP" || name == "CTP" || name == "STP") {
    const int slot = HexValue(parameter);
    if (slot < 0 || slot > 5) return Send("ERR\r\n");
    std::lock_guard<std::mutex> hold(m_lock);
    if (name == "GTP") return Send(m_points[slot] + "\r\n");
    m_points[slot] = name == "CTP" ? std::string(26, '0') : parameter.substr(2);
    Send("OK\r\n");
  } else if (name == "GPI") {
    // PilotData takes m_lock itself, so this branch must not hold it already.
    Send(PilotData() + "\r\n");
  } else if (name == "SPI") {
    // No answer yet: the OK follows the 58th byte.
    m_state = kPilot;
  } else if (name == "SRC") {
    ++m_clockSets;
    Send("OK\r\n");
  } else if (name == "GRC") {
    uint8_t dt[6];
    // The clock stands still one hour after the last trace's end, or at the start of 1970 without
    // traces. SRC is only counted and does not move it.
    DolvinSimDateTime(m_traces.empty() ? 0 : m_traces.back().end + 3600, dt);
    Send(Hex(dt, 6) + "\r\n");
  } else if (name == "XMU") {
    const int index = HexValue(parameter);
    if (index < 0 || index >= static_cast<int>(m_traces.size())) return Send("ERR\r\n");
    m_download = m_traces[size_t(index)].bytes;
    // Fills up to whole blocks with 0x1A: 300 bytes become 384. Nothing is sent until the host's
    // first NAK.
    m_download.resize((m_download.size() + 127) / 128 * 128, 0x1A);
    m_block = 0;
    m_blocksSent = 0;
    m_state = kXmodemWait;
  } else if (name == "CLR") {
    m_traces.clear();
    m_count = 0;
    Send("OK\r\n");
  } else if (name == "OFF") {
    m_off = true;
  }
}

void CDolvinSimulator::SendBlock() {
  const int blocks = static_cast<int>(m_download.size() / 128);
  // Counts every call, repeats included. With 2, two blocks go out and the third request closes
  // the line; -1 never matches.
  if (m_blocksSent++ == m_options.hangupAfterBlocks) {
    close(m_fd);
    m_hungUp = true;
    return;
  }
  if (m_block >= blocks && !m_options.endlessBlocks) {
    m_state = kXmodemEot;
    if (!m_options.noEot) Send("\x04");
    return;
  }
  uint8_t block[132];
  block[0] = 0x01;
  // Block numbers start at 1 and wrap from 255 to 0; the next byte is the complement.
  block[1] = static_cast<uint8_t>(m_block + 1);
  block[2] = static_cast<uint8_t>(~block[1]);
  for (int i = 0; i < 128; ++i)
    block[3 + i] = m_block < blocks ? m_download[size_t(m_block) * 128 + size_t(i)] : static_cast<uint8_t>(0x1A);
  uint8_t sum = 0;
  for (int i = 3; i < 131; ++i) sum = static_cast<uint8_t>(sum + block[i]);
  // The sum covers the 128 data bytes alone. A bad block is wrong on each repeat too, so asking
  // again does not help.
  block[131] = m_block == m_options.badBlock ? static_cast<uint8_t>(sum + 1) : sum;
  Send(std::string(reinterpret_cast<char*>(block), 132));
}

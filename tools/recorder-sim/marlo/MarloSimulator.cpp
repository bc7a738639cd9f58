/*
 * Holds a user text and exchanges it with a host over a descriptor. Serve reads and Handle acts on
 * each byte: one control byte sends the text, another opens an upload whose lines are gathered
 * until an end byte swaps them in. The text is behind a lock, so SetText and Text may be called
 * from other threads during service; the half-received upload belongs to the serving thread alone.
 */
#include "tools/recorder-sim/marlo/MarloSimulator.h"

#include <poll.h>
#include <unistd.h>

#include "tools/recorder-sim/line/SimWrite.h"

CMarloSimulator::CMarloSimulator(const Options& options) : m_options(options), m_text(SampleText()) {}

CMarloSimulator::~CMarloSimulator() { Stop(); }

std::vector<std::string> CMarloSimulator::SampleText() {
  return {"----------------------------------------",
          "EW FLIGHT RECORDER",
          "----------",
          "Model Name      : microRecorder",
          "Firmware Version: 1.05",
          "Hardware Version: 2.0",
          "Serial Number   : 20513D0417",
          "USER DETAILS",
          "----------",
          "Pilot Name      : JOHN DOE",
          "Competition ID  : XY",
          "Aircraft Type   : LS 4",
          "Aircraft ID     : D-1234",
          "FLIGHT DECLARATION",
          "----------",
          "Description       : Declaration",
          "Take Off LatLong  : 4630000N00715000E HOME",
          "Start LatLon      : 4630000N00715000E HOME",
          "Finish LatLon     : 4630000N00715000E HOME",
          "Land LatLon       : 4630000N00715000E HOME"};
}

void CMarloSimulator::SetText(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_text = lines;
}

std::vector<std::string> CMarloSimulator::Text() const {
  std::lock_guard<std::mutex> hold(m_lock);
  // The copy is made under the lock, so the sending of a dump, which may be slow, does not hold up
  // SetText.
  return m_text;
}

void CMarloSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CMarloSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CMarloSimulator::Serve(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  while (m_run) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) continue;
    for (ssize_t i = 0; i < n; ++i) Handle(buffer[i]);
  }
}

void CMarloSimulator::Handle(uint8_t byte) {
  if (m_options.silent) return;
  // During an upload each byte but ETX, LF and CR is text, even one that is a command otherwise.
  if (m_receiving) {
    if (byte == 0x03) {
      m_receiving = false;
      // Stored and counted before OK is sent, so whoever has seen OK finds the new text in place.
      SetText(m_incoming);
      ++m_uploads;
      const std::string ok = "OK\r\n";
      SimWriteAll(m_fd, ok.data(), ok.size(), m_run);
    } else if (byte == '\n') {
      m_incoming.push_back(m_line);
      m_line.clear();
    } else if (byte != '\r') {
      m_line += static_cast<char>(byte);
    }
    return;
  }
  if (byte == 0x16) ++m_syn;
  if (byte == 0x18) {
    m_receiving = true;
    m_incoming.clear();
    m_line.clear();
  }
  if (byte != 0x02) return;
  std::string dump = "\r\nEW microRecorder user text\r\n";
  for (const std::string& line : Text()) dump += line + "\r\n";
  // Six bytes are the CR LF and four characters before it: the sample's last line loses HOME. DC3
  // is added after the cut, so the dump still has its end mark.
  if (m_options.stopMidLine && dump.size() > 10) dump.resize(dump.size() - 6);
  dump += '\x13';
  SimWriteAll(m_fd, dump.data(), dump.size(), m_run);
}

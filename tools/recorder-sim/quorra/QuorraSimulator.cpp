/*
 * Plays the recorder's side of the dialogue: Loop gathers bytes into lines, Sentence answers the
 * requests, and Send adds the checksum to each answer. The host sets the pace of a download: its
 * request brings the first line, and each acknowledgement moves m_next on and brings another,
 * until SendLine finds none left. The serving loop reads the tracks without a lock, so they must
 * be added before Start or Serve. m_lock covers only the acknowledgement count and the cancelled
 * flag.
 */
#include "tools/recorder-sim/quorra/QuorraSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

// The recorder's seconds: months of 31 days, years of 372.
uint32_t RecorderTime(int64_t unixTime) {
  int y = 0, m = 0, d = 0;
  CivilFromDays(unixTime / 86400, y, m, d);
  const int64_t second = unixTime % 86400;
  // For 2 January 2024, 00:00:10: 24 * 32140800 + 0 + 86400 + 10 = 771465610. Even the end of year
  // 99 fits in 32 bits.
  return uint32_t(y % 100) * 32140800u + uint32_t(m - 1) * 2678400u + uint32_t(d - 1) * 86400u + uint32_t(second);
}

std::vector<std::string> Fields(const std::string& s) {
  // Starting with one empty field means the result is never empty, so Sentence may read f[0]
  // unchecked. A trailing comma yields an empty last field.
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

CQuorraSimulator::CQuorraSimulator(const Options& options) : m_options(options) {}
CQuorraSimulator::~CQuorraSimulator() { Stop(); }

bool CQuorraSimulator::AddTrack(const std::string& igc, const std::string& pilot, const std::string& glider) {
  CSourceFlight source;
  std::string error;
  if (!ParseSourceFlight(igc, source, error)) return false;
  Track t;
  t.start = RecorderTime(source.fixes.front().time);
  t.end = RecorderTime(source.fixes.back().time);
  t.pilot = pilot;
  t.glider = glider;
  std::istringstream in(igc);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    t.lines.push_back(line);
  }
  m_tracks.push_back(t);
  return true;
}

int CQuorraSimulator::Acknowledged() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_acknowledged;
}

bool CQuorraSimulator::Cancelled() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_cancelled;
}

void CQuorraSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Loop(fd); });
}

void CQuorraSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CQuorraSimulator::Serve(int fd) {
  Loop(fd);
}

void CQuorraSimulator::Loop(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  char buf[1024];
  while (m_run && !m_hungUp) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) {
      // The endless list goes out in batches of 50, only when a poll finds no input, so the host's
      // sentences are still read in between.
      for (int i = 0; i < 50 && m_options.endlessList && m_track == -2; ++i) Send("$NT041,99,0,0,X,Y");
      continue;
    }
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      usleep(5000);
      // A closed far end can make poll return at once with nothing to read; the pause keeps the
      // loop from spinning.
      continue;
    }
    for (ssize_t i = 0; i < n && !m_hungUp; ++i) {
      if (buf[i] == '\n') {
        std::string line = m_line;
        m_line.clear();
        const size_t star = line.find('*');
        // The digits after the star are cut off and not compared, so requests are answered
        // whatever checksum they carry.
        if (!line.empty() && line[0] == '$' && star != std::string::npos) Sentence(line.substr(0, star));
      } else if (buf[i] != '\r' && m_line.size() < 200) {
        // Characters past 200 are dropped until the next newline, so input without line ends
        // cannot grow the buffer.
        m_line += buf[i];
      }
    }
  }
}

void CQuorraSimulator::HangUp() {
  close(m_fd);
  // Send stays quiet once the descriptor is -1, and m_hungUp ends both loops in Loop, even with
  // bytes left in the buffer.
  m_fd = -1;
  m_hungUp = true;
}

void CQuorraSimulator::Send(const std::string& body) {
  if (m_options.silent || m_fd < 0) return;
  uint8_t check = 0;
  // The XOR leaves out the leading '$' and the star.
  for (size_t i = 1; i < body.size(); ++i) check ^= uint8_t(body[i]);
  if (m_options.badChecksums) check ^= 0x40;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", check);
  const std::string sentence = body + tail;
  SimWriteAll(m_fd, sentence.data(), sentence.size(), m_run);
}

void CQuorraSimulator::SendLine() {
  const Track& t = m_tracks[size_t(m_track)];
  // Reached after the last line's acknowledgement. Setting m_track to -1 makes Sentence ignore
  // further acknowledgements.
  if (m_next >= t.lines.size()) {
    Send("$NT059,1");
    m_track = -1;
    return;
  }
  // With a limit of 3, three lines go out and the fourth call closes the line. The count runs on
  // across tracks.
  if (m_options.hangupAfterLines >= 0 && m_linesSent++ >= m_options.hangupAfterLines) return HangUp();
  const int sequence = int(m_next % 10) + (int(m_next) == m_options.outOfSequenceLine ? 1 : 0);
  if (m_next % 100 == 0)
    Send("$NT053," + std::to_string(m_next) + "," + std::to_string(t.lines.size()));
  Send("$NT052," + std::to_string(sequence % 10) + "," + t.lines[m_next]);
}

void CQuorraSimulator::Sentence(const std::string& body) {
  const std::vector<std::string> f = Fields(body);
  if (f[0] == "$NT800") {
    if (m_options.shortIdentification) return Send("$NT800," + m_options.serial);
    Send("$NT800," + m_options.serial + "," + m_options.hardware + "," + m_options.software);
    Send("$NT805,1,Memory check");
    Send("$NT805,3");
    if (!m_options.noReadyStatus) Send("$NT805,5");
    return;
  }
  if (f[0] == "$NT806" && f.size() >= 3 && f[1] == "1") {
    Send("$NT040,1");
    if (m_options.endlessList) {
      // The value -2 is no track index: it switches on the batches in Loop, while
      // acknowledgements, which need m_track >= 0, are ignored.
      m_track = -2;
      return;
    }
    for (size_t i = 0; i < m_tracks.size(); ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%02d", int(i + 1));
      const Track& t = m_tracks[i];
      Send("$NT041," + std::string(number) + "," + std::to_string(t.start) + "," + std::to_string(t.end) + "," +
           t.pilot + "," + t.glider);
    }
    return Send("$NT042,1");
  }
  if (f[0] == "$NT806" && f.size() >= 3 && f[1] == "3") {
    // Track numbers start at 1, so "02" selects index 1. Text that is no number gives 0 and is
    // refused below without an answer.
    const int n = std::atoi(f[2].c_str());
    if (n < 1 || n > int(m_tracks.size())) return;
    m_track = n - 1;
    m_next = 0;
    Send("$NT050,1");
    return SendLine();
  }
  if (f[0] == "$NT804" && f.size() >= 2 && m_track >= 0) {
    if (f[1] == "0") {
      std::lock_guard<std::mutex> lock(m_lock);
      m_cancelled = true;
      m_track = -1;
      return;
    }
    {
      // The inner block releases the lock before SendLine writes, so Acknowledged and Cancelled
      // need not wait for the line.
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_acknowledged;
    }
    ++m_next;
    return SendLine();
  }
}

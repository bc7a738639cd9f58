/*
 * Answers carriage-return-ended text commands from flights, waypoints, a task and pilot and glider
 * records held in memory. Take gathers lines and Command picks the answer, framed by Short with a
 * one-byte length or by Long with a two-byte length and a sum. A flight must be selected by number
 * before its blocks or its last 201 bytes can be fetched. Loop runs on a thread after Start, or on
 * the caller's in Serve.
 */
#include "tools/recorder-sim/jov302/C302Simulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

uint8_t Xor(const std::string& s) {
  uint8_t x = 0;
  for (char c : s) x ^= static_cast<uint8_t>(c);
  return x;
}

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x >> 8), v[at + 1] = uint8_t(x);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  Put16(v, at, x >> 16);
  Put16(v, at + 2, x & 0xFFFF);
}
void PutText(std::vector<uint8_t>& v, size_t at, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) v[at + i] = uint8_t(i < s.size() ? s[i] : ' ');
}

std::vector<uint8_t> Padded(std::vector<uint8_t> record) {
  record.resize(record.size() + 6, 0);
  return record;
}

// Empty fields are kept, so positions hold: "D,,5" gives "D", "" and "5".
std::vector<std::string> Fields(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Fills six values: two-digit year, month from 1, day, hour, minute, second. The time must not lie
// before 1970.
void Stamp(int* t, const CSourceFix& fix) {
  const int64_t days = fix.time / 86400, second = fix.time % 86400;
  // Civil date by walking from the epoch's days: enough for the test flights.
  int y = 1970;
  // Day 59 loses 31 for January and 28 for February, leaving 0: 1 March 1970.
  int64_t d = days;
  const auto leap = [](int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; };
  while (d >= (leap(y) ? 366 : 365)) d -= leap(y) ? 366 : 365, ++y;
  static const int kMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = 0;
  while (d >= kMonth[m] + (m == 1 && leap(y))) d -= kMonth[m] + (m == 1 && leap(y)), ++m;
  t[0] = y % 100, t[1] = m + 1, t[2] = int(d) + 1;
  t[3] = int(second / 3600), t[4] = int(second / 60 % 60), t[5] = int(second % 60);
}

}  // namespace

// Counts ten-thousandths of a minute from the south pole or from 180 degrees west, so valid
// positions are never negative. "4730.5000N" is 28505000 + 54000000 = 82505000. Text that is too
// short gives 0.
uint32_t C302Units(const std::string& text, int degreeDigits) {
  if (text.size() < size_t(degreeDigits) + 8) return 0;
  const long degrees = std::atol(text.substr(0, size_t(degreeDigits)).c_str());
  const double minutes = std::atof(text.substr(size_t(degreeDigits), 7).c_str());
  const long units = std::lround((degrees * 60 + minutes) * 10000);
  const bool negative = text.back() == 'S' || text.back() == 'W';
  return uint32_t((negative ? -units : units) + (degreeDigits == 2 ? 54000000L : 108000000L));
}

CC302Simulator::CC302Simulator(const Options& options) : m_options(options), m_pilot(54, 0), m_glider(38, 0) {
  PutText(m_pilot, 0, "JOHN DOE", 24);
  // These bytes hold their own offset, and the 16-bit values after them 1000 plus theirs, so a
  // field read from the wrong place shows in its value.
  for (int i = 28; i < 34; ++i) m_pilot[size_t(i)] = uint8_t(i);
  for (int i = 34; i < 54; i += 2) Put16(m_pilot, size_t(i), uint32_t(1000 + i));
  PutText(m_glider, 0, "ASW 28", 12);
  PutText(m_glider, 12, "D-1234 XY", 12);
  m_glider[24] = 1, m_glider[25] = 2, m_glider[26] = 3;
  Put16(m_glider, 28, 400), Put16(m_glider, 30, 500), Put16(m_glider, 34, 600), Put16(m_glider, 36, 700);
}

CC302Simulator::~CC302Simulator() { Stop(); }

bool CC302Simulator::AddFlight(const std::string& igc) {
  CSourceFlight source;
  std::string error;
  // Block and "B S" subtract 201 from the unsigned file size, which would wrap for a shorter file.
  if (!ParseSourceFlight(igc, source, error) || igc.size() < 201) return false;
  Flight f;
  f.file = igc;
  Stamp(f.start, source.fixes.front());
  Stamp(f.end, source.fixes.back());
  f.pilot = source.pilot;
  m_flights.push_back(f);
  return true;
}

void CC302Simulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Loop(fd); });
}

void CC302Simulator::Stop() {
  m_run = false;
  // The check lets the destructor call this again after a Stop, or when no thread was started.
  if (m_thread.joinable()) m_thread.join();
}

void CC302Simulator::Serve(int fd) {
  Loop(fd);
}

void CC302Simulator::Loop(int fd) {
  m_fd = fd;
  uint8_t buf[512];
  while (m_run && !m_hungUp) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      // A failed read is tried again after a pause, so the loop neither ends nor spins.
      usleep(5000);
      continue;
    }
    Take(buf, size_t(n));
  }
}

void CC302Simulator::Take(const uint8_t* bytes, size_t n) {
  bool wake = false;
  for (size_t i = 0; i < n && !m_hungUp; ++i) {
    if (bytes[i] == 0x03) {
      wake = true;
      // A wake-up drops the half-typed command before it.
      m_line.clear();
    } else if (bytes[i] != '\r') {
      if (m_line.size() < 300) m_line += char(bytes[i]);
    } else {
      const std::string line = m_line;
      m_line.clear();
      Command(line);
    }
  }
  // Counted once per read that holds a wake-up, not per byte. With 2, the first two such reads go
  // unanswered and the third gets its reply.
  if (wake && m_missWakes > 0) --m_missWakes;
  else if (wake) Send(std::vector<uint8_t>(22, 'W'));
}

void CC302Simulator::Send(std::vector<uint8_t> bytes) {
  if (m_options.silent || m_fd < 0) return;
  if (m_options.shortAnswers) bytes.resize(bytes.size() / 2);
  SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run);
}

// The length byte counts the three head bytes as well, which limits the payload to 252 bytes.
void CC302Simulator::Short(const std::string& command, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> a = {uint8_t(payload.size() + 3), Xor(command), 0};
  for (uint8_t b : payload) a[2] ^= b;
  a.insert(a.end(), payload.begin(), payload.end());
  Send(a);
}

void CC302Simulator::Long(const std::string& command, std::vector<uint8_t> payload, size_t length) {
  // The given length covers the whole answer with its five head bytes; the payload is filled with
  // zeros, or cut, to fit.
  payload.resize(length - 5, 0);
  uint32_t sum = 0;
  for (uint8_t b : payload) sum += b;
  if (m_options.badSums) sum ^= 0x55;
  std::vector<uint8_t> a = {uint8_t(length >> 8), uint8_t(length), Xor(command), uint8_t(sum >> 8), uint8_t(sum)};
  a.insert(a.end(), payload.begin(), payload.end());
  Send(a);
}

void CC302Simulator::Block(const std::string& command, bool repeat) {
  if (m_selected < 0) return;
  const std::string& file = m_flights[size_t(m_selected)].file;
  // The last 201 bytes are left out here; "B S" delivers them.
  const size_t body = file.size() - 201;
  const size_t from = repeat ? m_last : m_at;
  // With blocks of 400, a body of 1000 goes out as 400, 400 and 200, then as blocks with a count
  // of 0.
  const size_t n = std::min<size_t>(m_options.blockSize, body - std::min(from, body));
  std::vector<uint8_t> p(2 + n);
  // Long pads each block to the same length, so this count is what tells the host how many bytes
  // are real.
  Put16(p, 0, uint32_t(n));
  std::copy_n(file.begin() + long(from), n, p.begin() + 2);
  m_last = from;
  m_at = from + n;
  // With 2, two blocks are sent and the third request closes the line instead.
  if (m_options.hangupAfterBlocks >= 0 && m_blocks++ >= m_options.hangupAfterBlocks) {
    close(m_fd);
    m_fd = -1;
    m_hungUp = true;
    return;
  }
  // Five head bytes, the two of the count and six spare zeros make the 13.
  Long(command, p, m_options.blockSize + 13);
}

void CC302Simulator::Command(const std::string& line) {
  const std::vector<std::string> f = Fields(line);
  if (line == "upl 1") return Send(std::vector<uint8_t>(25, 'U'));
  if (line == "dow 1") return Send(std::vector<uint8_t>(27, 'D'));
  if (line == "cle poi") {
    m_waypoints.clear();
    return Send(std::vector<uint8_t>(14, 'C'));
  }
  if (line.rfind("BAU ", 0) == 0) {
    static const int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    const int code = std::atoi(line.c_str() + 4);
    // Codes 4 to 11 index the table, so "BAU 10" means 57600; others leave the rate alone. Nothing
    // is sent back.
    if (code >= 4 && code <= 11) m_rate = kRates[code - 4];
    m_missWakes = m_options.missWakesAfterRate;
    return;
  }
  if (line == "W") {
    std::vector<uint8_t> p(38, ' ');
    PutText(p, 15, m_options.serial + m_options.second, 9);
    return Short(line, p);
  }
  // Must come before the general "B " case, where atoi would turn the letter into 0.
  if (line == "B N" || line == "B R") return Block(line, line == "B R");
  if (line == "B S") {
    if (m_selected < 0) return;
    const std::string& file = m_flights[size_t(m_selected)].file;
    std::vector<uint8_t> p(2 + 201);
    Put16(p, 0, 201);
    std::copy_n(file.end() - 201, 201, p.begin() + 2);
    return Long(line, p, 214);
  }
  if (line.rfind("B ", 0) == 0) {
    const int n = std::atoi(line.c_str() + 2);
    // Each of the eight pages lists up to eight flights: with ten flights, "B 197" holds the last
    // two. An entry is 36 bytes: six of start, six of end and 24 of pilot.
    if (n >= 196 && n < 204) {
      const size_t part = size_t(n - 196);
      std::vector<uint8_t> p(1 + 8 * 36, 0);
      // The number of flights in all, not of those on this page.
      p[0] = uint8_t(m_flights.size());
      for (size_t i = 0; i < 8 && part * 8 + i < m_flights.size(); ++i) {
        const Flight& fl = m_flights[part * 8 + i];
        for (int k = 0; k < 6; ++k) p[1 + i * 36 + size_t(k)] = uint8_t(fl.start[k]), p[7 + i * 36 + size_t(k)] = uint8_t(fl.end[k]);
        PutText(p, 13 + i * 36, fl.pilot, 24);
      }
      return Long(line, p, 300);
    }
    if (n >= 64 && n < 128) {
      std::vector<uint8_t> p(5, 0);
      const size_t flight = size_t(n - 64);
      if (flight >= m_flights.size()) {
        p[0] = 'N';
        // Drops the earlier selection too, so block requests stay unanswered until a flight is
        // chosen.
        m_selected = -1;
      } else {
        m_selected = int(flight);
        m_at = m_last = 0;
        const size_t body = m_flights[flight].file.size() - 201;
        p[0] = 'Y';
        Put16(p, 1, m_options.blockSize);
        // A body of 1000 in blocks of 400 gives 3. One of exactly 800 also gives 3, the last of
        // them empty.
        Put16(p, 3, uint32_t(body / m_options.blockSize + 1));
      }
      return Long(line, p, 16);
    }
    return;
  }
  if (line == "C") {
    std::vector<uint8_t> p(9, 0);
    Put16(p, 0, uint32_t(m_waypoints.size()));
    // The record's fields end at 26 + 12 = 38; the "C" answer with an index adds six zeros after
    // them.
    p[2] = 38;
    return Short(line, p);
  }
  if (line.rfind("C ", 0) == 0) {
    const size_t i = size_t(std::atoi(line.c_str() + 2));
    // A negative index becomes a huge unsigned number and is caught here as well.
    if (i >= m_waypoints.size()) return;
    const Waypoint& w = m_waypoints[i];
    std::vector<uint8_t> p(44, 0);
    Put32(p, 0, w.latitude), Put32(p, 4, w.longitude), Put16(p, 8, uint32_t(w.elevation));
    p[13] = uint8_t(w.flags);
    PutText(p, 14, w.name, 12);
    PutText(p, 26, w.description, 12);
    return Short(line, p);
  }
  const std::vector<uint8_t> ack(6, 'K');
  if (line.rfind("c,", 0) == 0) {
    // A line with -1 as its number, or with too few fields, stores nothing but is still
    // acknowledged.
    if (f.size() >= 10 && f[1] != "-1") {
      Waypoint w;
      w.latitude = C302Units(f[2], 2), w.longitude = C302Units(f[3], 3);
      w.elevation = std::atoi(f[4].c_str()), w.flags = std::atoi(f[6].c_str());
      w.name = f[7], w.description = f[8];
      m_waypoints.push_back(w);
    }
    return Short(line, ack);
  }
  if (line == "D") {
    std::vector<uint8_t> p(316, 0);
    // Points take 20 bytes each from offset 8. The limit of 14 when they are stored keeps the last
    // one ending at 288, within the record.
    p[6] = uint8_t(m_task.size());
    for (size_t i = 0; i < m_task.size(); ++i) {
      Put32(p, 8 + i * 20, m_task[i].latitude), Put32(p, 12 + i * 20, m_task[i].longitude);
      PutText(p, 16 + i * 20, m_task[i].name, 12);
    }
    return Long(line, p, 321);
  }
  if (line.rfind("D,", 0) == 0) {
    if (f.size() == 2 && f[1] == "255") {
      // Points collect in m_newTask and replace the task only at "D,255", so "D" shows the old one
      // until then.
      m_task = m_newTask;
      m_newTask.clear();
    } else if (f.size() >= 5 && m_newTask.size() < 14) {
      m_newTask.push_back({C302Units(f[2], 2), C302Units(f[3], 3), f[4]});
    }
    return Short(line, ack);
  }
  if (line == "O") return Short(line, {0, uint8_t(m_pilot.size()), 0, 0, 0, 0, 0, 0});
  // Records come with six bytes after them.
  if (line == "O 100") return Short(line, Padded(m_pilot));
  if (line == "G") return Short(line, {uint8_t(m_glider.size()), 0, 0, 0, 0, 0, 0});
  if (line == "G 0") return Short(line, Padded(m_glider));
  if (line.rfind("O,", 0) == 0 && line.size() >= 26) {
    PutText(m_pilot, 0, line.substr(2, 24), 24);
    return Short(line, ack);
  }
  // 27 is the prefix, 12 characters of type, one separator at position 14, which is skipped, and
  // 12 of glider id.
  if (line.rfind("G,", 0) == 0 && line.size() >= 27) {
    PutText(m_glider, 0, line.substr(2, 12), 12);
    PutText(m_glider, 12, line.substr(15, 12), 12);
    return Short(line, ack);
  }
}

std::string CC302Simulator::PilotName() const {
  std::string s(m_pilot.begin(), m_pilot.begin() + 24);
  // A name of blanks only finds nothing, and npos + 1 is 0, which gives an empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::string CC302Simulator::GliderId() const {
  std::string s(m_glider.begin() + 12, m_glider.begin() + 24);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

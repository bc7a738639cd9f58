/*
 * Plays the recorder on a descriptor: Loop reads bytes, Take sorts them into text lines for
 * Command or codes for Binary, and answers go out through Send. A "b" line with a block number
 * loads m_block and enters binary mode, in which the host fetches chunks until an escape. Start
 * runs this on a thread of its own, Serve on the caller's. The stored flights, waypoints and tasks
 * have no lock, so add them before serving starts.
 */
#include "tools/recorder-sim/jov/JovSimulator.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/jov/JovPackedWriter.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

constexpr uint8_t kEtx = 0x03;
constexpr size_t kChunk = 1024;

uint8_t Xor(const uint8_t* p, size_t n) {
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) x ^= p[i];
  return x;
}

// Writes exactly n bytes, cutting long text and filling short text with blanks; out must already
// reach at + n.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t n) {
  for (size_t i = 0; i < n; ++i) out[at + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

std::string TextAt(const std::vector<uint8_t>& in, size_t at, size_t n) {
  std::string s(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + n));
  // For a field of blanks only, npos + 1 wraps to 0 and the result is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// "DDMM.mmmmN" of a written line in degrees.
double LineDegrees(const std::string& field, int degreeDigits) {
  // "4730.5000N" with two degree digits is 47 + 30.5 / 60, about 47.5083. Anything too short
  // counts as 0.
  if (field.size() < size_t(degreeDigits) + 8) return 0;
  const double d = std::atof(field.substr(0, size_t(degreeDigits)).c_str());
  const double m = std::atof(field.substr(size_t(degreeDigits), 7).c_str());
  const double v = d + m / 60;
  const char h = field.back();
  return h == 'S' || h == 'W' ? -v : v;
}

// Gives at least one piece and at most the given number; the last keeps its commas, so a waypoint
// name may contain one.
std::vector<std::string> Split(const std::string& text, size_t most) {
  std::vector<std::string> out;
  size_t at = 0;
  while (out.size() + 1 < most) {
    const size_t comma = text.find(',', at);
    if (comma == std::string::npos) break;
    out.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  out.push_back(text.substr(at));
  return out;
}

int SpeedOf(speed_t speed) {
  switch (speed) {
    case B4800: return 4800;
    case B57600: return 57600;
    default: return -1;
  }
}

}  // namespace

CJovSimulator::CJovSimulator(const Options& options) : m_options(options), m_config(106, 0) {
  m_config[0] = static_cast<uint8_t>(options.units);
  // High byte first: 46655 is stored as B6 3F.
  m_config[2] = static_cast<uint8_t>(options.serial >> 8);
  m_config[3] = static_cast<uint8_t>(options.serial);
  // StoreConfigLine, Pilot and CompetitionId use these same offsets, so a field moved here must
  // move there too.
  PutText(m_config, 4, options.pilot, 24);
  PutText(m_config, 28, options.glider, 9);
  PutText(m_config, 37, options.competitionId, 3);
  m_config[41] = static_cast<uint8_t>(options.datum);
  m_config[42] = 2, m_config[43] = 15, m_config[44] = 40, m_config[45] = 70;
  m_config[96] = static_cast<uint8_t>(options.hardware);
}

CJovSimulator::~CJovSimulator() { Stop(); }

// m_flights and m_firstLast grow together, so a flight's place in the directory matches its block
// number. A flight without fixes is refused, since it has no first or last fix to list.
bool CJovSimulator::AddFlight(const CSourceFlight& flight) {
  if (m_flights.size() >= 16 || flight.fixes.empty()) return false;
  std::vector<uint8_t> block;
  for (size_t i = 0; i < flight.fixes.size(); ++i) {
    jovsim::SFixExtras extras;
    extras.fxa = 3;
    extras.enl = static_cast<int>(i % 7);
    const std::vector<uint8_t> fix = jovsim::PackedFix(flight.fixes[i], extras);
    block.insert(block.end(), fix.begin(), fix.end());
  }
  m_flights.push_back(std::move(block));
  m_firstLast.push_back({flight.fixes.front(), flight.fixes.back(), static_cast<uint32_t>(flight.fixes.size())});
  return true;
}

void CJovSimulator::AddWaypoint(const std::string& name, double latitude, double longitude, int elevation, int flags) {
  Waypoint w;
  w.latitude = latitude, w.longitude = longitude, w.elevation = elevation, w.flags = flags;
  // Numbers start at 1, leaving 0 in a task for an unused point.
  w.number = static_cast<int>(m_waypoints.size()) + 1;
  w.name = name;
  m_waypoints.push_back(w);
}

void CJovSimulator::Start(int fd) {
  // Set before the thread exists, so a Stop right after Start is not overwritten by the thread.
  m_run = true;
  m_thread = std::thread([this, fd] { Loop(fd); });
}

void CJovSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CJovSimulator::Serve(int fd) {
  Loop(fd);
}

void CJovSimulator::Loop(int fd) {
  m_fd = fd;
  uint8_t buf[512];
  while (m_run && !m_hungUp) {
    pollfd p{fd, POLLIN, 0};
    // The short timeout lets the loop notice a cleared m_run within about 20 ms on a quiet line.
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    // An end of input or a failed read does not end the serving; the pause keeps the loop from
    // spinning until data comes.
    if (n <= 0) {
      usleep(5000);
      continue;
    }
    Take(buf, static_cast<size_t>(n));
  }
}

bool CJovSimulator::HostAt(int rate) const {
  termios tio{};
  // A pty has no real bit rate, so the host's terminal setting stands in for it. If that cannot be
  // read, every rate is accepted.
  if (tcgetattr(m_fd, &tio) != 0) return true;
  const int host = SpeedOf(cfgetispeed(&tio));
  return host == rate;
}

// m_line and m_etx outlast the call, so a command or a code pair may be split over several reads.
void CJovSimulator::Take(const uint8_t* bytes, size_t n) {
  bool wake = false;
  for (size_t i = 0; i < n && !m_hungUp; ++i) {
    const uint8_t b = bytes[i];
    if (m_binary) {
      // A code counts only after an ETX: 03 11 asks for a chunk, a lone 11 is dropped. The byte
      // after an ETX is a code even if it is another ETX, so 03 03 asks for the size.
      if (!m_etx) {
        m_etx = b == kEtx;
        continue;
      }
      m_etx = false;
      Binary(b);
      continue;
    }
    // A recorder listening at 4800 bit/s hears noise from a faster line.
    if (!HostAt(4800)) continue;
    // A wake-up drops a command begun; the escape of a binary exit means nothing here.
    if (b == kEtx) {
      wake = true;
      m_line.clear();
      continue;
    }
    if (b == 0x1B) continue;
    if (b != '\r') {
      // Characters past 200 are dropped, but the line still ends at its carriage return.
      if (m_line.size() < 200) m_line += static_cast<char>(b);
      continue;
    }
    const std::string line = m_line;
    m_line.clear();
    Command(line);
  }
  // Several wake-up bytes in one read get a single answer, sent after those of any commands in
  // that read.
  if (wake) Send(std::vector<uint8_t>(22, 'W'));
}

// The bytes come by value, so the faults spoil a copy and leave m_block intact for a repeat.
// Faults combine in this order: 10 bytes cut to 5, turned to noise and then lengthened make 13.
void CJovSimulator::Send(std::vector<uint8_t> bytes) {
  if (m_options.silent || m_fd < 0) return;
  if (m_options.shortAnswers) bytes.resize(bytes.size() / 2);
  if (m_options.noise)
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  if (m_options.overlongAnswers) bytes.insert(bytes.end(), 8, 0xAA);
  if (!SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run)) return;
  m_bytesOut += static_cast<int64_t>(bytes.size());
}

// The head is the total length including its own three bytes, the XOR of the command and the XOR
// of the payload. The 106 configuration bytes give 109. The length is one byte, so a payload may
// not exceed 252 bytes.
void CJovSimulator::Headed(const std::string& command, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> answer = {static_cast<uint8_t>(payload.size() + 3),
                                 Xor(reinterpret_cast<const uint8_t*>(command.data()), command.size()),
                                 Xor(payload.data(), payload.size())};
  if (m_options.badHeads) answer[2] ^= 0x5A;
  answer.insert(answer.end(), payload.begin(), payload.end());
  Send(answer);
}

void CJovSimulator::Command(const std::string& line) {
  const std::vector<uint8_t> none;
  if (line == "upl 1") return Send(std::vector<uint8_t>(25, 'U'));
  if (line == "dow 1") return Send(std::vector<uint8_t>(27, 'D'));
  if (line == "bau 6") return Send(std::vector<uint8_t>(50, 'B'));
  if (line == "x") return Headed(line, Config());
  if (line == "d") return Headed(line, DeclarationRecord());
  if (line == "t") return Headed(line, TaskRecord());
  if (line == "w") {
    std::vector<uint8_t> version(38, ' ');
    PutText(version, 9, m_options.firmware, 6);
    return Headed(line, version);
  }
  if (line == "c") {
    // 42 and 32 equal the record and heading sizes that WaypointBlock produces; keep them in step.
    const int count = m_options.claimedWaypoints >= 0 ? m_options.claimedWaypoints : int(m_waypoints.size());
    std::vector<uint8_t> description = {uint8_t(count >> 8), uint8_t(count), 42, 32, 0, 0, 0, 0, 0, 0};
    return Headed(line, description);
  }
  // The directory stays in text mode: this answer carries only its size and XOR, and a following
  // plain "b" sends the bytes.
  if (line == "b 129") {
    m_block = Directory();
    std::vector<uint8_t> head(10, 0);
    head[0] = uint8_t(m_block.size() >> 8), head[1] = uint8_t(m_block.size());
    head[2] = Xor(m_block.data(), m_block.size());
    return Headed(line, head);
  }
  if (line == "b") return Send(m_block);
  if (line == "b 128") return Headed(line, std::vector<uint8_t>(40, 0x42));
  if (line.rfind("b ", 0) == 0) {
    const int n = std::atoi(line.c_str() + 2);
    // Blocks 128 and 129 were handled above. A number without a flight still enters binary mode,
    // with an empty block.
    if (n == 130) m_block = WaypointBlock();
    else if (n >= 1 && size_t(n) <= m_flights.size()) m_block = m_flights[size_t(n) - 1];
    else m_block.clear();
    // Both positions go back to the start, so neither a next nor a repeat request can point into
    // the block read before.
    m_blockAt = m_lastChunk = 0;
    m_binary = true;
    m_etx = false;
    return Headed(line, none);
  }
  if (line == "cle poi") {
    m_waypoints.clear();
    // Tasks refer to waypoints by number, so they go with them. This command gets no answer.
    std::fill(&m_tasks[0][0], &m_tasks[0][0] + 90, 0);
    return;
  }
  const std::string command = line;
  if (!line.empty() && line[0] == 'Y') m_owner = line.substr(1);
  else if (line.rfind("C,", 0) == 0) StoreWaypointLine(line);
  else if (line.rfind("T,", 0) == 0) {
    const std::vector<std::string> f = Split(line, 12);
    // The line begins with "T,", so Split has given at least two pieces and f[1] exists before the
    // size is checked.
    const int slot = std::atoi(f[1].c_str());
    if (slot < 0 || slot >= 10 || f.size() < 11) return;
    for (int j = 0; j < 9; ++j) m_tasks[slot][j] = static_cast<uint8_t>(std::atoi(f[size_t(j) + 2].c_str()));
  } else if (line.rfind("x,", 0) == 0) {
    StoreConfigLine(line);
  } else if (line.rfind("D,", 0) == 0) {
    m_declaredTask = std::atoi(line.c_str() + 2);
  } else {
    return;  // not a command of this recorder
  }
  // Tells that the kind of line was recognised, not that it was stored: a waypoint line too short
  // to use gets this answer too.
  Headed(command, std::vector<uint8_t>(6, 'K'));
}

void CJovSimulator::StoreWaypointLine(const std::string& line) {
  const std::vector<std::string> f = Split(line, 8);
  if (f.size() < 8 || f[7].size() < 24) return;
  Waypoint w;
  w.number = std::atoi(f[1].c_str());
  w.latitude = LineDegrees(f[2], 2);
  w.longitude = LineDegrees(f[3], 3);
  w.elevation = std::atoi(f[4].c_str());
  w.flags = std::atoi(f[6].c_str());
  w.name = f[7].substr(0, 12);
  w.description = f[7].substr(12, 12);
  if (m_waypoints.size() < 250) m_waypoints.push_back(w);
}

// "x,u,<pilot 24>,<glider 9><id 3>,ddd,n,n,n": the recorder erases its flights.
void CJovSimulator::StoreConfigLine(const std::string& line) {
  // The 42 characters are "x,", "u,", 24 of pilot with a comma, and 12 of glider and id with a
  // comma, so the reads below stay inside the line.
  if (line.size() < 2 + 2 + 25 + 13) return;
  m_config[0] = static_cast<uint8_t>(line[2] - '0');
  for (size_t i = 0; i < 24; ++i) m_config[4 + i] = static_cast<uint8_t>(line[4 + i]);
  for (size_t i = 0; i < 12; ++i) m_config[28 + i] = static_cast<uint8_t>(line[29 + i]);
  // Both lists must be emptied together, or the directory would name flights whose blocks are
  // gone.
  m_flights.clear();
  m_firstLast.clear();
}

void CJovSimulator::Binary(uint8_t code) {
  // Tested before the rate, so the host can leave binary mode at any speed.
  if (code == 0x1B) {
    m_binary = false;
    return;
  }
  if (!HostAt(57600)) return;
  if (code == kEtx) {
    // The size goes out in three bytes, high first: 70000 is 01 11 70.
    const uint32_t size = m_options.claimedBlockSize ? m_options.claimedBlockSize : uint32_t(m_block.size());
    const std::vector<uint8_t> payload = {uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    std::vector<uint8_t> answer = {6, 0, Xor(payload.data(), 3)};
    if (m_options.badHeads) answer[2] ^= 0x5A;
    answer.insert(answer.end(), payload.begin(), payload.end());
    return Send(answer);
  }
  if (code != 0x11 && code != 0x07) return;
  if (code == 0x07) ++m_repeats;
  // 0x11 continues after the last chunk, 0x07 sends the last one again.
  const size_t from = code == 0x11 ? m_blockAt : m_lastChunk;
  // A block of 2500 bytes goes out as 1024, 1024 and 452, then as empty chunks. The inner minimum
  // keeps the subtraction from wrapping below zero.
  const size_t n = std::min(kChunk, m_block.size() - std::min(from, m_block.size()));
  std::vector<uint8_t> chunk(m_block.begin() + static_cast<long>(from), m_block.begin() + static_cast<long>(from + n));
  uint32_t sum = 0;
  for (uint8_t b : chunk) sum += b;
  // Chosen so that sum and check add up to 0 in 16 bits: a sum of 0x1234 gives 0xEDCC.
  uint16_t check = static_cast<uint16_t>(0x10000 - (sum & 0xFFFF));
  if (m_options.badChunks) check ^= 0x0101;
  chunk.push_back(uint8_t(check >> 8));
  chunk.push_back(uint8_t(check));
  m_lastChunk = from;
  // After a repeat this again points behind the repeated chunk, so the next request carries on
  // without a gap.
  m_blockAt = from + n;
  // With 2, two chunks go out and the third request closes the line; repeats count as well.
  // Clearing m_fd silences Send, and m_hungUp ends Loop.
  if (m_options.hangupAfterChunks >= 0 && m_chunks++ >= m_options.hangupAfterChunks) {
    close(m_fd);
    m_fd = -1;
    m_hungUp = true;
    return;
  }
  Send(chunk);
}

std::vector<uint8_t> CJovSimulator::Config() const { return m_config; }

std::vector<uint8_t> CJovSimulator::Directory() const {
  std::vector<uint8_t> out;
  for (const FirstLast& f : m_firstLast) {
    const std::vector<uint8_t> entry = jovsim::DirectoryEntry(f.first, f.last, f.count);
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

std::vector<uint8_t> CJovSimulator::WaypointBlock() const {
  std::vector<uint8_t> out(32, 0);
  PutText(out, 0, m_options.site, std::min<size_t>(m_options.site.size(), 32));
  for (const Waypoint& w : m_waypoints) {
    std::vector<uint8_t> r(42, 0);
    const uint32_t lat = jovsim::Raw24(w.latitude), lon = jovsim::Raw24(w.longitude);
    r[0] = uint8_t(lat >> 16), r[1] = uint8_t(lat >> 8), r[2] = uint8_t(lat);
    r[3] = uint8_t(lon >> 16), r[4] = uint8_t(lon >> 8), r[5] = uint8_t(lon);
    // Negative elevations go out in two's complement: -5 is FF FB.
    r[12] = uint8_t(w.elevation >> 8), r[13] = uint8_t(w.elevation);
    r[14] = uint8_t(w.number >> 8), r[15] = uint8_t(w.number);
    r[16] = uint8_t(w.flags >> 8), r[17] = uint8_t(w.flags);
    PutText(r, 18, w.name, 12);
    PutText(r, 30, w.description, 12);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

std::vector<uint8_t> CJovSimulator::TaskRecord() const {
  std::vector<uint8_t> out(96, 0);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 9; ++j) out[size_t(i * 9 + j)] = m_tasks[i][j];
  return out;
}

std::vector<uint8_t> CJovSimulator::DeclarationRecord() const {
  std::vector<uint8_t> out(75, 0);
  if (m_declaredTask < 0 || m_declaredTask >= 10) return out;
  const uint8_t date[6] = {24, 5, 17, 9, 30, 15};
  std::copy(date, date + 6, out.begin());
  for (int j = 0; j < 9; ++j) {
    const int n = m_tasks[m_declaredTask][j];
    // Unused points and numbers beyond the stored waypoints leave their seven bytes zero.
    if (n == 0 || size_t(n) > m_waypoints.size()) continue;
    const Waypoint& w = m_waypoints[size_t(n) - 1];
    uint8_t* p = &out[size_t(6 + j * 7)];
    p[0] = uint8_t(n);
    const auto put = [](uint8_t* q, double degrees) {
      // Works in hundredths of a minute: -8.25 degrees is 49500, stored as 8, 15 and 0. Minutes
      // stay below 60, which leaves the top bit free for south or west, so the second byte is
      // 0x8F.
      const long total = std::lround(std::fabs(degrees) * 6000);
      q[0] = uint8_t(total / 6000);
      q[1] = uint8_t((total / 100) % 60 | (degrees < 0 ? 0x80 : 0));
      q[2] = uint8_t(total % 100);
    };
    put(p + 1, w.latitude);
    put(p + 4, w.longitude);
  }
  return out;
}

std::string CJovSimulator::Pilot() const { return TextAt(m_config, 4, 24); }
std::string CJovSimulator::CompetitionId() const { return TextAt(m_config, 37, 3); }

// The slot is not checked and must be 0 to 9.
std::vector<int> CJovSimulator::Task(int slot) const {
  std::vector<int> out;
  for (int j = 0; j < 9; ++j)
    if (m_tasks[slot][j]) out.push_back(m_tasks[slot][j]);
  return out;
}

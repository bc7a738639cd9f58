#include "input/feeder/NmeaFeeder.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {
constexpr size_t kMaxReceived = 65536;

// Seconds of the day in the time field of a receiver sentence, or -1.
double SentenceSeconds(const std::string& line) {
  if (line.size() < 14 || (line.compare(3, 3, "RMC") != 0 && line.compare(3, 3, "GGA") != 0)) return -1;
  const size_t comma = line.find(',');
  if (comma == std::string::npos || line.size() < comma + 7) return -1;
  int h = 0, m = 0;
  double s = 0;
  if (std::sscanf(line.c_str() + comma + 1, "%2d%2d%lf", &h, &m, &s) != 3) return -1;
  return h * 3600 + m * 60 + s;
}
}  // namespace

CNmeaFeeder::CNmeaFeeder() = default;

CNmeaFeeder::~CNmeaFeeder() {
  Stop();
  CloseTerminal();
  if (!m_linkPath.empty()) ::unlink(m_linkPath.c_str());
}

std::vector<std::string> CNmeaFeeder::ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line + "\r\n");
  }
  return lines;
}

bool CNmeaFeeder::Open(const std::string& linkPath) {
  m_linkPath = linkPath;
  return MakeTerminal();
}

bool CNmeaFeeder::MakeTerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) return false;
  char name[128] = {};
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
    ::close(master);
    return false;
  }
  // Held open so the line keeps its raw settings and never echoes back.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    ::close(master);
    return false;
  }
  termios tio{};
  tcgetattr(slave, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave, TCSANOW, &tio);
  std::lock_guard<std::mutex> guard(m_lock);
  m_master = master;
  m_slave = slave;
  m_device = name;
  if (!m_linkPath.empty()) {
    // Replace the link in one step, as a device node reappears.
    const std::string temporary = m_linkPath + ".new";
    ::unlink(temporary.c_str());
    if (::symlink(name, temporary.c_str()) != 0 || ::rename(temporary.c_str(), m_linkPath.c_str()) != 0) return false;
  }
  return true;
}

void CNmeaFeeder::CloseTerminal() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_master >= 0) ::close(m_master);
  if (m_slave >= 0) ::close(m_slave);
  m_master = m_slave = -1;
}

std::string CNmeaFeeder::GetDevicePath() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_linkPath.empty() ? m_device : m_linkPath;
}

void CNmeaFeeder::Unplug() {
  CloseTerminal();
  std::lock_guard<std::mutex> guard(m_lock);
  // The device goes with the receiver: the terminal's number is free for the
  // next one made on the machine, and a link left to it would lead a reader
  // into another program's line.
  if (!m_linkPath.empty()) ::unlink(m_linkPath.c_str());
  ++m_stats.unplugs;
}

bool CNmeaFeeder::Replug() { return MakeTerminal(); }

SFeederStats CNmeaFeeder::GetStats() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_stats;
}

std::string CNmeaFeeder::GetReceived() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_received;
}

bool CNmeaFeeder::Start(std::vector<std::string> lines, const SFeederOptions& options) {
  Stop();
  m_lines = std::move(lines);
  m_options = options;
  m_stop = false;
  m_finished = false;
  m_thread = std::thread([this] { Run(); });
  return true;
}

void CNmeaFeeder::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void CNmeaFeeder::Wait() {
  while (!m_finished && !m_stop) Pause(20);
}

void CNmeaFeeder::Pause(uint32_t ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!m_stop) {
    DrainInput();
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // Woken by what the program writes, else at the end (or to see a stop).
    int master = -1;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      master = m_master;
    }
    pollfd p{master, POLLIN, 0};
    ::poll(&p, master >= 0 ? 1 : 0, static_cast<int>(std::min<long long>(left, 100)));
  }
}

void CNmeaFeeder::DrainInput() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_master < 0) return;
  char block[512];
  ssize_t n;
  while ((n = ::read(m_master, block, sizeof block)) > 0) {
    if (m_received.size() + static_cast<size_t>(n) > kMaxReceived) m_received.clear();
    m_received.append(block, static_cast<size_t>(n));
  }
}

void CNmeaFeeder::SendLine(const std::string& line) {
  size_t sent = 0;
  while (sent < line.size() && !m_stop) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_master < 0) return;  // unplugged: the bytes go nowhere
      const ssize_t n = ::write(m_master, line.data() + sent, line.size() - sent);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        m_stats.bytesSent += static_cast<uint64_t>(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      // Nobody reads: at the real rate the line is lost as on a serial line;
      // played as fast as possible, or asked to, the feeder waits for the reader.
      if (m_options.speed > 0 && !m_options.waitForReader) {
        ++m_stats.linesLost;
        return;
      }
      ++m_stats.waits;
    }
    WaitForRoom();
  }
}

void CNmeaFeeder::WaitForRoom() {
  int master = -1;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    master = m_master;
  }
  if (master < 0) return;
  // Woken when the program has read (room again) or written; the timeout only
  // lets a stop or an unplug be seen.
  pollfd p{master, POLLIN | POLLOUT, 0};
  if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) DrainInput();
}

void CNmeaFeeder::Run() {
  std::mt19937 rng(m_options.seed);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  double previous = -1, played = 0;
  uint64_t seconds = 0;
  bool unplugged = false;
  do {
    for (size_t i = 0; i < m_lines.size() && !m_stop; ++i) {
      std::string line = m_lines[i];
      const double at = SentenceSeconds(line);
      if (at >= 0 && previous >= 0 && at != previous) {
        double step = at - previous;
        if (step < 0) step += 86400;  // midnight
        played += step;
        if (m_options.speed > 0) Pause(static_cast<uint32_t>(step * 1000 / m_options.speed));
      }
      // After the pause: the program has had its time with the second before.
      if (at >= 0 && at != previous && m_options.beforeSecond) m_options.beforeSecond(seconds++);
      if (at >= 0) previous = at;
      if (m_options.unplugAfterS > 0 && !unplugged && played >= m_options.unplugAfterS) {
        unplugged = true;
        Unplug();
        Pause(m_options.unplugForMs);
        Replug();
      }
      // Damage stays before the checksum, so a damaged line never passes.
      const size_t star = line.find('*');
      const size_t body = star != std::string::npos ? star : line.size() > 2 ? line.size() - 2 : line.size();
      if (chance(rng) < m_options.dropRate) {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_stats.linesDropped;
        continue;
      }
      if (body > 2 && chance(rng) < m_options.cutRate) {
        line = line.substr(0, 1 + rng() % (body - 1)) + "\r\n";
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_stats.linesCut;
      } else if (body > 2 && chance(rng) < m_options.corruptRate) {
        // One byte changed, never into a line end: the line stays one line.
        char& c = line[1 + rng() % (body - 1)];
        do {
          c = static_cast<char>(c ^ (1 + rng() % 0x7F));
        } while (c == '\n' || c == '\r');
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_stats.linesCorrupted;
      }
      SendLine(line);
      std::lock_guard<std::mutex> guard(m_lock);
      ++m_stats.linesSent;
    }
    previous = -1;
  } while (m_options.loop && !m_stop);
  m_finished = true;
}

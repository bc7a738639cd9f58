/*
 * One serving thread both reads the host's frames and runs the transfers. Transfer and PilotPress
 * only queue a request under m_lock; Serve takes the queue and works through it. Received bytes go
 * through Take, which cuts out frames, to Frame, which checks them, stores waypoints and routes,
 * and notes acknowledgements. While a transfer waits for its acknowledgement, WaitAck reads the
 * line through the same Take, so frames the host sends then are still stored and answered.
 */
#include "tools/recorder-sim/sulvane/SulvaneSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

using namespace sulvane;

namespace {

// As seconds this is 18 h 12 min 15 s. SendFlight also uses it as a bit mask, so it must stay a
// number of all one bits.
constexpr int kMostSeconds = 0xFFFF;
// Frames of one upload come closer than this; a later one starts a new list.
constexpr int64_t kUploadGapMs = 3000;
// A host that never answers holds up a transfer for 5 * 3000 ms = 15 s per frame before it is
// given up.
constexpr int kFrameTries = 5;
// The host acknowledges a good frame at once; a spoiled one is resent soon,
// before the host takes the silence for the end of the list.
constexpr int kAckWaitMs = 3000, kSpoiledWaitMs = 300;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Thousandths of a minute in 1/24000 degree, to the nearest.
int32_t ToUnits(int32_t thousandths) { return static_cast<int32_t>(std::lround(thousandths * 0.4)); }

// Appends three bytes, the XOR and CR LF, which Frame counts off again. Inverting the whole sum
// makes a spoiled frame certain to fail.
std::string WithXor(const std::string& body, bool spoil) {
  uint8_t sum = FrameXor(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  if (spoil) sum ^= 0xFF;
  return body + static_cast<char>(sum) + "\r\n";
}

// A record whose checksum digits no longer match.
std::string Spoiled(std::string record) {
  char& digit = record[record.size() - 3];
  // Whatever the character was, it changes, and the record keeps its length.
  digit = digit == '0' ? '1' : '0';
  return record;
}

}  // namespace

CSulvaneSimulator::CSulvaneSimulator(const Options& options) : m_options(options) {}

CSulvaneSimulator::~CSulvaneSimulator() { Stop(); }

bool CSulvaneSimulator::AddFlight(const std::string& igcText) {
  CSourceFlight source;
  std::string error;
  if (!ParseSourceFlight(igcText, source, error)) return false;
  const int64_t first = source.fixes.front().time, last = source.fixes.back().time;
  Flight f;
  CivilFromDays(first / 86400, f.header.year, f.header.month, f.header.day);
  const int64_t second = first % 86400;
  // Second 45296 of the day gives 12:34:56.
  f.header.hour = static_cast<int>(second / 3600);
  f.header.minute = static_cast<int>(second / 60 % 60);
  f.header.second = static_cast<int>(second % 60);
  f.header.type = m_options.type;
  f.header.firmware = "1.21";
  f.header.serial = m_options.serial;
  f.header.wgs84 = true;
  const size_t n = source.fixes.size();
  // Checked before the flight is stored, so a refused one leaves nothing behind.
  if (f.header.year < 2000 || f.header.year > 2099 || last - first > kMostSeconds || n > size_t(kMostSeconds))
    return false;
  f.header.fixes = m_options.fixesAnnounced >= 0 ? m_options.fixesAnnounced : static_cast<int>(n);
  // The mean spacing: five fixes over 8 s give 8 / 4 = 2. A single fix has no spacing and gets 1,
  // which also avoids dividing by zero.
  f.header.interval = n > 1 ? static_cast<int>(std::lround(double(last - first) / double(n - 1))) : 1;
  f.header.interval = std::max(1, std::min(255, f.header.interval));
  for (const CSourceFix& s : source.fixes) {
    CSulvaneFix fix;
    fix.seconds = static_cast<int>(s.time - first);
    fix.status = s.valid ? 1 : 0;
    // One degree is 60000 thousandths of a minute and becomes 24000 units.
    fix.latitude = ToUnits(s.latitude);
    fix.longitude = ToUnits(s.longitude);
    fix.altitude = s.gnssAltitude;
    f.fixes.push_back(fix);
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_flights.push_back(std::move(f));
  return true;
}

std::vector<CSulvaneWaypointRec> CSulvaneSimulator::Waypoints() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_waypoints;
}

std::vector<CSulvaneWaypointRec> CSulvaneSimulator::Route() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_route;
}

void CSulvaneSimulator::SetWaypoints(const std::vector<CSulvaneWaypointRec>& waypoints) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_waypoints = waypoints;
}

void CSulvaneSimulator::Transfer(Kind kind) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_requests.push_back(kind);
}

void CSulvaneSimulator::PilotPress() {
  std::lock_guard<std::mutex> guard(m_lock);
  // The index wraps: with two kinds, the third press starts the first again. An empty list makes a
  // press do nothing and keeps the modulo from dividing by zero.
  if (!m_options.transfers.empty()) m_requests.push_back(m_options.transfers[m_nextPress++ % m_options.transfers.size()]);
}

void CSulvaneSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CSulvaneSimulator::Stop() {
  // WaitAck tests m_run as well, so the join need not wait out a missing acknowledgement.
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CSulvaneSimulator::Serve(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  while (m_run && !m_hungUp) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buffer[512];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) Take(buffer, size_t(n));
    }
    std::vector<Kind> requests;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      // The queue is swapped out so the transfers run without the lock. They and Frame take m_lock
      // themselves, and the mutex is not recursive: holding it here would deadlock.
      requests.swap(m_requests);
    }
    for (Kind kind : requests) {
      if (!m_options.silent && !m_hungUp) Serve(kind);
      // Counts requests dealt with, including those skipped as silent or given up without an
      // acknowledgement.
      ++m_done;
    }
  }
}

void CSulvaneSimulator::Serve(Kind kind) {
  if (kind == Kind::kFlight) return SendFlight();
  // A copy, because frames taken in by WaitAck during the transfer can change the stored lists.
  std::vector<CSulvaneWaypointRec> points = kind == Kind::kRoute ? Route() : Waypoints();
  if (kind == Kind::kRoute) {
    const int count = m_options.routeAnnounced >= 0 ? m_options.routeAnnounced : static_cast<int>(points.size());
    // The count goes ahead of the points; if it is never acknowledged, none of them is sent.
    if (!SendAcknowledged(BuildRouteFrame(count), false)) return;
  }
  for (size_t i = 0; i < points.size() && m_run; ++i)
    if (!SendAcknowledged(BuildWaypointFrame(points[i]), m_options.badFirstFrame && i == 0)) return;
}

void CSulvaneSimulator::Send(const std::string& bytes) {
  if (!m_hungUp) SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run);
}

void CSulvaneSimulator::SendFlight() {
  Flight f;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_flights.empty()) return;
    // The copy lets the lock go before the slow sending. Flights repeat from the first after the
    // last.
    f = m_flights[m_nextFlight++ % m_flights.size()];
  }
  const std::string header = FormatHeader(f.header);
  long left = m_options.stopAfterBytes >= 0 ? m_options.stopAfterBytes : -1;
  // False once the transfer has stalled: nothing more of it is sent.
  const auto sendPart = [this, &left](const std::string& bytes) {
    // A negative left means no limit, and the stalling call also leaves it negative, so the caller
    // must stop at the first false. With a limit of 100, a header of 40 and two fixes of 30 leave
    // 0 and still return true; the next fix sends nothing and returns false.
    if (left < 0) return Send(bytes), true;
    Send(bytes.substr(0, static_cast<size_t>(std::min<long>(left, static_cast<long>(bytes.size())))));
    left -= static_cast<long>(bytes.size());
    return left >= 0;
  };
  if (!sendPart(m_options.badHeaderChecksum ? Spoiled(header) : header)) return;
  CSulvaneFix fix;
  for (int i = 0; m_run && !m_hungUp && (i < int(f.fixes.size()) || m_options.endless); ++i) {
    if (i < int(f.fixes.size())) {
      fix = f.fixes[size_t(i)];
    } else {
      // Past the last fix its position repeats while the seconds run on, from 65535 back to 0.
      fix.seconds = (fix.seconds + 1) & kMostSeconds;
    }
    // Tested before fix i is sent, so exactly that many fixes have gone out. The default -1
    // matches no index.
    if (i == m_options.hangupAfterFixes) {
      close(m_fd);
      m_hungUp = true;
      return;
    }
    const std::string record = FormatFix(fix);
    // If both faults name the same fix, the short one wins.
    const std::string sent = i == m_options.shortFixAt ? record.substr(0, 20)
                             : i == m_options.badFixAt  ? Spoiled(record)
                                                        : record;
    if (!sendPart(sent)) return;
  }
}

bool CSulvaneSimulator::SendAcknowledged(const std::string& body, bool spoilFirst) {
  for (int t = 0; t < kFrameTries && m_run && !m_hungUp; ++t) {
    const bool spoil = spoilFirst && t == 0;
    // Cleared before sending, so an acknowledgement read earlier does not count for this frame.
    m_acked = false;
    Send(WithXor(body, spoil));
    if (WaitAck(spoil ? kSpoiledWaitMs : kAckWaitMs)) return true;
  }
  return false;
}

bool CSulvaneSimulator::WaitAck(int ms) {
  const int64_t end = NowMs() + ms;
  while (!m_acked && m_run && NowMs() < end) {
    struct pollfd p {m_fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n > 0) Take(buffer, size_t(n));
  }
  return m_acked;
}

void CSulvaneSimulator::Take(const char* bytes, size_t n) {
  m_input.append(bytes, n);
  for (;;) {
    const size_t mark = m_input.find("@@");
    if (mark == std::string::npos) {
      // The last byte is kept, as it may be the first '@' of a mark split between two reads.
      m_input.erase(0, m_input.size() > 1 ? m_input.size() - 1 : 0);
      return;
    }
    m_input.erase(0, mark);
    if (m_input.size() < 4) return;
    const std::string type = m_input.substr(2, 2);
    const size_t size = type == "WP" ? kWaypointFrame : type == "RT" ? kRouteFrame : type == "OK" ? kAckFrame : 0;
    if (size == 0) {
      // Only the mark is dropped, so a frame starting right behind an unknown type is still found.
      m_input.erase(0, 2);
      continue;
    }
    // An incomplete frame stays in m_input until a later read brings the rest.
    if (m_input.size() < size) return;
    Frame(m_input.substr(0, size));
    m_input.erase(0, size);
  }
}

void CSulvaneSimulator::SendAck() {
  if (!m_options.silent) Send(WithXor("@@OK", m_options.badAck));
}

void CSulvaneSimulator::Frame(const std::string& frame) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  const size_t body = frame.size() - 3;
  // A frame with a wrong XOR is dropped without an answer, so the host sees only silence.
  if (FrameXor(bytes, body) != bytes[body]) return;
  const std::string type = frame.substr(2, 2);
  if (type == "OK") {
    m_acked = true;
    return;
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // A route frame empties the route and announces a count; that many following waypoint frames
    // go to the route, later ones to the waypoint list.
    if (type == "RT") {
      m_route.clear();
      m_routeExpected = bytes[4];
    } else {
      CSulvaneWaypointRec record;
      int calculated = 0, received = 0;
      ParseWaypointFrame(bytes, record, calculated, received);
      if (m_routeExpected > 0) {
        m_route.push_back(record);
        --m_routeExpected;
      } else {
        // A frame exactly 3000 ms after the last still joins the list; at 3001 ms the old list is
        // cleared. Route points refresh the time too.
        if (NowMs() - m_lastFrameMs > kUploadGapMs) m_waypoints.clear();
        m_waypoints.push_back(record);
      }
      m_lastFrameMs = NowMs();
    }
  }
  // Sent after the lock is released, so other threads need not wait for the line.
  SendAck();
}

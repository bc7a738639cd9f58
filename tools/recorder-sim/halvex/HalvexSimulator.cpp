/*
 * Plays an instrument that speaks comma-separated $PBR sentences. Serve gathers bytes into lines
 * and Command answers each one between XOFF and XON, from flights, waypoints and routes kept in
 * memory. Flight texts go out unchanged, while waypoints and routes are those the host has
 * written. Command holds m_lock from start to end, so a thread asking for the declaration sees it
 * before or after a command, not halfway. Serve runs directly or on the thread of Start, which
 * Stop joins.
 */
#include "tools/recorder-sim/halvex/HalvexSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimClock.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

constexpr char kXon = 0x11, kXoff = 0x13;

// Empty fields are kept so that positions hold: "a,,b" gives three. There is at least one field
// even for an empty text, which lets Command read f[0].
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    fields.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) return fields;
    at = comma + 1;
  }
}

// The result has exactly width characters, cut or filled with spaces.
std::string Pad(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

// Serves for a time of day and for a duration; hours are taken modulo 100 to stay at two digits.
std::string Clock(int64_t seconds) {
  char text[16];
  snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600 % 100), int(seconds / 60 % 60), int(seconds % 60));
  return text;
}

}  // namespace

CHalvexSimulator::CHalvexSimulator(const Options& options) : m_options(options) {}

CHalvexSimulator::~CHalvexSimulator() { Stop(); }

bool CHalvexSimulator::AddFlight(const std::string& igcText) {
  CSourceFlight flight;
  std::string error;
  // The text is parsed only to make the list line. Without a date or a fix nothing is added.
  if (!ParseSourceFlight(igcText, flight, error)) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  const int64_t first = flight.fixes.front().time;
  int year = 0, month = 0, day = 0;
  CivilFromDays(first / 86400, year, month, day);
  char date[16];
  snprintf(date, sizeof date, "%02d.%02d.%02d", day, month, year % 100);
  Flight f;
  f.text = igcText;
  // Done after parsing, so the list line is still right although the text sent has a zero byte.
  if (m_options.zeroInFlight && m_flights.empty() && f.text.size() > 4) f.text[4] = 0;
  // Numbers start at 1 and follow the order of adding; $PBRTR finds the flight by this number less
  // one.
  const int number = static_cast<int>(m_flights.size()) + 1;
  char head[32];
  snprintf(head, sizeof head, "$PBRTL,%02d,%02d,", number, number);
  // Ends in the star because Sentence puts the check digits straight behind the body.
  f.listLine = head + std::string(date) + "," + Clock(first % 86400) + "," + Clock(flight.fixes.back().time - first) + "*";
  m_flights.push_back(f);
  return true;
}

std::vector<CHalvexSimulator::Waypoint> CHalvexSimulator::Waypoints() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_waypoints;
}

std::vector<CHalvexSimulator::Route> CHalvexSimulator::Routes() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_routes;
}

void CHalvexSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CHalvexSimulator::Stop() {
  m_run = false;
  // Serve looks at m_run after each poll of at most 50 ms, so an idle thread ends soon.
  if (m_thread.joinable()) m_thread.join();
}

void CHalvexSimulator::Serve(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  while (m_run && !m_hungUp) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A failed read gives -1 and the loop is simply not entered.
    for (ssize_t i = 0; i < n && !m_hungUp; ++i) {
      if (buffer[i] != '\n') {
        // Characters past 4096 are dropped up to the next line end, which bounds the memory a line
        // can take.
        if (m_line.size() < 4096) m_line += buffer[i];
        continue;
      }
      std::string line;
      line.swap(m_line);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Command(line);
    }
  }
}

void CHalvexSimulator::Send(const std::string& bytes) {
  if (!m_options.silent && !m_hungUp) SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run);
}

void CHalvexSimulator::Sentence(const std::string& body) {
  unsigned sum = 0;
  // '$' and '*' stay out of the sum: "$AB*" gives 0x41 ^ 0x42 and goes out as "$AB*03".
  for (char c : body)
    if (c != '$' && c != '*') sum ^= static_cast<unsigned char>(c);
  char hex[8];
  snprintf(hex, sizeof hex, "%02X\r\n", sum);
  Send(body + hex);
}

void CHalvexSimulator::Command(const std::string& line) {
  const size_t star = line.rfind('*');
  // Other lines get no answer at all, not even XOFF and XON.
  if (line.rfind("$PBR", 0) != 0 || star == std::string::npos) return;
  const std::vector<std::string> f = Split(line.substr(0, star));
  const std::string& name = f[0];
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_options.noXoff) Send(std::string(1, kXoff));
  if (name == "$PBRSNP") {
    Sentence("$PBRSNP," + Pad("COMPEO+", 20) + "," + m_options.pilot + "," + m_options.serial + ",V2.47*");
  } else if (name == "$PBRTL") {
    for (const Flight& flight : m_flights)
      Sentence(m_options.flightLine.empty() ? flight.listLine : m_options.flightLine);
  } else if (name == "$PBRTR" && f.size() > 1) {
    // Text that is no number gives 0, which is outside the range, so the host then gets just XOFF
    // and XON.
    const int number = std::atoi(f[1].c_str());
    if (number >= 1 && number <= static_cast<int>(m_flights.size())) {
      const std::string& text = m_flights[size_t(number - 1)].text;
      int lines = 0;
      for (size_t at = 0; at < text.size() && m_run;) {
        // A last line without a line end gives npos, and the minimum then stops at the final
        // character.
        const size_t end = std::min(text.find('\n', at), text.size() - 1);
        // The count is compared before sending, so with 3 three lines go out and the line closes
        // in place of the fourth.
        if (lines++ == m_options.hangupAfterLines) {
          close(m_fd);
          m_hungUp = true;
          return;
        }
        // Returns without the closing XON, leaving the host waiting on an open line.
        if (lines - 1 == m_options.quietAfterLines) return;
        Send(text.substr(at, end + 1 - at));
        at = end + 1;
      }
    }
  } else if (name == "$PBRWPS") {
    for (const Waypoint& w : m_waypoints)
      Sentence("$PBRWPR," + w.latitude + "," + w.north + "," + w.longitude + "," + w.east + ",      ," +
               Pad(w.name, 17) + "," + w.altitude + "*");
  } else if (name == "$PBRRTS") {
    for (size_t r = 0; r < m_routes.size(); ++r) {
      char head[32];
      // The second number counts the name sentence too: a route of two points has 03, with
      // sentences 00 for the name, then 01 and 02.
      snprintf(head, sizeof head, "$PBRRTR,%02d,%02d,", int(r + 1), int(m_routes[r].points.size() + 1));
      Sentence(head + std::string("00,") + Pad(m_routes[r].name, 17) + "*");
      for (size_t p = 0; p < m_routes[r].points.size(); ++p) {
        char number[8];
        snprintf(number, sizeof number, "%02d,", int(p + 1));
        Sentence(head + std::string(number) + "      ," + Pad(m_routes[r].points[p], 17) + "*");
      }
    }
  } else if (name == "$PBRWPX") {
    m_waypoints.clear();
    // The n-th delete holds back its XON by the n-th delay; deletes beyond the list are answered
    // at once.
    const size_t pass = static_cast<size_t>(m_deletes++);
    if (pass < m_options.deleteDelaysMs.size())
      SimWaitTicks(static_cast<uint32_t>(m_options.deleteDelaysMs[pass]));
  } else if (name == "$PBRRTX") {
    m_routes.clear();
  } else if (name == "$PBRWPR" && f.size() >= 8) {
    // f[5] is not kept; $PBRWPS sends six spaces in its place.
    m_waypoints.push_back({f[1], f[2], f[3], f[4], f[6], f[7]});
  } else if (name == "$PBRRTR" && f.size() == 5) {
    // The field count tells the two kinds apart: five for a route's name, six for a point. A point
    // joins the route begun last, so the name must come first.
    m_routes.push_back({f[4], {}});
  } else if (name == "$PBRRTR" && f.size() == 6 && !m_routes.empty()) {
    m_routes.back().points.push_back(f[5]);
  }
  // Also follows a $PBR command that matched no branch, so the host is not left stopped by the
  // XOFF.
  Send(std::string(1, kXon));
}

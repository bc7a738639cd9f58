/*
 * Plays the instrument's end of a serial line. Open creates the pseudo-terminal pair and has to
 * succeed before Start, whose thread alternates between sending a burst of sentences and reading
 * what the program wrote. Received lines go to the handler of the dialect, which changes the
 * values or queues answers, and both show up in the next burst. The values, answers, received
 * lines and LX settings are shared with calling threads under m_lock, while the partly read input
 * belongs to the simulator thread alone.
 */
#include "tools/instrument-sim/sim/InstrumentSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
constexpr double kKnots = 0.5147724242;
constexpr double kFeet = 0.3048;

struct SModeName {
  const char* name;
  SimDialect dialect;
};
// DialectOfName searches this table, but the usage text comes from kModeNames, so a new mode has
// to be added in both places.
constexpr SModeName kModes[] = {
    {"lx160x", SimDialect::kLx160x},       {"lx166", SimDialect::kLx166},
    {"norvik", SimDialect::kNorvikV7},     {"lxrecorder", SimDialect::kLxRecorder},
    {"gpsnav", SimDialect::kCambridgeGpsNav}, {"cambridge302", SimDialect::kCambridge302},
    {"clearnav", SimDialect::kClearNav},   {"borgelt", SimDialect::kBorgelt},
    {"westerboer", SimDialect::kWesterboer}, {"zs1", SimDialect::kZanderZs1},
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // The result checked, and never cut: a longer text is formatted again whole.
  va_list args, again;
  va_start(args, format);
  // The first vsnprintf uses up its argument list, so a second pass needs its own copy.
  va_copy(again, args);
  char text[256];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  std::string out = n < 0 ? std::string() : std::string(size_t(n), '\0');
  // The count n leaves out the terminator: 255 characters still fit in the buffer, 256 need the
  // second pass.
  if (n >= 0 && size_t(n) < sizeof text) out.assign(text, size_t(n));
  else if (n >= 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  va_end(args);
  return out;
}

// Cuts off the checksum without checking it, then the line end. "$PFLX2,1.5,,5*hh" gives "$PFLX2",
// "1.5", "" and "5". Even an empty line yields one field, so the handlers can read f[0] without a
// size check.
std::vector<std::string> Split(const std::string& line) {
  std::string text = line;
  const size_t star = text.find('*');
  if (star != std::string::npos) text.resize(star);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(text.substr(start, comma - start));
  fields.push_back(text.substr(start));
  return fields;
}

// Fields first to last (not included), joined by commas.
std::string Join(const std::vector<std::string>& f, size_t first, size_t last) {
  std::string out;
  for (size_t i = first; i < last; ++i) out += (i > first ? "," : "") + f[i];
  return out;
}

// A missing or empty field gives the fallback, which lets a sentence leave a value as it is. Text
// that is no number reads as 0.
double Number(const std::vector<std::string>& f, size_t i, double fallback) {
  if (i >= f.size() || f[i].empty()) return fallback;
  return std::atof(f[i].c_str());
}

// The performance factor of the LX recorders for a bugs percentage.
double LxFactorOfBugs(double bugs) {
  // For 5 percent the root is about 0.2702 and the factor 1.0238.
  const double root = (bugs + 0.5 + 25.215116279) / 113.6657232451;
  return root * root + 0.9507889183;
}
}  // namespace

const char* const CInstrumentSimulator::kModeNames =
    "lx160x, lx166, norvik, lxrecorder, gpsnav, cambridge302, clearnav, borgelt, westerboer, zs1";

bool CInstrumentSimulator::DialectOfName(const std::string& name, SimDialect& dialect) {
  for (const SModeName& mode : kModes) {
    if (name == mode.name) {
      dialect = mode.dialect;
      return true;
    }
  }
  return false;
}

CInstrumentSimulator::CInstrumentSimulator(SimDialect dialect) : m_dialect(dialect) {
  // The default ballast is a loading ratio; these two dialects use other units and need their own
  // starting value.
  if (dialect == SimDialect::kWesterboer) m_values.ballast = 35.0;
  if (dialect == SimDialect::kClearNav) m_values.ballast = 0.0;
}

CInstrumentSimulator::~CInstrumentSimulator() {
  // The thread writes to and reads from m_master, so it must have ended before the descriptor is
  // closed.
  Stop();
  if (m_master >= 0) ::close(m_master);
  if (m_held >= 0) ::close(m_held);
}

bool CInstrumentSimulator::Open() {
  // Non-blocking, so that a full buffer cannot hold the thread inside write, where it would not
  // notice m_stop. If a later step fails, the destructor closes the descriptor.
  m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
  char name[128] = {};
  if (::ptsname_r(m_master, name, sizeof name) != 0) return false;
  m_slavePath = name;
  // Raw and held open, so nothing is echoed and the line stays up between opens.
  m_held = ::open(name, O_RDWR | O_NOCTTY);
  termios tio{};
  tcgetattr(m_held, &tio);
  cfmakeraw(&tio);
  tcsetattr(m_held, TCSANOW, &tio);
  // A failed open of the slave is reported only here; the terminal calls before it merely return
  // an error for descriptor -1.
  return m_held >= 0;
}

// The pace and the cleared stop flag are set before the thread exists, so it sees both from its
// first pass. Call Stop before starting again, because assigning to a thread that is still
// joinable terminates the process.
void CInstrumentSimulator::Start(uint32_t paceMs) {
  m_paceMs = paceMs;
  m_stop = false;
  m_thread = std::thread([this] { Run(); });
}

// Can be called repeatedly or without Start, since only a joinable thread is joined.
void CInstrumentSimulator::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

SSimValues CInstrumentSimulator::GetValues() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_values;
}

void CInstrumentSimulator::SetValues(const SSimValues& values) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_values = values;
}

std::vector<std::string> CInstrumentSimulator::TakeReceived() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Taking and emptying the list under one lock means that no line is lost or handed out twice.
  return std::exchange(m_received, {});
}

// Each ReadInput call counts as 10 ms, its longest wait for input. A pace of 1000 therefore means
// 100 calls, and the next burst comes sooner when input cuts the waits short.
void CInstrumentSimulator::Run() {
  while (!m_stop) {
    SendBurst();
    ++m_bursts;
    // Read what the program writes until the next burst is due.
    for (uint32_t waited = 0; waited < m_paceMs && !m_stop; waited += 10) ReadInput();
  }
}

void CInstrumentSimulator::Send(char head, const std::string& body) {
  uint8_t sum = 0;
  // The checksum covers only the body, not the head or the star: "AB" gives 41 xor 42 = 03 and is
  // sent as "$AB*03".
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  const std::string line = head + body + Format("*%02X\r\n", sum);
  size_t sent = 0;
  while (sent < line.size() && !m_stop) {
    // A write may take part of the line, or nothing while the buffer is full. The loop continues
    // from the bytes already sent and retries after 1 ms; a stop request ends it even in mid-line.
    const ssize_t n = ::write(m_master, line.data() + sent, line.size() - sent);
    if (n > 0) sent += static_cast<size_t>(n);
    else ::usleep(1000);
  }
}

void CInstrumentSimulator::SendBurst() {
  std::vector<std::string> bodies = Bodies();
  {
    // The lock covers only the move of the answers. Sending can wait for the reader, and holding
    // the lock that long would block GetValues and SetValues.
    std::lock_guard<std::mutex> guard(m_lock);
    for (std::string& answer : m_answers) bodies.push_back(std::move(answer));
    m_answers.clear();
  }
  for (const std::string& body : bodies) {
    // Bodies marks sentences that start with "!" by that character. It is taken off here so that
    // it becomes the head and stays out of the checksum.
    if (body[0] == '!') Send('!', body.substr(1));
    else Send('$', body);
  }
}

std::vector<std::string> CInstrumentSimulator::Bodies() {
  // Works on a copy, so one burst reports one consistent set of values. The lock must be free
  // again afterwards, because the LX case takes the same non-recursive mutex.
  const SSimValues v = GetValues();
  std::vector<std::string> out = {"GPGGA,120000.00,4700.000,N,00800.000,E,1,08,1.0,1000.0,M,48.0,M,,",
                                  "GPRMC,120000.00,A,4700.000,N,00800.000,E,50.0,90.0,140626,,"};
  switch (m_dialect) {
    case SimDialect::kLx160x:
    case SimDialect::kLx166: {
      double feet = std::round(v.altitudeOffset / kFeet);
      // A negative offset is sent as an unsigned 16-bit number: -30.48 m is -100 ft and goes out
      // as 65436.
      if (feet < 0) feet += 65536;
      out.push_back("LXWP0,Y,100.0,1000.0,0.50,,,,,0.50,,,");
      out.push_back(m_dialect == SimDialect::kLx160x ? "LXWP1,1600,12345,1.0" : "LXWP1,166,12345,1.0");
      out.push_back(Format("LXWP2,%.2f,%.2f,%.0f,1.10,2.20,3.30,50", v.mc, v.ballast, v.bugs));
      std::lock_guard<std::mutex> guard(m_lock);
      out.push_back(Format("LXWP3,%.0f,", feet) + m_lxVario + ",SIM,0");
      if (m_dialect == SimDialect::kLx160x) out.push_back("LXWP5," + m_lxAudio);
      break;
    }
    case SimDialect::kNorvikV7:
      out.push_back("LXWP1,V7,4711,1.0");
      out.push_back(Format("LXWP2,%.2f,%.2f,%.0f", v.mc, v.ballast, v.bugs));
      break;
    case SimDialect::kLxRecorder:
      out.push_back("LXWP1,14,LXR-4711,6.5");
      // This dialect reports bugs as a performance factor, not as a percentage.
      out.push_back(Format("LXWP2,%.2f,%.2f,%.4f", v.mc, v.ballast, LxFactorOfBugs(v.bugs)));
      break;
    case SimDialect::kCambridgeGpsNav:
      out.push_back("PCAIB,1000,1");
      out.push_back("PCAIC,1000,1");
      break;
    case SimDialect::kCambridge302:
      out.push_back("PCAID,N,500,0,0");
      // MacCready goes out in tenths of knots: 1.5 m/s is about 2.91 knots and is sent as 29.
      out.push_back(Format("!w,0,0,0,0,0,0,2500,200,0,0,%.0f,0,100", v.mc / kKnots * 10));
      break;
    case SimDialect::kClearNav:
      out.push_back("PCNIA,500");
      // Bugs are sent as the performance that remains, so 5 percent becomes 95. HandleCambridge
      // reverses this for the "u" field.
      out.push_back(Format("!w,0,0,0,0,0,0,2500,200,0,0,%.0f,%.0f,%.0f", v.mc / kKnots * 10, v.ballast, 100 - v.bugs));
      break;
    case SimDialect::kBorgelt:
      out.push_back("PBSER,4711");
      out.push_back(Format("PBB50,50,0.5,%.1f,0,%.0f,%.2f,15,0", v.mc / kKnots, v.bugs, v.ballast));
      break;
    case SimDialect::kWesterboer:
      out.push_back("PWES0,1,15,0,0,0,0,850,0,0,1000");
      // MacCready and wing loading are sent in tenths: 1.5 becomes 15 and 35 becomes 350.
      out.push_back(Format("PWES1,0,%.0f,0,0,0,4,%.0f,%.0f", v.mc * 10, v.ballast * 10, v.bugs));
      break;
    case SimDialect::kZanderZs1:
      // Its own sentence first: the GP940 counts the other one.
      out.push_back("PZAN2,95,10150");
      out.push_back("PZAN1,1534,ZS1-4711");
      break;
  }
  return out;
}

void CInstrumentSimulator::ReadInput() {
  pollfd p{m_master, POLLIN, 0};
  // This wait also sets the rhythm of Run, which has no other delay between bursts.
  if (::poll(&p, 1, 10) <= 0) return;
  char block[512];
  const ssize_t n = ::read(m_master, block, sizeof block);
  if (n <= 0) return;
  m_input.append(block, static_cast<size_t>(n));
  // A line ends at a newline or at the byte 03. One read may bring several lines or only part of
  // one; the unfinished rest stays in m_input for the next call.
  for (size_t end; (end = m_input.find_first_of("\n\x03")) != std::string::npos;) {
    const std::string line = m_input.substr(0, end + 1);
    m_input.erase(0, end + 1);
    HandleLine(line);
  }
}

void CInstrumentSimulator::HandleLine(const std::string& line) {
  {
    // The line is kept before it is interpreted, so TakeReceived also returns lines that no
    // handler understands. The block frees the lock early because the handlers take it themselves.
    std::lock_guard<std::mutex> guard(m_lock);
    m_received.push_back(line);
  }
  const std::vector<std::string> fields = Split(line);
  switch (m_dialect) {
    case SimDialect::kLx160x:
    case SimDialect::kLx166:
      HandleLx(fields);
      break;
    case SimDialect::kNorvikV7:
      HandleNorvik(fields);
      break;
    case SimDialect::kCambridge302:
    case SimDialect::kClearNav:
    case SimDialect::kBorgelt:
      HandleCambridge(fields);
      break;
    case SimDialect::kWesterboer:
      HandleWesterboer(fields);
      break;
    // The remaining dialects take no settings; their lines are only recorded.
    default:
      break;
  }
}

void CInstrumentSimulator::HandleLx(const std::vector<std::string>& f) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (f[0] == "$PFLX2") {
    m_values.mc = Number(f, 1, m_values.mc);
    m_values.ballast = Number(f, 2, m_values.ballast);
    m_values.bugs = Number(f, 3, m_values.bugs);
  } else if (f[0] == "$PFLX3") {
    // The offset arrives in feet: 100 is stored as 30.48 m. The fallback is converted to feet
    // first, so that an empty field leaves the stored value as it was.
    m_values.altitudeOffset = Number(f, 1, m_values.altitudeOffset / kFeet) * kFeet;
    // Mode to smart filter, as the instrument reports them back.
    if (f.size() >= 12) m_lxVario = Join(f, 2, 12);
  } else if (f[0] == "$PFLX5" && f.size() >= 14) {
    // Fields 1 to 13 are kept as text and returned unchanged in LXWP5.
    m_lxAudio = Join(f, 1, 14);
  }
}

void CInstrumentSimulator::HandleNorvik(const std::vector<std::string>& f) {
  // Fields 1 and 2 are read without further checks below, so shorter sentences are dropped here.
  if (f[0] != "$PLXV0" || f.size() < 3) return;
  std::lock_guard<std::mutex> guard(m_lock);
  const std::string& kind = f[1];
  // "R" asks for a value, and the answer waits for the next burst. Any other letter is taken as a
  // write.
  if (f[2] == "R") {
    if (kind == "MC") m_answers.push_back(Format("PLXV0,MC,A,%.4f", m_values.mc));
    if (kind == "BAL") m_answers.push_back(Format("PLXV0,BAL,A,%.4f", m_values.ballast));
    if (kind == "BUGS") m_answers.push_back(Format("PLXV0,BUGS,A,%.0f", m_values.bugs));
    if (kind == "ALTOFF") m_answers.push_back(Format("PLXV0,ALTOFF,A,%.2f,0.00,100.00", m_values.altitudeOffset));
    if (kind == "NMEARATE") m_answers.push_back(Format("PLXV0,NMEARATE,A,1,0,%d,%d", m_rateMode, m_rateSeconds));
    return;
  }
  if (kind == "MC") m_values.mc = Number(f, 3, m_values.mc);
  if (kind == "BAL") m_values.ballast = Number(f, 3, m_values.ballast);
  if (kind == "BUGS") m_values.bugs = Number(f, 3, m_values.bugs);
  // The offset is the sum of two fields, a missing one counting as 0. An answer gives the sum in
  // the first and 0.00 in the second.
  if (kind == "ALTOFF") m_values.altitudeOffset = Number(f, 3, 0) + Number(f, 4, 0);
  if (kind == "NMEARATE") {
    // Mode and seconds stand at the same positions as in the answer, after two fields that are not
    // used.
    m_rateMode = static_cast<int>(Number(f, 5, m_rateMode));
    m_rateSeconds = static_cast<int>(Number(f, 6, m_rateSeconds));
  }
}

// "!g,m<tenths of knots>[,b<tenths of ballast>,u<performance>]".
void CInstrumentSimulator::HandleCambridge(const std::vector<std::string>& f) {
  if (f[0] != "!g") return;
  std::lock_guard<std::mutex> guard(m_lock);
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i].empty()) continue;
    // Skips the letter that names the value: "m29" is 2.9 knots, stored as about 1.49 m/s, and
    // "u95" means 5 percent bugs. Fields with other letters change nothing.
    const double value = std::atof(f[i].c_str() + 1);
    if (f[i][0] == 'm') m_values.mc = value / 10 * kKnots;
    if (f[i][0] == 'b') m_values.ballast = value * 10;
    if (f[i][0] == 'u') m_values.bugs = 100 - value;
  }
}

void CInstrumentSimulator::HandleWesterboer(const std::vector<std::string>& f) {
  // The size check comes before f[1] is read and also covers fields 2 to 5. Sentences with "1" in
  // the first field are ignored.
  if (f[0] != "$PWES4" || f.size() < 6 || f[1] == "1") return;
  std::lock_guard<std::mutex> guard(m_lock);
  // The fallback is multiplied by 10 to match the tenths on the line, so an empty field keeps the
  // old value. A field of 15 is stored as 1.5.
  m_values.mc = Number(f, 2, m_values.mc * 10) / 10;
  m_values.ballast = Number(f, 4, m_values.ballast * 10) / 10;
  m_values.bugs = Number(f, 5, m_values.bugs);
}

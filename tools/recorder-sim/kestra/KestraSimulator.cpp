/*
 * Plays a device that talks in text lines until "$PFLAX" and in checked binary frames until an
 * exit frame. Serve reads the descriptor and hands each byte to Handle, which builds a line or a
 * frame according to m_binary and passes it to HandleLine or HandleFrame; these answer on the same
 * thread. Record information and blocks need a selection first, and the selection holds the read
 * position that NextBlock moves on. Pilot data and task are shared with readers under m_lock; the
 * flight list has no lock, so add flights before serving starts.
 */
#include "tools/recorder-sim/kestra/KestraSimulator.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

using namespace kestra;

namespace {

constexpr uint8_t kRefused = 0xB7;
constexpr uint8_t kEndOfFile = 0x1A;

// The sum is the XOR of the characters between "$" and "*", as two hex digits: body "A" gives
// "$A*41" and the line end.
std::string Checked(const std::string& body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// The latitude text "DDMMmmmH" moved by a number of thousandths of a minute.
std::string MovedLatitude(const std::string& text, int offset) {
  if (offset == 0 || text.size() != 8) return text;
  // Works in thousandths of a minute so that a carry reaches the degrees: "4759999N" moved by 1 is
  // 2879999 + 1 = 2880000, printed as "4800000N". Text of another length than 8 came back
  // unchanged above.
  const int value = std::stoi(text.substr(0, 2)) * 60000 + std::stoi(text.substr(2, 5)) + offset;
  char out[16];
  std::snprintf(out, sizeof out, "%02d%05d%c", value / 60000, value % 60000, text[7]);
  return out;
}

}  // namespace

CKestraSimulator::CKestraSimulator(const Options& options)
    : m_options(options), m_binary(options.startInBinary), m_rate(options.binaryRate) {}

// With textRate 0, or on a descriptor without terminal settings, any rate counts as right.
bool CKestraSimulator::AtRate() const {
  if (m_options.textRate <= 0) return true;
  termios tio{};
  if (tcgetattr(m_fd, &tio) != 0) return true;
  const speed_t speed = cfgetispeed(&tio);
  const struct {
    speed_t code;
    int rate;
  } rates[] = {{B4800, 4800}, {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
  // A speed outside the table stays -1 and so matches no real rate.
  int host = -1;
  for (const auto& r : rates)
    if (r.code == speed) host = r.rate;
  return host == (m_binary ? m_rate : m_options.textRate);
}

// Stop joins the thread; destroying a std::thread that is still joinable would end the program.
CKestraSimulator::~CKestraSimulator() { Stop(); }

void CKestraSimulator::AddFlight(const CKestraSimFlight& flight) { m_flights.push_back(flight); }

void CKestraSimulator::Start(int fd) {
  // Set here, before the thread exists, and not in Serve: otherwise the new thread could undo a
  // Stop that came right after Start.
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CKestraSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

std::map<std::string, std::string> CKestraSimulator::PilotData() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_pilot;
}

std::vector<std::string> CKestraSimulator::TaskPoints() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_task;
}

void CKestraSimulator::Serve(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  while (m_run && m_fd >= 0) {
    struct pollfd p {fd, POLLIN, 0};
    // The 50 ms limit lets the loop notice a cleared m_run on a quiet line.
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) continue;
    // HandleFrame sets m_fd to -1 when it hangs up; the bytes left in the buffer are then dropped
    // and the outer loop ends.
    for (ssize_t i = 0; i < n && m_fd >= 0; ++i) Handle(buffer[i]);
  }
}

void CKestraSimulator::Handle(uint8_t byte) {
  if (m_options.silent) return;
  if (!m_binary) {
    if (byte == '\n') {
      // The line feed ends a line and the carriage return before it is optional; empty lines are
      // ignored.
      if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
      if (!m_line.empty()) HandleLine(m_line);
      m_line.clear();
    } else if (m_line.size() < 1000) {
      // Bytes beyond the thousandth are dropped, and the shortened line is still handled at its
      // line feed.
      m_line += static_cast<char>(byte);
    }
    return;
  }
  // A raw start byte begins a new frame at any point, so a frame cut short is given up as soon as
  // the next one starts.
  if (byte == kFrameStart) {
    m_inFrame = true;
    m_escaped = false;
    m_frameBytes.clear();
    return;
  }
  if (!m_inFrame) return;
  if (m_escaped) {
    m_escaped = false;
    // Only the two known codes stand for a special byte; any other byte after an escape is taken
    // as it is.
    byte = byte == kEscapedStart ? kFrameStart : byte == kEscapedEscape ? kEscape : byte;
  } else if (byte == kEscape) {
    m_escaped = true;
    return;
  }
  m_frameBytes.push_back(byte);
  if (m_frameBytes.size() < static_cast<size_t>(kHeaderSize)) return;
  CKestraFrame frame;
  frame.TakeHeader(m_frameBytes.data());
  // The length counts the header too, so a smaller one cannot be right. After a bad length, bytes
  // are skipped until the next start byte.
  if (frame.length < kHeaderSize || frame.length >= kLengthLimit) {
    m_inFrame = false;
    return;
  }
  if (m_frameBytes.size() < frame.length) return;
  m_inFrame = false;
  frame.payload.assign(m_frameBytes.begin() + kHeaderSize, m_frameBytes.end());
  // A frame with a wrong CRC gets no answer at all, not even a refusal.
  if (frame.ComputeCrc() == frame.crc) HandleFrame(frame);
}

void CKestraSimulator::Write(const std::vector<uint8_t>& bytes) {
  SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run);
}

void CKestraSimulator::SendText(const std::string& body) {
  const std::string line = Checked(body);
  Write(std::vector<uint8_t>(line.begin(), line.end()));
}

void CKestraSimulator::HandleLine(const std::string& line) {
  const std::string read = "$PFLAC,R,", set = "$PFLAC,S,";
  // At the wrong rate a line is dropped without an answer, as is a frame in HandleFrame.
  if (!AtRate()) return;
  if (line == "$PFLAP,R") {
    SendText("PFLAP,A");
  } else if (line == "$PFLAX") {
    // No answer is sent. Binary mode starts at the text rate, and a half-built frame from an
    // earlier binary session is forgotten.
    m_rate = m_options.textRate;
    m_binary = true;
    m_inFrame = false;
  } else if (line == "$PFLAR,0") {
    ++m_restarts;
  } else if (line.rfind(read, 0) == 0) {
    const std::string key = line.substr(read.size());
    std::string value;
    if (key == "SER") value = m_options.serial;
    else if (key == "HWVER") value = m_options.hwVersion;
    else if (key == "SWVER") value = m_options.swVersion;
    else {
      std::lock_guard<std::mutex> hold(m_lock);
      value = m_pilot[key];
    }
    // A key that was never set has an empty value and gets no answer.
    if (!value.empty()) SendText("PFLAC,A," + key + "," + value);
  } else if (line.rfind(set, 0) == 0) {
    const std::string rest = line.substr(set.size());
    const size_t comma = rest.find(',');
    // Only the first comma splits, so the value may hold more: "ADDWP,4730500N,01100000E" gives
    // key "ADDWP" and value "4730500N,01100000E".
    const std::string key = rest.substr(0, comma), value = comma == std::string::npos ? "" : rest.substr(comma + 1);
    if (key == "NEWTASK") {
      // Refusal is silence, and the old task stays.
      if (m_options.noTask) return;
      std::lock_guard<std::mutex> hold(m_lock);
      m_task.clear();
    } else if (key == "ADDWP") {
      {
        // The lock is released before the answer is written, so a slow line does not hold up a
        // reader of the task.
        std::lock_guard<std::mutex> hold(m_lock);
        m_task.push_back(value);
      }
      const size_t c = value.find(',');
      // The task keeps the latitude as received; just the echo is moved.
      SendText("PFLAC,A,ADDWP," + MovedLatitude(value.substr(0, c), m_options.echoLatitudeOffset) +
               (c == std::string::npos ? "" : value.substr(c)));
      return;
    } else {
      std::lock_guard<std::mutex> hold(m_lock);
      m_pilot[key] = value;
    }
    SendText("PFLAC,A," + key + "," + value);
  }
}

void CKestraSimulator::Answer(uint8_t type, uint16_t sequence, const std::vector<uint8_t>& data, bool badCrc) {
  // The payload opens with the sequence number of the request, low byte first: 0x0102 goes out as
  // 02 01, then the data.
  std::vector<uint8_t> payload = {static_cast<uint8_t>(sequence), static_cast<uint8_t>(sequence >> 8)};
  payload.insert(payload.end(), data.begin(), data.end());
  CKestraFrame frame = MakeKestraFrame(m_options.refuseAll ? kRefused : type, sequence, payload);
  // XOR with a nonzero constant is certain to differ from the right CRC, while the rest of the
  // frame stays intact.
  if (badCrc || m_options.badCrcAlways) frame.crc ^= 0x5A5A;
  Write(frame.Stuffed());
}

// Builds a progress byte, up to 512 bytes of the file and, at its end, an end mark. A file of 1000
// bytes gives 512 bytes with progress 51, then 488 with progress 100 and the mark; requests after
// that get progress 100 and the mark alone. Needs a valid m_selected.
std::vector<uint8_t> CKestraSimulator::NextBlock() {
  const std::string& igc = m_flights[static_cast<size_t>(m_selected)].igc;
  const size_t size = std::min(kBlockSize, igc.size() - std::min(m_position, igc.size()));
  const int answers = ++m_blockAnswers[m_block];
  std::vector<uint8_t> data(igc.begin() + static_cast<long>(m_position),
                            igc.begin() + static_cast<long>(m_position + size));
  m_position += size;
  if (m_position >= igc.size()) {
    if (m_sentEof) data.clear();
    data.push_back(kEndOfFile);
    m_sentEof = true;
  }
  // Done before the progress byte goes in front, so the byte lost is file data or, in the last
  // block, the end mark. The position has already moved by the full size, so later blocks stay
  // aligned.
  if (m_block == m_options.resizeBlock && answers > 1 && data.size() > 1) data.pop_back();
  const int progress = igc.empty() ? 100 : static_cast<int>(m_position * 100 / igc.size());
  data.insert(data.begin(), static_cast<uint8_t>(progress));
  ++m_block;
  return data;
}

void CKestraSimulator::HandleFrame(const CKestraFrame& frame) {
  if (!AtRate()) return;
  switch (frame.type) {
    case kPing:
      Answer(kAck, frame.sequence, {});
      break;
    case kSetBaud:
      // Acknowledged before the rate moves; the new rate is demanded from the next frame on.
      // Values other than 4 are acknowledged without effect.
      Answer(kAck, frame.sequence, {});
      if (!frame.payload.empty() && frame.payload[0] == 4) m_rate = 38400;
      break;
    case kExit:
      Answer(kAck, frame.sequence, {});
      m_binary = false;
      m_line.clear();
      break;
    case kSelectRecord: {
      const int index = frame.payload.empty() ? -1 : frame.payload[0];
      if (index < 0 || index >= static_cast<int>(m_flights.size())) {
        Answer(kRefused, frame.sequence, {});
        break;
      }
      // Selecting the same record again rewinds it but keeps the counts, so a block read again is
      // a repeated answer, which badCrcBlock and resizeBlock depend on.
      if (index != m_selected) m_blockAnswers.clear();
      m_selected = index;
      m_position = 0;
      m_block = 0;
      m_sentEof = false;
      Answer(kAck, frame.sequence, {});
      break;
    }
    case kGetRecordInfo: {
      if (m_selected < 0) {
        Answer(kRefused, frame.sequence, {});
        break;
      }
      std::string info = m_flights[static_cast<size_t>(m_selected)].info;
      // Cuts at the second bar, leaving file name and date: "A.igc|24-05-01|10:10:10|01:30:00"
      // becomes "A.igc|24-05-01".
      if (m_options.shortInfo) info = info.substr(0, info.find('|', info.find('|') + 1));
      info += "\r\n";
      std::vector<uint8_t> data(info.begin(), info.end());
      data.push_back(0);
      Answer(kAck, frame.sequence, data);
      break;
    }
    case kGetIgcData: {
      if (m_selected < 0) {
        Answer(kRefused, frame.sequence, {});
        break;
      }
      if (m_block == m_options.hangUpAtBlock) {
        close(m_fd);
        m_fd = -1;
        return;
      }
      if (m_block == m_options.silentFromBlock) {
        // Stays set, so Handle ignores every later byte.
        m_options.silent = true;
        return;
      }
      // NextBlock advances m_block, so the number is kept for the CRC test, where a count of 1
      // means the first answer.
      const int block = m_block;
      const std::vector<uint8_t> data = NextBlock();
      Answer(kAck, frame.sequence, data, block == m_options.badCrcBlock && m_blockAnswers[block] == 1);
      break;
    }
    default:
      Answer(kRefused, frame.sequence, {});
  }
}

bool MakeKestraSimFlight(const std::string& path, CKestraSimFlight& flight, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CSourceFlight source;
  if (!ParseSourceFlight(text.str(), source, error)) return false;
  flight.igc = text.str();
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0: the whole path is the name.
  flight.file = path.substr(path.find_last_of('/') + 1);
  const int64_t first = source.fixes.front().time, last = source.fixes.back().time;
  int year = 0, month = 0, day = 0;
  CivilFromDays(first / 86400, year, month, day);
  // Needs at least one fix. A first fix 36610 s into its day reads 10:10:10, and 5400 s between
  // first and last fix read 01:30:00.
  const int64_t since = first % 86400, duration = last - first;
  char info[200];
  std::snprintf(info, sizeof info, "%s|%02d-%02d-%02d|%02d:%02d:%02d|%02d:%02d:%02d|%s|0|0", flight.file.c_str(),
                year % 100, month, day, static_cast<int>(since / 3600), static_cast<int>(since / 60 % 60),
                static_cast<int>(since % 60), static_cast<int>(duration / 3600), static_cast<int>(duration / 60 % 60),
                static_cast<int>(duration % 60), source.pilot.c_str());
  flight.info = info;
  return true;
}

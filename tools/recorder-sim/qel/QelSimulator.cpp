/*
 * Simulates a recorder that speaks two protocols on one line: text sentences for information,
 * flights and declarations, and binary frames for updating bus devices. Loop reads bytes and Take
 * sorts them, passing a complete sentence to Sentence and a frame with a matching check byte to
 * Loader; these reply through Answer and Frame, which both write with Send. m_lock guards the
 * declaration, the bus devices and the request log, but not the flights, so flights must be added
 * before serving starts. A hang-up closes the descriptor and ends the loop.
 */
#include "tools/recorder-sim/qel/QelSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

// Keeps empty fields, so "A,,B" gives three, and even an empty string gives one, which makes the
// first field always present.
std::vector<std::string> Fields(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

std::string Clock(int64_t time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(time / 3600 % 24), int(time / 60 % 60), int(time % 60));
  return text;
}

// The common reflected CRC-32, as in zlib: the text 123456789 gives 0xCBF43926.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// The top byte is widened before its shift so that it cannot run into the sign bit of an int.
uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

}  // namespace

CQelSimulator::CQelSimulator(const Options& options) : m_options(options) {}
CQelSimulator::~CQelSimulator() { Stop(); }

bool CQelSimulator::AddFlight(const std::string& name, const std::string& igc) {
  CSourceFlight source;
  std::string error;
  if (!ParseSourceFlight(igc, source, error)) return false;
  Flight f;
  f.name = name;
  f.date = std::to_string(source.day) + "." + std::to_string(source.month) + "." + std::to_string(source.year);
  f.takeoff = Clock(source.fixes.front().time);
  f.landing = Clock(source.fixes.back().time);
  std::istringstream in(igc);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    f.lines.push_back(line);
  }
  m_flights.push_back(f);
  return true;
}

void CQelSimulator::AddBusDevice(int type, uint32_t id) {
  std::lock_guard<std::mutex> lock(m_lock);
  BusDevice d;
  d.type = type;
  d.id = id;
  d.image = {1, 2, 3};  // the firmware it came with
  m_bus.push_back(d);
}

std::vector<std::string> CQelSimulator::Declaration() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_declaration;
}

std::vector<CQelSimulator::BusDevice> CQelSimulator::BusDevices() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_bus;
}

// Counts logged sentences that begin with the prefix, without the '$' and the checksum; an empty
// prefix counts them all.
int CQelSimulator::Requests(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(m_lock);
  int n = 0;
  for (const std::string& r : m_requests) n += r.rfind(prefix, 0) == 0;
  return n;
}

void CQelSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Loop(fd); });
}

void CQelSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CQelSimulator::Serve(int fd) {
  Loop(fd);
}

void CQelSimulator::Loop(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  uint8_t buf[4096];
  while (m_run && !m_hungUp) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      // A hung-up line makes poll return at once with nothing to read, so this pause keeps the
      // loop from spinning.
      usleep(5000);
      continue;
    }
    Take(buf, size_t(n));
  }
}

void CQelSimulator::HangUp() {
  close(m_fd);
  m_fd = -1;
  m_hungUp = true;
}

void CQelSimulator::Take(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n && !m_hungUp; ++i) {
    const uint8_t b = bytes[i];
    if (m_inFrame) {
      // Bytes after the sync run up to the end mark and the check byte.
      if (b == 0xFF && m_frame.empty()) continue;
      m_frame.push_back(b);
      const size_t k = m_frame.size();
      // An end mark right after the escape byte is payload. At least four bytes are needed so that
      // a type of 0xFB is not taken for the end mark.
      const bool escaped = k >= 3 && m_frame[k - 3] == 0xF8;
      if (k >= 4 && m_frame[k - 2] == 0xFB && !escaped) {
        // command, type, escaped payload, 0xFB, check
        std::vector<uint8_t> payload;
        // The check byte covers the unescaped payload. Command 101, type 5 and four zero bytes
        // give 0xFF ^ 0x65 ^ 0x05 ^ 0xFB = 0x64.
        uint8_t check = 0xFF ^ m_frame[0] ^ m_frame[1] ^ 0xFB;
        for (size_t j = 2; j + 2 < k; ++j) {
          uint8_t v = m_frame[j];
          if (v == 0xF8 && j + 3 < k) v = uint8_t(m_frame[++j] - 8);
          check ^= v;
          payload.push_back(v);
        }
        const uint8_t command = m_frame[0], type = m_frame[1];
        const bool ok = check == m_frame[k - 1];
        m_inFrame = false;
        m_frame.clear();
        if (ok) Loader(command, type, payload);
      } else if (k > 300) {
        m_inFrame = false;
        m_frame.clear();
      }
      continue;
    }
    // A sync byte drops any half-received text line, so the two protocols cannot mix in one
    // buffer.
    if (b == 0xFF) {
      m_inFrame = true;
      m_frame.clear();
      m_line.clear();
    } else if (b == '\n') {
      std::string line = m_line;
      m_line.clear();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The last star is the one before the checksum, so a star inside the text stays part of the
      // sentence.
      const size_t star = line.rfind('*');
      if (line.size() > 1 && line[0] == '$' && star != std::string::npos) Sentence(line.substr(1, star - 1));
    } else if (m_line.size() < 400) {
      m_line += char(b);
    }
  }
}

void CQelSimulator::Send(const std::string& bytes) {
  if (m_options.silent || m_fd < 0) return;
  SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run);
}

void CQelSimulator::Answer(const std::string& body) {
  if (m_hungUp) return;
  uint8_t check = 0;
  for (char c : body) check ^= uint8_t(c);
  // Flipping fixed bits makes the checksum differ for any body: "AB" ends in *03 normally and in
  // *22 here.
  if (m_options.badChecksums) check ^= 0x21;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", check);
  Send((m_options.noise ? "\x01#~ " : "") + std::string("$") + body + tail);
  // Counted after sending, so a limit of 3 lets the third line out whole before closing. A
  // negative limit turns this off.
  if (m_options.hangupAfterLines >= 0 && ++m_linesSent >= m_options.hangupAfterLines) HangUp();
}

void CQelSimulator::Sentence(const std::string& body) {
  {
    // Released at the end of this block because Declaration, called further down, takes the same
    // lock, and a std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_requests.size() < 100000) m_requests.push_back(body);
  }
  const std::vector<std::string> f = Fields(body);
  if (f.size() < 3 || f[0] != "PLXVC" || f[2] == "A") return;
  const std::string& what = f[1];
  if (what == "INFO") {
    if (m_options.endlessLine) return Send("$PLXVC,INFO,A," + std::string(200, 'X'));
    std::string info = "PLXVC,INFO,A," + m_options.name + "," + m_options.version + ",x," + m_options.hardware;
    // Ten commas open the empty fields 7 to 16, which puts the serial in field 17, counted from 0.
    for (int i = 7; i < 17; ++i) info += ",";
    return Answer(info + "," + m_options.serial);
  }
  if (what == "LOGBOOKSIZE") {
    const int size = m_options.logbookSize >= 0 ? m_options.logbookSize : int(m_flights.size());
    return Answer("PLXVC,LOGBOOKSIZE,A," + std::to_string(size));
  }
  if (what == "LOGBOOK" && f.size() >= 5) {
    const int first = std::atoi(f[3].c_str()), end = std::atoi(f[4].c_str());
    // The end is exclusive and numbers start at 1: a request for 1 and 3 sends entries 1 and 2.
    // Numbers outside the logbook are left out.
    for (int i = std::max(first, 1); i < end && i <= int(m_flights.size()); ++i) {
      const Flight& fl = m_flights[size_t(i - 1)];
      Answer("PLXVC,LOGBOOK,A," + std::to_string(i) + ",0," + fl.name + "," + fl.date + "," + fl.takeoff + "," +
             fl.landing);
    }
    return;
  }
  if (what == "FLIGHT" && f.size() >= 6) {
    const Flight* fl = nullptr;
    for (const Flight& candidate : m_flights)
      if (candidate.name == f[3]) fl = &candidate;
    if (!fl) return;
    const int first = std::atoi(f[4].c_str()), end = std::atoi(f[5].c_str());
    if (first > 1 && m_silentChunks < m_options.silentChunks) {
      ++m_silentChunks;
      return;
    }
    const int blocks = int(fl->lines.size());
    for (int i = std::max(first, 1); i < end && i <= blocks; ++i) {
      int number = i == 1 ? m_options.firstBlockNumber : i;
      // Misnumbers this line once, so asking for it again brings the right number.
      if (i == m_options.skipFlightLine && !m_skipped) {
        m_skipped = true;
        ++number;
      }
      Answer("PLXVC,FLIGHT,A," + fl->name + "," + std::to_string(number) + "," + std::to_string(blocks) + "," +
             fl->lines[size_t(i - 1)]);
    }
    return;
  }
  if (what == "DECL" && f[2] == "R") {
    const std::vector<std::string> lines = Declaration();
    const size_t count = lines.size();
    for (size_t i = 0; i < count; ++i) {
      // With the cut switched on, the last line repeats the number before it: five lines go out as
      // 1, 2, 3, 4, 4.
      const size_t number = m_options.declarationCut && i + 1 == count ? i : i + 1;
      Answer("PLXVC,DECL,A," + std::to_string(number) + "," + std::to_string(count) + "," + lines[i]);
    }
    return;
  }
  if (what == "DECL" && f[2] == "W" && f.size() >= 6) {
    const int n = std::atoi(f[3].c_str()), count = std::atoi(f[4].c_str());
    // The text is everything after the count, commas and all.
    size_t at = 0;
    // Six fields guarantee the five commas skipped here, so the search cannot fail. In
    // "PLXVC,DECL,W,1,2,A,B" the text is "A,B".
    for (int i = 0; i < 5; ++i) at = body.find(',', at) + 1;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (n == 1) m_newDeclaration.clear();
      if (int(m_newDeclaration.size()) == n - 1 && m_newDeclaration.size() < 1000)
        m_newDeclaration.push_back(body.substr(at));
      if (n == count && int(m_newDeclaration.size()) == count) m_declaration = m_newDeclaration;
    }
    return Answer("PLXVC,DECL,C," + std::to_string(n) + "," + std::to_string(count));
  }
}

void CQelSimulator::Frame(uint8_t command, uint8_t type, const std::vector<uint8_t>& payload) {
  if (m_hungUp) return;
  std::string frame = "\xFF\xFF\xFF\xFF";
  frame += char(command);
  frame += char(type);
  uint8_t check = 0xFF ^ command ^ type ^ 0xFB;
  for (uint8_t b : payload) {
    check ^= b;
    // Values from 0xF8 up would look like marks, so each becomes 0xF8 and the value plus 8 in one
    // byte: 0xFB is sent as F8 03. Take undoes this by subtracting 8.
    if (b >= 0xF8) {
      frame += char(0xF8);
      frame += char(uint8_t(b + 8));
    } else {
      frame += char(b);
    }
  }
  frame += char(0xFB);
  frame += char(check);
  frame += char(0xFF);
  Send(frame);
}

// Carries out one loader command on the device whose type and identifier match. The device
// pointers lead into m_bus, which AddBusDevice may reallocate, so they are used only under the
// lock; it is released before an answer is written, so a slow line does not block callers.
void CQelSimulator::Loader(uint8_t command, uint8_t type, const std::vector<uint8_t>& payload) {
  if (payload.size() < 4) return;
  const uint32_t id = Little32(payload.data());
  std::unique_lock<std::mutex> lock(m_lock);
  // The devices of the file's type, in the order they sit on the bus.
  std::vector<BusDevice*> ofType;
  for (BusDevice& d : m_bus)
    if (d.type == type) ofType.push_back(&d);
  BusDevice* device = nullptr;
  size_t index = 0;
  for (size_t i = 0; i < ofType.size(); ++i)
    if (ofType[i]->id == id) device = ofType[i], index = i;
  const std::vector<uint8_t> four = {0, 0, 0, 0};
  const auto record = [](const BusDevice& d) {
    std::vector<uint8_t> r(44, 0);
    for (int i = 0; i < 4; ++i) r[size_t(i)] = uint8_t(d.id >> (8 * i));
    r[4] = uint8_t(d.type);
    return r;
  };
  switch (command) {
    case 101: {
      // Zeros start the search; an identifier asks for the device after it.
      const BusDevice* next = id == 0 ? (ofType.empty() ? nullptr : ofType[0])
                              : device && index + 1 < ofType.size() ? ofType[index + 1]
                                                                     : nullptr;
      // After the last device, or for an unknown identifier, nothing is sent; silence ends the
      // search.
      if (next) {
        const std::vector<uint8_t> r = record(*next);
        lock.unlock();
        Frame(101, type, r);
      }
      return;
    }
    case 103:
      if (!device) return;
      // The same command has two uses: it enters the loader, and once an image has been announced
      // it ends the update. Neither use is answered.
      if (device->state == BusDevice::State::kLoader && device->expectedLength > 0) {
        // The end of an update: the image runs only when it is whole and checks.
        bool whole = device->image.size() >= device->expectedLength;
        for (bool b : device->blocks) whole = whole && b;
        // Cuts the filler of the last block, since the checksum covers the announced length only.
        // The size was compared before this, and the minimum keeps a short image from growing.
        device->image.resize(std::min<size_t>(device->image.size(), device->expectedLength));
        whole = whole && Crc32(device->image.data(), device->image.size()) == device->expectedCrc;
        device->state = whole ? BusDevice::State::kVerified : BusDevice::State::kFailed;
      } else {
        device->state = BusDevice::State::kLoader;
        device->expectedLength = 0;
      }
      return;
    case 105:
      if (!device || device->state != BusDevice::State::kLoader) return;
      lock.unlock();
      return Frame(105, type, four);
    case 106:
      if (!device || payload.size() != 16 || m_loader.refuseImage) return;
      device->expectedCrc = Little32(&payload[8]);
      device->expectedLength = Little32(&payload[12]);
      device->image.clear();
      // Rounds up to whole blocks: 300 bytes need (300 + 127) / 128 = 3, the last holding 44 bytes
      // of image.
      device->blocks.assign((device->expectedLength + 127) / 128, false);
      lock.unlock();
      return Frame(106, type, four);
    case 104: {
      if (!device || payload.size() != 136 || device->expectedLength == 0) return;
      const size_t block = size_t(payload[4] | payload[5] << 8);
      if (block >= device->blocks.size()) return;
      // Blocks may come in any order; gaps are filled with 0xFF, and the flag per block tells a
      // gap from received data.
      if (device->image.size() < (block + 1) * 128) device->image.resize((block + 1) * 128, 0xFF);
      std::copy(payload.begin() + 8, payload.end(), device->image.begin() + long(block * 128));
      device->blocks[block] = true;
      lock.unlock();
      // With a limit of 2 the third block is stored, but the line closes in place of its answer.
      if (m_loader.hangupAfterBlocks >= 0 && ++m_blocksTaken > m_loader.hangupAfterBlocks) return HangUp();
      return Frame(104, type, four);
    }
    default:
      return;
  }
}

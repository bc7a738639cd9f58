/*
 * Plays the recorder's end of a serial line, gathering incoming bytes into one command at a time
 * and carrying it out on a memory image, a header and a task. Serve reads the descriptor, Handle
 * adds bytes until Needed is met, and Command acts and answers through Send. Commands whose length
 * cannot be told from their bytes end when the line goes quiet, which Serve watches for. m_lock
 * guards the stored data shared with callers; the half-gathered command is touched by the serving
 * code alone.
 */
#include "tools/recorder-sim/pelorin/PelorinSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

constexpr int kPage = 65536;
constexpr int kDirectory = 0x3000;
constexpr int kHeaderSize = 140;
constexpr int kTaskAnswer = 504;
// A memory write's data ends when the line is quiet this long.
constexpr uint32_t kWriteIdleMs = 200;

uint32_t Ticks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Writes six bytes: day, month, two-digit year, hour, minute, second, from seconds since 1970.
// 90061 is one day and 3661 seconds, so it gives 2, 1, 70, 1, 1, 1.
void PutDateTime(int64_t seconds, uint8_t* p) {
  int year = 0, month = 0, day = 0;
  CivilFromDays(seconds / 86400, year, month, day);
  const int64_t inDay = seconds % 86400;
  p[0] = uint8_t(day), p[1] = uint8_t(month), p[2] = uint8_t(year % 100);
  p[3] = uint8_t(inDay / 3600), p[4] = uint8_t(inDay / 60 % 60), p[5] = uint8_t(inDay % 60);
}

}  // namespace

CPelorinSimulator::CPelorinSimulator(const Options& options) : m_options(options) {
  m_pages = options.id.size() > 11 && options.id[11] == '1' ? 16 : 8;
  m_memory.assign(size_t(m_pages) * kPage, 0);
  m_header.assign(kHeaderSize, ' ');
  // Counted from the start of page 3 and never reduced here; its users take the remainder by the
  // ring's size. The defaults give 12 * 65536 + 32768 = 819200, which is page 15 with 16 pages,
  // but 819200 % 327680 = 163840, page 5, with 8.
  m_ringPosition = int64_t(options.firstPage - 3) * kPage + options.firstAddress;
}

CPelorinSimulator::~CPelorinSimulator() { Stop(); }

bool CPelorinSimulator::AddFlight(const std::string& igcText) {
  CSourceFlight flight;
  std::string error;
  if (!ParseSourceFlight(igcText, flight, error) || igcText.empty()) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  const int64_t ring = int64_t(m_pages - 3) * kPage;
  const auto place = [&](int64_t position, uint8_t* page, uint8_t* address) {
    const int64_t at = position % ring;
    *page = uint8_t(3 + at / kPage);
    address[0] = uint8_t(at % kPage >> 8), address[1] = uint8_t(at % kPage & 0xFF);
  };
  for (size_t i = 0; i < igcText.size(); ++i)
    m_memory[size_t(3 * kPage + (m_ringPosition + int64_t(i)) % ring)] = uint8_t(igcText[i]);
  // Entry layout: number in bytes 0-1, start date and time in 2-7, two durations in minutes in
  // 10-13, then page and address of the first byte in 14-16 and of the last in 17-19. Two-byte
  // values are high byte first, so 300 minutes is 1, 44.
  std::vector<uint8_t> e(20, 0);
  const int number = ++m_flights;
  e[0] = uint8_t(number >> 8), e[1] = uint8_t(number);
  PutDateTime(flight.fixes.front().time, &e[2]);
  const int minutes = static_cast<int>((flight.fixes.back().time - flight.fixes.front().time) / 60);
  // Taken off as the log starts, landed as it ends.
  e[10] = e[12] = uint8_t(minutes >> 8);
  e[11] = e[13] = uint8_t(minutes & 0xFF);
  place(m_ringPosition, &e[14], &e[15]);
  place(m_ringPosition + int64_t(igcText.size()) - 1, &e[17], &e[18]);
  m_ringPosition += int64_t(igcText.size());
  std::copy(e.begin(), e.end(), m_memory.begin() + kDirectory + 20 * (number - 1));
  return true;
}

// The index counts from 0, so flight number n sits at n - 1. A short entry leaves the remaining
// bytes of the 20 as they were, and a long one is cut.
void CPelorinSimulator::SetDirectoryEntry(int index, const std::vector<uint8_t>& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  for (size_t i = 0; i < entry.size() && i < 20; ++i) m_memory[size_t(kDirectory + 20 * index) + i] = entry[i];
}

// The range must lie inside the memory: the caller answers for page, address and length.
std::vector<uint8_t> CPelorinSimulator::Memory(int page, int address, int length) const {
  std::lock_guard<std::mutex> guard(m_lock);
  const size_t from = size_t(page) * kPage + size_t(address);
  return std::vector<uint8_t>(m_memory.begin() + long(from), m_memory.begin() + long(from + size_t(length)));
}

std::vector<uint8_t> CPelorinSimulator::Header() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_header;
}

std::vector<uint8_t> CPelorinSimulator::TaskBody() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_task;
}

void CPelorinSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CPelorinSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CPelorinSimulator::Serve(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  while (m_run && !m_hungUp) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      uint8_t buffer[1024];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) Handle(buffer, size_t(n));
      continue;
    }
    // A memory write or an empty task ends with the line going quiet.
    if (!m_command.empty() && Ticks() - m_lastByte >= kWriteIdleMs && (m_writing || m_command[0] == 0x12))
      Command();
  }
}

void CPelorinSimulator::Send(const std::vector<uint8_t>& bytes) {
  if (!m_options.silent && !m_hungUp) SimWriteAll(m_fd, bytes.data(), bytes.size(), m_run);
}

void CPelorinSimulator::SendLate() {
  for (int burst = 0; burst < 10 && m_run; ++burst) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Send(std::vector<uint8_t>(16, 0x35));
  }
}

// Tells how many bytes the command must have before it runs, asked again after each byte because
// the answer can change as bytes arrive.
size_t CPelorinSimulator::Needed() const {
  switch (m_command[0]) {
    case 0x01: return 7;
    // Four bytes bring the command and its address; after that no count is enough, and only the
    // quiet line in Serve ends the data.
    case 0x02: return m_writing ? SIZE_MAX : 4;
    case 0x10: return 1 + kHeaderSize;
    // The count byte is the first of the 24 * count bytes: 3 points make 73 bytes with the
    // command. A count of 0 is treated as 1, so it waits for the quiet line instead of running at
    // once.
    case 0x12: return m_command.size() < 2 ? 2 : 1 + 24 * size_t(std::max<uint8_t>(m_command[1], 1));
    default: return 1;
  }
}

void CPelorinSimulator::Handle(const uint8_t* bytes, size_t count) {
  m_lastByte = Ticks();
  for (size_t i = 0; i < count && !m_hungUp; ++i) {
    m_command.push_back(bytes[i]);
    if (m_command.size() >= Needed()) Command();
  }
}

void CPelorinSimulator::Command() {
  std::vector<uint8_t> c;
  // Emptied before acting, so the next byte starts a new command; only a memory write puts its
  // bytes back.
  c.swap(m_command);
  // Held while answering too, so Send and SendLate must not take the lock themselves.
  std::lock_guard<std::mutex> guard(m_lock);
  switch (c[0]) {
    case 0x0F: Send(std::vector<uint8_t>(m_options.id.begin(), m_options.id.end())); break;
    case 0x0D: Send({0x1A, 0x2C}); break;
    case 0x0A: Send({0x12, 0x34}); break;
    case 0x01: {
      const int reads = ++m_reads;
      // Compares the reads already answered: 0 closes the line on the first read, and the default
      // -1 never matches.
      if (reads - 1 == m_options.hangupAfterReads) {
        close(m_fd);
        m_hungUp = true;
        return;
      }
      const size_t from = size_t(c[1]) * kPage + size_t(c[2] << 8 | c[3]);
      size_t length = size_t(c[5] << 8 | c[6]);
      std::vector<uint8_t> answer(length, 0);
      for (size_t i = 0; i < length && from + i < m_memory.size(); ++i) answer[i] = m_memory[from + i];
      if (reads <= m_options.shortReads && !answer.empty()) answer.pop_back();
      Send(answer);
      if (reads <= m_options.lateReads) SendLate();
      break;
    }
    case 0x02:
      if (!m_writing) {
        m_writing = true;
        m_command = c;
        return;
      }
      m_writing = false;
      for (size_t i = 4, at = size_t(c[1]) * kPage + size_t(c[2] << 8 | c[3]); i < c.size(); ++i, ++at)
        if (at < m_memory.size()) m_memory[at] = c[i];
      break;
    case 0x11: {
      std::vector<uint8_t> echo = m_header;
      if (m_options.headerEchoDiffers) echo[0] = echo[0] == 'X' ? 'Y' : 'X';
      Send(echo);
      break;
    }
    case 0x10: m_header.assign(c.begin() + 1, c.end()); break;
    case 0x13: {
      std::vector<uint8_t> answer(kTaskAnswer, 0);
      PutDateTime(static_cast<int64_t>(std::time(nullptr)), &answer[1]);
      // Bytes from 24 on hold the task, at most 504 - 24 = 480 of them; a shorter task leaves
      // zeros behind it.
      std::copy_n(m_task.begin(), std::min<size_t>(m_task.size(), kTaskAnswer - 24), answer.begin() + 24);
      if (m_options.taskEchoDiffers) answer[30] ^= 0x20;
      Send(answer);
      break;
    }
    case 0x12: m_task.assign(c.begin() + 1, c.end()); break;
    default: break;
  }
}

/*
 * Plays the recorder's side of the link on a file descriptor. AddFlight copies an image's records
 * into a ring of memory and derives its directory record from them; Serve then feeds the host's
 * bytes one by one to a state machine, which collects selections and written blocks and passes
 * command bytes to Command. Memory is read in steps: a selection fixes the range and its block
 * sizes, and later commands fetch the sizes and the blocks of that range. No lock guards the
 * flights and the ring, so flights are added before serving starts.
 */
#include "tools/recorder-sim/norvik/NorvikSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/text/FormatText.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/link/NorvikProtocol.h"
#include "drivers/norvik/memory/NvkBytes.h"
#include "drivers/norvik/memory/NvkDeclarationImage.h"
#include "drivers/norvik/memory/NvkWaypointImage.h"
#include "platform/os/thread/sync.h"
#include "tools/recorder-sim/line/SimWrite.h"

using namespace nvk;

namespace {

// The largest memory block; only the last block of a selection may be shorter.
constexpr uint32_t kBlock = 4096;
// The unit in which Send writes, pauses and looks for stray bytes: a full block with its CRC, 4097
// bytes, takes 65 pieces.
constexpr size_t kPiece = 64;

// The defaults mean "not found": AddFlight refuses an image whose day is still 0 or whose first is
// still -1.
struct Summary {
  int day = 0, month = 0, year = 0, flightNumber = 0;
  std::string pilot;
  int64_t first = -1, last = -1;
};

// What the directory tells of a flight, read from its records.
Summary Scan(const std::vector<uint8_t>& image) {
  Summary s;
  if (image.size() < kTrailerSize) return s;
  const uint8_t* trailer = image.data() + image.size() - kTrailerSize;
  // Records end where the trailer begins; the trailer itself must not be parsed as records.
  const size_t limit = image.size() - kTrailerSize;
  int bCount = 0, kCount = 0;
  int64_t origin = 0;
  for (size_t pos = 0; pos < limit;) {
    const uint8_t tag = image[pos++];
    // A zero byte between records is filler of one byte, without a body.
    if (tag == 0) continue;
    // Records carry no length of their own. It follows from the tag, the trailer and the extension
    // counts, so a B or K definition has to be read before the records that depend on it.
    const size_t length = NvkBodyLength(tag, bCount, kCount, trailer);
    // A body that would run past the records ends the scan, and what was found up to there is
    // kept. Since pos never exceeds limit, the subtraction cannot wrap.
    if (length > limit - pos || tag == kNvkTagEnd) break;
    const uint8_t* body = image.data() + pos;
    switch (tag) {
      case kNvkTagDate: s.day = body[0], s.month = body[1], s.year = ReadBe16(body + 2); break;
      case kNvkTagStart: s.flightNumber = body[8]; break;
      case kNvkTagFlightInfo: s.pilot.assign(reinterpret_cast<const char*>(body + 3), strnlen(reinterpret_cast<const char*>(body + 3), 19)); break;
      case kNvkTagOrigin: origin = ReadBe32(body); break;
      case kNvkTagFixValid:
      case kNvkTagFixInvalid:
        // Fix times are offsets from the latest origin: origin 36000 and offset 20 give 36020,
        // which is 10:00:20. First and last follow the order of the records, not the smallest and
        // largest time.
        s.last = origin + ReadBe16(body);
        if (s.first < 0) s.first = s.last;
        break;
      case kNvkTagBDefinition: bCount = NvkExtensionCount(body); break;
      case kNvkTagKDefinition: kCount = NvkExtensionCount(body); break;
      default: break;
    }
    pos += length;
  }
  return s;
}

// A text of fixed width into its field (the directory record's layout).
void PutText(char* out, size_t width, const std::string& text) {
  // At most width - 1 characters are copied over the zeros, so the text ends in a zero even when
  // it is cut.
  std::memset(out, 0, width);
  std::memcpy(out, text.data(), std::min(width - 1, text.size()));
}

// Turns seconds into HH:MM:SS: 3661 becomes "01:01:01". The hours are kept to two digits, so the
// text fills its 9 bytes exactly with the closing zero.
void PutTime(char* out, int64_t t) {
  const auto u = static_cast<uint64_t>(t);
  PutText(out, 9, FormattedText("%02u:%02u:%02u", unsigned(u / 3600 % 100), unsigned(u % 3600 / 60), unsigned(u % 60)));
}

}  // namespace

// The ring covers pages 1 to 3, 98304 bytes of 0xFF. The first flight starts 100 bytes into page
// 1, at linear address 32868, so its offset within the page is not zero.
CNorvikSimulator::CNorvikSimulator(const Options& options)
    : m_options(options),
      m_ring((kLastPage - kFirstPage + 1) * kPage, 0xFF),
      m_next(kFirstPage * kPage + 100),
      m_spoiledLeft(options.spoiledBlocks),
      m_awake(!options.behindVario),
      m_waypoints(kWaypointImageSize, 0),
      m_declaration(kDeclarationSize, 0),
      m_classText(kClassTextSize, 0) {
  if (m_options.gps && !m_options.gpsFlight.fixes.empty()) m_gps.Play(m_options.gpsFlight, m_options.gpsEveryMs);
}

// The thread must be joined before the members it uses go away; destroying a joinable std::thread
// would also end the program.
CNorvikSimulator::~CNorvikSimulator() { Stop(); }

// Every refusal comes before the ring, m_next or the flight list is changed, so a refused image
// leaves the simulator as it was.
bool CNorvikSimulator::AddFlight(const std::vector<uint8_t>& image, bool acrossRingEnd) {
  const Summary s = Scan(image);
  if (s.day == 0 || s.first < 0) return false;
  const uint32_t ringSize = static_cast<uint32_t>(m_ring.size());
  const uint32_t length = static_cast<uint32_t>(image.size() - kTrailerSize);
  // Puts half of the records before the ring's end at 131072: 1000 bytes start at 130572 and run
  // on to 131572. After that m_next lies past the ring, and a further flight in normal order is
  // refused as not fitting.
  if (acrossRingEnd) m_next = (kLastPage + 1) * kPage - length / 2;
  const uint32_t used = m_next - kFirstPage * kPage;
  if (!acrossRingEnd && used + length > ringSize) return false;
  Flight f;
  f.start = m_next;
  f.end = m_next + length;
  // Linear addresses past the end wrap to the start of the ring: 131072 lands on index 0.
  for (uint32_t i = 0; i < length; ++i) m_ring[(f.start + i - kFirstPage * kPage) % ringSize] = image[i];
  f.trailer.assign(image.end() - kTrailerSize, image.end());
  m_next = f.end;
  // The end address as the recorder keeps it: inside the ring.
  uint32_t end = f.end;
  // An end exactly at 131072 also wraps and is stored as page 1, offset 0.
  if (end >= (kLastPage + 1) * kPage) end -= ringSize;
  uint8_t* r = f.record;
  r[0] = 1;
  // Addresses in the record are an offset within the page and then the page, both big-endian:
  // 32868 is stored as 100 and 1.
  PutBe16(r + 1, f.start % kPage);
  PutBe16(r + 3, f.start / kPage);
  PutBe16(r + 5, end % kPage);
  PutBe16(r + 7, end / kPage);
  PutText(reinterpret_cast<char*>(r + 9), 9,
          FormattedText("%02u.%02u.%02u", unsigned(s.day) % 100, unsigned(s.month) % 100, unsigned(s.year) % 100));
  PutTime(reinterpret_cast<char*>(r + 18), s.first);
  PutTime(reinterpret_cast<char*>(r + 27), s.last);
  // strncpy may leave out the closing zero, but byte 58 is not written and keeps the zero of the
  // record's initializer; byte 90 does the same for the family.
  std::strncpy(reinterpret_cast<char*>(r + 40), s.pilot.c_str(), 18);
  std::strncpy(reinterpret_cast<char*>(r + 59), m_options.family.c_str(), 31);
  PutBe16(r + 91, m_options.serial);
  PutBe16(r + 93, static_cast<uint32_t>(s.flightNumber));
  m_flights.push_back(f);
  return true;
}

uint8_t CNorvikSimulator::MemoryAt(uint32_t linear) const {
  return m_ring[(linear - kFirstPage * kPage) % m_ring.size()];
}

void CNorvikSimulator::Start(int fd) {
  m_run = true;
  // Set before the thread exists, so the serving thread alone touches the clock afterwards.
  m_lastTick = plat::GetTickCount();
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CNorvikSimulator::Stop() {
  m_run = false;
  // The joinable test allows Stop without Start, and a second Stop from the destructor.
  if (m_thread.joinable()) m_thread.join();
}

void CNorvikSimulator::Serve(int fd) {
  m_fd = fd;
  while (m_run && !m_hungUp) {
    SendFixIfDue();
    struct pollfd p {fd, POLLIN, 0};
    // The 50 ms limit lets the loop notice Stop and send due fixes while the host is silent.
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[512];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    // Once an answer has closed the line, the rest of the buffer is dropped, since answering it
    // would write to a closed descriptor.
    for (ssize_t i = 0; i < n && !m_hungUp; ++i) Handle(buffer[i]);
  }
}

// Writes an answer in pieces; what the host sends meanwhile is a collision.
bool CNorvikSimulator::Send(const std::vector<uint8_t>& bytes, bool memory) {
  for (size_t at = 0; at < bytes.size();) {
    size_t piece = std::min(kPiece, bytes.size() - at);
    // With a limit of 100 the first 64 bytes go out whole, the next piece is cut to 36, and the
    // line closes. A limit met exactly closes the line only when more memory bytes are due. The
    // CRC bytes count too.
    if (memory && m_options.hangupAfter >= 0 && m_memorySent + int64_t(piece) > m_options.hangupAfter) {
      piece = static_cast<size_t>(std::max<int64_t>(0, m_options.hangupAfter - m_memorySent));
      if (piece) SimWriteAll(m_fd, bytes.data() + at, piece, m_run);
      close(m_fd);
      m_hungUp = true;
      return false;
    }
    if (!SimWriteAll(m_fd, bytes.data() + at, piece, m_run)) return false;
    at += piece;
    if (memory) m_memorySent += int64_t(piece);
    // Stray bytes are looked for only in the pauses, so without a pace no collision is counted.
    // One read counts as one collision however many bytes it takes, and those bytes never reach
    // Handle.
    if (m_options.paceMs > 0 && at < bytes.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(m_options.paceMs));
      struct pollfd p {m_fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) {
        uint8_t stray[64];
        if (read(m_fd, stray, sizeof stray) > 0) ++m_collisions;
      }
    }
  }
  return true;
}

bool CNorvikSimulator::SendBlock(std::vector<uint8_t> bytes, bool memory) {
  bytes.push_back(BlockCrc8(bytes.data(), bytes.size()));
  return Send(bytes, memory);
}

void CNorvikSimulator::SendMemoryBlock(std::vector<uint8_t> bytes) {
  bytes.push_back(BlockCrc8(bytes.data(), bytes.size()));
  if (m_spoiledLeft > 0) {
    --m_spoiledLeft;
    // Leaves the CRC byte itself unchanged. A block of 100 data bytes or fewer goes out intact,
    // yet still uses up one of the blocks to spoil.
    for (size_t i = 100; i < bytes.size() - 1 && i < 100 + size_t(m_options.spoiledBytes); ++i) bytes[i] ^= 0x5A;
  }
  Send(bytes, true);
}

// The platform's tick, widened past its wrap: a test's shared counter when it
// runs one, so the receiver's pace is the host's, however busy the machine.
uint64_t CNorvikSimulator::LineMs() {
  const uint32_t now = plat::GetTickCount();
  // Unsigned subtraction carries over the wrap of the tick: from 0xFFFFFFF0 to 0x10 is 32 ms.
  m_lineMs += static_cast<uint32_t>(now - m_lastTick);
  m_lastTick = now;
  return m_lineMs;
}

void CNorvikSimulator::SendFixIfDue() {
  if (!m_options.gps || LineMs() - m_hostSpokeMs < kHostQuietMs) return;
  const std::string sentences = m_gps.Due(LineMs());
  if (sentences.empty()) return;
  SimWriteAll(m_fd, sentences.data(), sentences.size(), m_run);
  // "$GPRMC,HHMMSS": a test compares what the host took with what was sent.
  if (m_options.gpsReport) {
    // Skips the 7 characters of "$GPRMC," and prints the 6 digits of the time.
    std::printf("gps: sent %.6s\n", sentences.c_str() + 7);
    std::fflush(stdout);
  }
}

void CNorvikSimulator::Handle(uint8_t byte) {
  // Judged by the state before this byte is handled, so a whole sentence, from '$' to its line
  // end, leaves the quiet time running.
  if (m_state != State::kNmea && byte != '$') m_hostSpokeMs = LineMs();
  switch (m_state) {
    case State::kCommand:
      // Goes idle before the command runs, because Command may itself choose the next state; the
      // other order would undo that.
      m_state = State::kIdle;
      Command(byte);
      return;
    case State::kSelection:
      m_pending.push_back(byte);
      // One byte more than the selection, for its CRC.
      if (m_pending.size() == kSelectionSize + 1) Selection();
      return;
    case State::kNmea:
      m_sentence += static_cast<char>(byte);
      if (byte == '\n') {
        if (m_sentence.find("PFLX0,COLIBRI") != std::string::npos) m_awake = true;
        m_state = State::kIdle;
      }
      return;
    case State::kReceive:
      m_pending.push_back(byte);
      if (m_pending.size() == m_receiveSize + 1) Received();
      return;
    case State::kIdle:
      // Until the variometer's sentence has come, SYN and STX are ignored, while '$' is still
      // followed so that the sentence can be heard.
      if (byte == kSyn && m_awake) Send({kAck});
      if (byte == kStx && m_awake) m_state = State::kCommand;
      if (byte == '$') {
        m_sentence = "$";
        m_state = State::kNmea;
      }
      return;
  }
}

void CNorvikSimulator::Selection() {
  m_state = State::kIdle;
  // A CRC carried on over its own check byte comes to 0, so no separate comparison is needed. A
  // bad selection gets no answer and leaves the earlier one in force.
  if (BlockCrc8(m_pending.data(), m_pending.size()) != 0) return;
  const uint8_t* s = m_pending.data();
  // The offset is little-endian here, unlike in the directory record, and the page follows it:
  // 100, 0, 1 is address 32868.
  m_from = s[2] * kPage + (s[0] | (s[1] << 8));
  m_to = s[5] * kPage + (s[3] | (s[4] << 8));
  // An end below the start means a range across the ring's end: 131000 to 32800 becomes 131000 to
  // 131104, 104 bytes.
  if (m_to < m_from) m_to += static_cast<uint32_t>(m_ring.size());
  m_blockSizes.clear();
  // A range of 10000 bytes gives blocks of 4096, 4096 and 1808. What exceeds kMemoryBlocks blocks
  // is not offered.
  for (uint32_t at = m_from; at < m_to && m_blockSizes.size() < kMemoryBlocks; at += kBlock)
    m_blockSizes.push_back(static_cast<uint16_t>(std::min(kBlock, m_to - at)));
  Send({kAck});
}

// Only prepares the state; the bytes arrive later through Handle. The target must therefore
// outlive the call, as the members passed by Command do.
void CNorvikSimulator::Receive(std::vector<uint8_t>* target, size_t n, bool acknowledge) {
  m_pending.clear();
  m_receiveTarget = target;
  m_receiveSize = n;
  m_receiveAck = acknowledge;
  m_state = State::kReceive;
}

// A block with a bad CRC is dropped unanswered, as the recorder does.
void CNorvikSimulator::Received() {
  m_state = State::kIdle;
  if (BlockCrc8(m_pending.data(), m_pending.size()) != 0) return;
  // Replaces the target only after the CRC has held, and without the CRC byte, so a damaged block
  // keeps the old contents.
  m_receiveTarget->assign(m_pending.begin(), m_pending.end() - 1);
  if (m_receiveAck) Send({kAck});
}

void CNorvikSimulator::Command(uint8_t command) {
  ++m_commands;
  if (command == kCmdInfo) {
    const std::string info = "NORVIK SIMULATOR\r\nDevice: Colibri\r\n" + std::to_string(m_options.serial) + "\r\n";
    Send(std::vector<uint8_t>(info.begin(), info.end()));
  } else if (command == kCmdFlightList) {
    for (const Flight& f : m_flights)
      if (!SendBlock(std::vector<uint8_t>(f.record, f.record + 95))) return;
    // A record of zeros closes the list; a flight's record begins with 1.
    SendBlock(std::vector<uint8_t>(95, 0));
  } else if (command == kCmdMemoryConfig) {
    if (m_options.memoryConfig.empty())
      SendBlock({0, 0, kFirstPage, 0x80, 0x00, kLastPage});
    else
      SendBlock(m_options.memoryConfig);
  } else if (command == kCmdSelectMemory) {
    m_pending.clear();
    m_state = State::kSelection;
  } else if (command == kCmdBlockSizes) {
    // The table has its full size whatever was selected; entries without a block stay 0.
    std::vector<uint8_t> sizes(kBlockSizesSize, 0);
    for (size_t k = 0; k < m_blockSizes.size(); ++k) PutBe16(sizes.data() + 2 * k, m_blockSizes[k]);
    SendBlock(sizes);
  } else if (command >= kCmdMemoryBlock0 && command < kCmdMemoryBlock0 + kMemoryBlocks) {
    const size_t k = command - kCmdMemoryBlock0;
    std::vector<uint8_t> block;
    // The selection stays in force, so blocks can be fetched in any order and again. A number past
    // the last block is answered with an empty block and its CRC.
    if (k < m_blockSizes.size())
      for (uint32_t i = 0; i < m_blockSizes[k]; ++i) block.push_back(MemoryAt(m_from + uint32_t(k) * kBlock + i));
    SendMemoryBlock(block);
  } else if (command == kCmdReadWaypoints) {
    SendBlock(m_waypoints);
  } else if (command == kCmdWriteWaypoints) {
    Receive(&m_waypoints, kWaypointImageSize, true);
  } else if (command == kCmdReadDeclaration) {
    SendBlock(m_declaration);
  } else if (command == kCmdWriteDeclaration) {
    Receive(&m_declaration, kDeclarationSize, true);
  } else if (command == kCmdReadClass) {
    SendBlock(m_classText);
  } else if (command == kCmdWriteClass) {
    Receive(&m_classText, kClassTextSize, false);
  } else if (command == kCmdFlightTrailer) {
    // The trailer of the flight the last selection lies in.
    const uint32_t ringSize = static_cast<uint32_t>(m_ring.size());
    for (const Flight& f : m_flights) {
      // A flight across the ring's end is kept with addresses past it, while the host names the
      // wrapped part by its low address. For a flight from 130572 to 131572, a selection at 32800
      // matches as 131104.
      const bool inside = (m_from >= f.start && m_from < f.end) ||
                          (m_from + ringSize >= f.start && m_from + ringSize < f.end);
      if (inside) SendBlock(f.trailer);
    }
  }
}

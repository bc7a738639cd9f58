/*
 * Plays the logger's protocol over a descriptor. Serve polls and reads, Handle runs each byte
 * through a three-state machine, and Command sends a block through SendBlock, opens the reception
 * of a waypoint image or clears the flights. Start runs Serve on its own thread and Stop ends and
 * joins it; Serve can also be called directly. The memories and the state have no lock, so they
 * belong to the serving thread meanwhile.
 */
#include "tools/recorder-sim/lo4/Lo4Simulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "drivers/norvik/link/BlockCrc.h"
#include "tools/recorder-sim/line/SimWrite.h"

namespace {

constexpr uint8_t kSyn = 0x16, kAck = 0x06, kNak = 0x15, kStx = 0x02;
constexpr size_t kPiece = 1024;

}  // namespace

CLo4Simulator::CLo4Simulator(const Options& options, std::vector<uint8_t> flightMemory)
    : m_options(options), m_flights(std::move(flightMemory)), m_waypoints(kWaypointSize, 0),
      m_badCrcLeft(options.badCrcBlocks) {
  // Padded or cut to 98304 bytes, so that block '2' stays inside the vector; the builder's 6144
  // records of 16 bytes fill it exactly.
  m_flights.resize(3 * kBlockSize, 0);
}

CLo4Simulator::~CLo4Simulator() { Stop(); }

void CLo4Simulator::Start(int fd) {
  m_run = true;
  // An earlier thread must have been joined by Stop first: assigning over a joinable std::thread
  // ends the program.
  m_thread = std::thread([this, fd] { Serve(fd); });
}

void CLo4Simulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

void CLo4Simulator::Serve(int fd) {
  m_fd = fd;
  SimMakeNonBlocking(fd);
  while (m_run && !m_hungUp) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    for (ssize_t i = 0; i < n && !m_hungUp; ++i) Handle(buffer[i]);
  }
}

bool CLo4Simulator::Send(const uint8_t* data, size_t n) { return SimWriteAll(m_fd, data, n, m_run); }

// In pieces; what the host sends meanwhile is a collision.
void CLo4Simulator::SendBlock(const uint8_t* data, int n) {
  std::vector<uint8_t> block(data, data + n);
  block.push_back(BlockCrc8(data, size_t(n)));
  if (m_badCrcLeft > 0) {
    --m_badCrcLeft;
    block.back() ^= 0x5A;
  }
  // Cut after the CRC was added: a limit of 32768 sends all the data of a flight block but not its
  // CRC byte.
  if (m_options.stopAfter >= 0) block.resize(std::min(block.size(), size_t(m_options.stopAfter)));
  for (size_t at = 0; at < block.size();) {
    size_t piece = std::min(kPiece, block.size() - at);
    if (m_options.hangupAfter >= 0 && m_blockBytes + int64_t(piece) >= m_options.hangupAfter) {
      // Shortens the piece to the limit, which counts over all blocks sent so far: with 1500, 1024
      // bytes go out, then 476, then the line closes.
      piece = static_cast<size_t>(std::max<int64_t>(0, m_options.hangupAfter - m_blockBytes));
      Send(block.data() + at, piece);
      close(m_fd);
      m_hungUp = true;
      return;
    }
    if (!Send(block.data() + at, piece)) return;
    at += piece;
    m_blockBytes += int64_t(piece);
    if (m_options.paceMs > 0 && at < block.size())
      std::this_thread::sleep_for(std::chrono::milliseconds(m_options.paceMs));
    struct pollfd p {m_fd, POLLIN, 0};
    // Input is taken only while part of the block is left; after the last piece it may be the next
    // command and stays for Serve.
    if (at < block.size() && poll(&p, 1, 0) > 0) {
      uint8_t stray[64];
      if (read(m_fd, stray, sizeof stray) > 0) ++m_collisions;
    }
  }
}

void CLo4Simulator::Handle(uint8_t byte) {
  switch (m_state) {
    case State::kCommand:
      // Idle is set first because 'W' makes Command choose kReceive, which a later assignment
      // would undo.
      m_state = State::kIdle;
      Command(byte);
      return;
    case State::kReceive:
      m_pending.push_back(byte);
      if (m_pending.size() < size_t(kWaypointSize) + 1) return;
      m_state = State::kIdle;
      // A block with a bad CRC is dropped unanswered.
      if (BlockCrc8(m_pending.data(), m_pending.size()) != 0) return;
      if (m_options.refuseWrites) {
        Send(&kNak, 1);
        return;
      }
      m_waypoints.assign(m_pending.begin(), m_pending.end() - 1);
      Send(&kAck, 1);
      return;
    case State::kIdle:
      if (m_options.silent) return;
      if (byte == kSyn) {
        ++m_syncs;
        Send(&kAck, 1);
      }
      if (byte == kStx) m_state = State::kCommand;
      return;
  }
}

void CLo4Simulator::Command(uint8_t command) {
  ++m_commands;
  if (command >= '0' && command <= '2') {
    if (!m_options.muteBlocks) SendBlock(m_flights.data() + (command - '0') * kBlockSize, kBlockSize);
  } else if (command == 'R') {
    if (!m_options.muteBlocks) SendBlock(m_waypoints.data(), kWaypointSize);
  } else if (command == 'W') {
    m_pending.clear();
    m_state = State::kReceive;
  } else if (command == 'L') {
    // Zeroed but not shortened, so later requests still get blocks of full length.
    std::fill(m_flights.begin(), m_flights.end(), 0);
  }
}

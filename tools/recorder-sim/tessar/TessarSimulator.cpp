/*
 * Plays the receiver's side of the link as one loop: Serve takes a frame with ReadPacket and hands
 * it to Handle, which acknowledges it and then answers, streams stored records or takes an upload.
 * SendAcknowledged calls ReadPacket itself while it waits, so an answer is finished before Serve
 * sees the next frame. Uploads collect in the m_up members and replace the served lists when their
 * transfer completes. m_run and m_hungUp end the loops. Tracks have to be added before serving
 * starts, as m_tracks has no lock.
 */
#include "tools/recorder-sim/tessar/TessarSimulator.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "drivers/tessar/link/TessarFrame.h"
#include "drivers/tessar/records/TessarRecords.h"
#include "platform/os/system/line_speed.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/line/SimWrite.h"

using namespace tessar;

namespace {

// Wire ids of link protocol 1 and command protocol 10, the ones it speaks.
enum : uint8_t {
  kAck = 6, kNak = 21, kProtocolArray = 253, kProductRequest = 254, kProductData = 255, kCommandPacket = 10,
  kXferComplete = 12, kRecords = 27, kRouteHeader = 29, kRouteWaypoint = 30, kTrackPoint = 34, kWaypoint = 35,
  kRouteLink = 98, kTrackHeader = 99, kPacket28 = 28, kUnitId = 38, kBaudRequest = 48, kBaudAnswer = 49
};
enum : int {
  kCmdAbort = 0, kCmdRoutes = 4, kCmdTracks = 6, kCmdWaypoints = 7, kCmdPowerOff = 8, kCmdUnitId = 14
};

constexpr int64_t kEpochUnix = 631065600;  // 1989-12-31 00:00 UTC
constexpr double kPi = 3.14159265358979323846;
// Already the bits of a float, so it goes through Put32 without FloatBits.
constexpr uint32_t kNoFloat = 0x69045951;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(double t) {
  const double wait = t - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Low byte first, and bits above the sixteenth are dropped: 0x12345 is stored as 45 23.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Low byte first; fewer than four bytes read as 0. The top byte is widened to unsigned before its
// shift, which could otherwise reach the sign bit of an int.
uint32_t Get32(const std::vector<uint8_t>& d) {
  return d.size() < 4 ? 0 : d[0] | (d[1] << 8) | (d[2] << 16) | (uint32_t(d[3]) << 24);
}

// Thousandths of a minute to semicircles, rounded.
int32_t Semicircles(int32_t milliMinutes) {
  // 90 degrees come in as 5400000, become 90.0 after the division by 60000, and give 1073741824, a
  // quarter of the 2^32 steps of a full circle.
  return static_cast<int32_t>(std::llround(milliMinutes / 60000.0 * 2147483648.0 / 180.0));
}

// Copies the bit pattern where a cast would convert the value: 1.0f gives 0x3F800000, not 1.
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

}  // namespace

CTessarSimulator::CTessarSimulator(const Options& options) : m_options(options), m_rate(options.rate) {}

// Destroying a thread that is still joinable would terminate the program, so it is joined first.
CTessarSimulator::~CTessarSimulator() { Stop(); }

// Encodes the whole track up front, so that streaming only has to send stored bytes. The header is
// two fixed bytes, a name of at most 20 bytes and a closing zero; each point is five 4-byte fields
// and one flag byte, 21 bytes in all.
void CTessarSimulator::AddTrack(const CSourceFlight& flight) {
  std::vector<uint8_t> header = {0, 0xFF};
  const std::string name = flight.pilot.empty() ? "ACTIVE LOG" : flight.pilot.substr(0, 20);
  header.insert(header.end(), name.begin(), name.end());
  header.push_back(0);
  std::vector<std::vector<uint8_t>> points;
  for (const CSourceFix& fix : flight.fixes) {
    std::vector<uint8_t> p;
    Put32(p, static_cast<uint32_t>(Semicircles(fix.latitude)));
    Put32(p, static_cast<uint32_t>(Semicircles(fix.longitude)));
    Put32(p, static_cast<uint32_t>(fix.time - kEpochUnix));
    Put32(p, FloatBits(static_cast<float>(fix.gnssAltitude)));
    Put32(p, kNoFloat);  // depth
    // points is still empty at the first fix alone, so the flag is 1 on the track's first point
    // and 0 on the others.
    p.push_back(points.empty() ? 1 : 0);
    points.push_back(std::move(p));
  }
  m_tracks.emplace_back(std::move(header), std::move(points));
}

void CTessarSimulator::Start(int fd) {
  m_run = true;
  m_thread = std::thread([this, fd] { Serve(fd); });
}

// The flag is cleared before the join because the loops of the serving thread watch it. The join
// can last as long as the poll under way, up to 10 s while AnswerLate waits. A second call finds
// nothing to join.
void CTessarSimulator::Stop() {
  m_run = false;
  if (m_thread.joinable()) m_thread.join();
}

bool CTessarSimulator::LineAtRate() const {
  // Any rate, also those termios has no name for (28 800).
  const int host = plat::GetLineSpeed(m_fd);
  // A speed of zero or less counts as a match, so input is dropped only when a positive speed
  // differs from m_rate.
  return host <= 0 || host == m_rate.load();
}

// Counts ten bits a byte (start, eight data, stop), so 960 bytes at 9600 take one second.
// m_lineInFree is when the line has finished the bytes so far: chunks that come close together
// queue behind each other, and the max keeps idle time from being credited to later bytes.
void CTessarSimulator::PaceIn(size_t bytes) {
  if (!m_options.lineTime) return;
  m_lineInFree = std::max(m_lineInFree, Now()) + bytes * 10.0 / m_rate.load();
  SleepUntil(m_lineInFree);
}

void CTessarSimulator::PaceOut(size_t bytes) {
  if (m_options.lineTime) SleepUntil(Now() + bytes * 10.0 / m_rate.load());
}

// The short wait of 50 ms lets the loop look at m_run again on a quiet line. A silent or
// powered-off receiver goes on reading and discards the packets, so the host's writes are still
// drained.
void CTessarSimulator::Serve(int fd) {
  m_fd = fd;
  Packet packet;
  while (m_run && !m_hungUp) {
    if (ReadPacket(packet, 50) && !m_options.silent && !m_off) Handle(packet);
  }
}

// The next whole frame from the line; bytes that come while the host's line
// runs at another rate are lost as a receiver loses them.
bool CTessarSimulator::ReadPacket(Packet& packet, int timeoutMs) {
  const double until = Now() + timeoutMs / 1000.0;
  while (m_run && !m_hungUp) {
    // Pending input is searched before the clock is looked at, so a frame already buffered is
    // returned even when no time is left. Bytes after it stay in m_input for the next call.
    const FrameSpan span = FindFrame(m_input.data(), m_input.size());
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<long>(span.drop));
    if (span.complete) {
      // span.end is the index of the frame's last byte, counted before the drop: with drop 3 and
      // end 12 the frame is the first 10 bytes of what remains.
      const size_t length = span.end - span.drop + 1;
      const Packet parsed = [&] {
        const tessar::Packet p = ParseFrame(m_input.data(), length);
        return Packet{p.id, p.data, p.checksumOk};
      }();
      m_input.erase(m_input.begin(), m_input.begin() + static_cast<long>(length));
      packet = parsed;
      return true;
    }
    const double left = until - Now();
    if (left <= 0) return false;
    struct pollfd p {m_fd, POLLIN, 0};
    // The added millisecond rounds up; a rest of 0.4 ms would otherwise become a timeout of 0 and
    // the loop would spin. A timeout or a failed poll goes back to the deadline test.
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    uint8_t buffer[512];
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n <= 0) {
      // A read of 0 bytes is the end of the line and ends serving for good; an error ends just
      // this wait.
      m_hungUp = n == 0;
      return false;
    }
    // Counted before the rate test, so bytes lost to a wrong rate are in BytesIn too.
    m_bytesIn += n;
    if (!LineAtRate()) continue;
    PaceIn(static_cast<size_t>(n));
    m_input.insert(m_input.end(), buffer, buffer + n);
  }
  return false;
}

// Every outgoing frame but the endless one passes here, acknowledgements and repeats included, so
// corruptEvery counts them all: with 3, the frames 3, 6 and 9 are wrong. The record flag limits
// the damage to size and length to streamed records.
bool CTessarSimulator::Send(uint8_t id, const std::vector<uint8_t>& data, bool record) {
  std::vector<uint8_t> frame;
  std::vector<uint8_t> body = data;
  if (record && m_options.shortRecords) body.resize(body.size() / 2);
  BuildFrame(id, body.data(), body.size(), frame);
  ++m_framesSent;
  const bool corrupt = m_options.corruptEvery > 0 && m_framesSent % m_options.corruptEvery == 0;
  if (corrupt || (record && m_options.oversizeFrames)) {
    // Built by hand: a wrong checksum, or a size byte beyond the data.
    frame = {kDle, id};
    // Doubles a kDle inside the frame, so that a single one can mark the frame's start and end.
    const auto stuffed = [&frame](uint8_t b) {
      frame.push_back(b);
      if (b == kDle) frame.push_back(b);
    };
    const uint8_t size = record && m_options.oversizeFrames ? 255 : static_cast<uint8_t>(body.size());
    stuffed(size);
    for (uint8_t b : body) stuffed(b);
    // The sum is taken over the bytes really carried, even when the size byte claims 255. Adding
    // 0x55 changes the byte whatever it was, as it wraps at 256: 0xC0 becomes 0x15.
    stuffed(static_cast<uint8_t>(FrameChecksum(id, body.data(), body.size()) + (corrupt ? 0x55 : 0)));
    frame.push_back(kDle);
    frame.push_back(kEtx);
  }
  PaceOut(frame.size());
  m_bytesOut += static_cast<int64_t>(frame.size());
  return SimWriteAll(m_fd, frame.data(), frame.size(), m_run);
}

void CTessarSimulator::Reply(uint8_t kind, uint8_t id) {
  Send(kind, {id, 0});
}

// Sends and waits for the host's ACK, sending again after a NAK or silence.
bool CTessarSimulator::SendAcknowledged(uint8_t id, const std::vector<uint8_t>& data, bool record) {
  // At most three sends. The 1000 ms run anew for each packet read, so a host that sends nothing
  // at all costs about three seconds before this gives up.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!Send(id, data, record)) return false;
    Packet answer;
    while (ReadPacket(answer, 1000)) {
      if (!answer.ok) continue;
      // An acknowledgement counts only when it names the id just sent; one for another id is
      // skipped below without a reply.
      if (answer.id == kAck && !answer.data.empty() && answer.data[0] == id) return true;
      if (answer.id == kNak) {
        ++m_naks;
        break;
      }
      if (answer.id == kAck) continue;
      // Other packets that arrive during the wait are acknowledged but not carried out; an abort
      // command also makes this return false, which ends the transfer in Stream.
      Reply(kAck, answer.id);
      if (answer.id == kCommandPacket && answer.data.size() >= 2 && answer.data[0] == kCmdAbort) return false;
    }
  }
  return false;
}

void CTessarSimulator::Handle(const Packet& packet) {
  // Acknowledgements are not themselves acknowledged, or both ends would answer each other without
  // end.
  if (packet.id == kAck || packet.id == kNak) return;
  if (!packet.ok) {
    Reply(kNak, packet.id);
    return;
  }
  // Has to come before the acknowledgement it may hold back, and once a packet, since HoldsAck
  // also advances the upload counters.
  if (HoldsAck(packet)) {
    AnswerLate(packet);
    return;
  }
  Reply(kAck, packet.id);
  switch (packet.id) {
    case kProductRequest: {
      std::vector<uint8_t> data;
      Put16(data, static_cast<uint32_t>(m_options.productId));
      Put16(data, static_cast<uint32_t>(m_options.softwareVersion));
      data.insert(data.end(), m_options.description.begin(), m_options.description.end());
      data.push_back(0);
      SendAcknowledged(kProductData, data);
      if (!m_options.protocolArray) break;
      std::vector<uint8_t> array;
      // Three bytes an entry, the tag and then the number low byte first: A 201 is 41 C9 00. The D
      // entries follow the A entry they belong to, so the order of the calls below matters. The
      // default options give 11 entries, 33 bytes.
      const auto entry = [&array](char tag, int number) {
        array.push_back(static_cast<uint8_t>(tag));
        Put16(array, static_cast<uint32_t>(number));
      };
      entry('L', 1), entry('A', 10);
      entry('A', 100), entry('D', m_options.waypointType);
      entry('A', m_options.routeLinkType > 0 ? 201 : 200), entry('D', m_options.routeHeaderType);
      entry('D', m_options.waypointType);
      if (m_options.routeLinkType > 0) entry('D', m_options.routeLinkType);
      entry('A', 301), entry('D', m_options.trackHeaderType), entry('D', m_options.trackPointType);
      SendAcknowledged(kProtocolArray, array);
      break;
    }
    case kBaudRequest: {
      int asked = static_cast<int>(Get32(packet.data));
      // A request of 230400 with highestRate at 115200 is answered with 115200, and the line then
      // changes to that.
      const int rate = asked > m_options.highestRate ? m_options.highestRate : asked;
      std::vector<uint8_t> data;
      Put32(data, static_cast<uint32_t>(rate));
      Send(kBaudAnswer, data);
      // The host's acknowledgement comes at the old rate; then the line changes.
      Packet answer;
      // The result is not looked at: after one packet or 300 ms the rate changes either way.
      // Setting m_rate before this wait would make LineAtRate drop bytes the host still sends at
      // the old rate.
      ReadPacket(answer, 300);
      m_rate = rate;
      break;
    }
    case kCommandPacket:
      if (packet.data.size() >= 2) Command(packet.data[0] | (packet.data[1] << 8));
      break;
    default: TakeUpload(packet); break;
  }
}

void CTessarSimulator::Command(int command) {
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> records;
  switch (command) {
    case kCmdUnitId: {
      std::vector<uint8_t> data;
      Put32(data, m_options.unitId);
      SendAcknowledged(kUnitId, data);
      return;
    }
    // Nothing here clears m_off again, so from now on Serve discards whatever arrives.
    case kCmdPowerOff: m_off = true; return;
    case kCmdWaypoints:
      for (const auto& w : m_waypoints) records.emplace_back(kWaypoint, w);
      break;
    case kCmdRoutes:
      for (const Route& r : m_routes) {
        records.emplace_back(kRouteHeader, r.header);
        for (size_t k = 0; k < r.points.size(); ++k) {
          records.emplace_back(kRouteWaypoint, r.points[k]);
          // A link goes between two points: with three points, links 0 and 1 are sent and a link
          // stored after the last point is left out.
          if (k < r.links.size() && k + 1 < r.points.size()) records.emplace_back(kRouteLink, r.links[k]);
        }
      }
      break;
    case kCmdTracks:
      for (const auto& t : m_tracks) {
        records.emplace_back(kTrackHeader, t.first);
        for (const auto& p : t.second) records.emplace_back(kTrackPoint, p);
      }
      break;
    default: return;  // abort, ping, position data: acknowledged only
  }
  Stream(command, records);
}

// Sends the record count, the records and then the completion with the command's number, each
// waiting for its acknowledgement; the first that fails ends the transfer without a completion.
// The count includes headers and links, so one track of 100 points announces 101.
void CTessarSimulator::Stream(int commandId, const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& records) {
  if (m_options.endlessFrame) {
    // No checksum and no closing kDle and kEtx follow the letters, so the frame stays open.
    std::vector<uint8_t> garbage = {kDle, kWaypoint};
    for (int i = 0; i < 65536 && m_run; ++i) garbage.push_back(static_cast<uint8_t>('A' + i % 26));
    m_bytesOut += static_cast<int64_t>(garbage.size());
    (void)!write(m_fd, garbage.data(), garbage.size());
    return;
  }
  std::vector<uint8_t> count;
  Put16(count, static_cast<uint32_t>(records.size()));
  if (!SendAcknowledged(kRecords, count)) return;
  for (const auto& r : records) {
    // m_streamed runs on over all transfers. With hangupAfter at 2 two records go out and the line
    // closes in place of the third; 0 closes it before the first. m_hungUp keeps the loops from
    // reading the closed descriptor.
    if (m_options.hangupAfter >= 0 && m_streamed >= m_options.hangupAfter) {
      close(m_fd);
      m_hungUp = true;
      return;
    }
    ++m_streamed;
    if (!SendAcknowledged(r.first, r.second, true)) return;
  }
  std::vector<uint8_t> done;
  Put16(done, static_cast<uint32_t>(commandId));
  SendAcknowledged(kXferComplete, done);
}

// The record count starts an upload with empty lists. The served lists change only at a completion
// that names their command, so an upload broken off leaves them as they were.
void CTessarSimulator::TakeUpload(const Packet& packet) {
  switch (packet.id) {
    case kRecords:
      m_upWaypoints.clear();
      m_upNames.clear();
      m_upCount = 0;
      m_upRoutePoints = 0;
      m_upRoutes.clear();
      break;
    case kWaypoint: KeepWaypoint(packet.data); break;
    case kRouteHeader: StartRoute(packet.data); break;
    case kRouteWaypoint:
      // A point that comes before any route header has no route to join and is dropped.
      if (!m_upRoutes.empty()) m_upRoutes[m_upRoute].points.push_back(packet.data);
      break;
    case kRouteLink:
      if (!m_upRoutes.empty()) m_upRoutes[m_upRoute].links.push_back(packet.data);
      break;
    case kXferComplete: {
      const int command = packet.data.size() >= 2 ? packet.data[0] | (packet.data[1] << 8) : -1;
      if (command == kCmdWaypoints) m_waypoints = m_upWaypoints;
      if (command == kCmdRoutes) m_routes = m_upRoutes;
      break;
    }
    default: break;  // packet 28, pings: nothing to keep
  }
}

// Sending A, B and then A again leaves two records, the new A still in first place. A record that
// does not decode, or has no name, is never matched and is always appended.
void CTessarSimulator::KeepWaypoint(const std::vector<uint8_t>& record) {
  const auto decoded = DecodeWaypointRecord(m_options.waypointType, record.data(), record.size());
  const std::wstring name = decoded ? decoded->name : std::wstring();
  const auto kept = name.empty() ? m_upNames.end() : m_upNames.find(name);
  if (kept != m_upNames.end()) {
    m_upWaypoints[kept->second] = record;
    return;
  }
  // The size before the push is the index the new record is about to get.
  if (!name.empty()) m_upNames.emplace(name, m_upWaypoints.size());
  m_upWaypoints.push_back(record);
}

// A route is known by its number (by its name where the header has no
// number): a header that comes again starts that route afresh.
void CTessarSimulator::StartRoute(const std::vector<uint8_t>& header) {
  const auto key = [this](const std::vector<uint8_t>& h) {
    if (m_options.routeHeaderType != 202) return std::string(h.empty() ? "" : std::string(1, char(h[0])));
    return std::string(h.begin(), std::find(h.begin(), h.end(), 0));
  };
  // The member itself is the loop counter: it stops at the matching route, or ends at the old
  // size, which is the index of the route appended below. Later points and links then go to that
  // route.
  for (m_upRoute = 0; m_upRoute < m_upRoutes.size(); ++m_upRoute)
    if (key(m_upRoutes[m_upRoute].header) == key(header)) {
      m_upRoutes[m_upRoute] = {header, {}, {}};
      return;
    }
  m_upRoutes.push_back({header, {}, {}});
}

// The counters start at 0 with each upload and include repeats, so lateAckWaypoint 2 holds back
// the third waypoint packet. The default of -1 matches none.
bool CTessarSimulator::HoldsAck(const Packet& packet) {
  if (packet.id == kWaypoint) return m_upCount++ == m_options.lateAckWaypoint;
  if (packet.id == kRouteWaypoint) return m_upRoutePoints++ == m_options.lateAckRoutePoint;
  return false;
}

// Taken at once, acknowledged once the host's repeat is there (bounded, in
// case it never comes); then the repeat is answered as any packet.
void CTessarSimulator::AnswerLate(const Packet& packet) {
  TakeUpload(packet);
  Packet again;
  const bool repeated = ReadPacket(again, 10000);
  ++m_lateAcks;
  Reply(kAck, packet.id);
  // The repeat has a higher count than the packet held back, so HoldsAck lets it through and it
  // gets an acknowledgement of its own.
  if (repeated) Handle(again);
}

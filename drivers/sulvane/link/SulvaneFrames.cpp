// Waypoints and the route: 31-byte waypoint frames and the 8-byte route frame
// at 9600 bit/s, each good frame acknowledged by the side that took it.
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/sulvane/link/SulvaneLink.h"
#include "platform/os/thread/sync.h"

namespace sulvane {

namespace {

constexpr int kFrameBaud = 9600;
constexpr uint32_t kFrameWaitMs = 1000;
constexpr uint32_t kFirstFrameMs = 10000;
constexpr int kTries = 3;
constexpr int kLoggedLengthErrors = 6;
// Bad frames in a row after which the instrument is taken for broken.
constexpr int kMostBadInARow = 10;

}  // namespace

// Transfer runs after the speed change has succeeded and the input is flushed, so bytes received
// at the old rate are not read as frames. Its result is held in rc while the rate is put back, so
// a failed transfer restores the port as well.
int CSulvaneLink::AtFrameSpeed(const std::function<int()>& transfer) {
  if (!m_port || !m_port->IsOpen()) return kErrNotConnected;
  ClearCancel();  // a cancel of an operation before ends that one only
  int rate = 0;
  if (const int rc = m_port->ChangeSerialSpeed(kFrameBaud, &rate); rc != 0) return rc;
  FlushInput();
  const int rc = transfer();
  m_port->ChangeSerialSpeed(rate, nullptr);
  return rc;
}

// Collects frames into m_waypoints until the line falls silent, as the list has no end mark. With
// waitFirst, silence before the first frame is waited out up to kFirstFrameMs; without it, the
// first silent read already ends the list. total scales the progress and limits nothing.
int CSulvaneLink::ReceiveWaypoints(bool waitFirst, int total) {
  DeleteAllRecords(m_waypoints);
  const uint32_t start = plat::GetTickCount();
  bool came = !waitFirst;
  int result = kErrNoData, lengthErrors = 0, badInARow = 0;
  for (int pass = 0;; ++pass) {
    const bool last = !came && plat::GetTickCount() - start > kFirstFrameMs;
    uint8_t frame[kWaypointFrame];
    uint32_t received = 0;
    if (const int rc = ReadTimed(frame, kWaypointFrame, received, kFrameWaitMs); rc < 0) return rc;
    if (received == kWaypointFrame) {
      lengthErrors = 0;
      CSulvaneWaypointRec record;
      int calculated = 0, sent = 0;
      if (ParseWaypointFrame(frame, record, calculated, sent)) {
        // Checked before the acknowledgement, so a frame beyond the limit is not confirmed to the
        // instrument.
        if (m_waypoints.size() >= kMostWaypointFrames) {
          DrvLog("  more waypoints than the instrument holds");
          return kErrNoData;
        }
        SendFrame("@@OK");
        m_waypoints.push_back(std::make_unique<CSulvaneWaypointRec>(record));
        badInARow = 0;
      } else {
        DrvLog("  invalid checksum %X (%X)", calculated, sent);
        ++badInARow;
      }
      came = true;
    } else if (came && received == 0) {
      // A second of silence once frames have come is the normal end of the list.
      return 0;
    } else {
      // Logs at most six wrong lengths in a row; a frame of full length starts the count again.
      if (lengthErrors++ < kLoggedLengthErrors)
        DrvLog("  invalid number of characters, len=%d", static_cast<int>(received));
      result = kErrNoData;
      // A silent read is not a bad frame, so waiting for the pilot does not use up the limit. The
      // eleventh bad one in a row ends the transfer.
      if (received > 0) ++badInARow;
    }
    if (badInARow > kMostBadInARow) return kErrNoData;
    if (Cancelled()) return kErrCancelled;
    // The remainder keeps the value below total when more passes come than expected: with 50, pass
    // 50 shows 0 again. The test for zero also avoids dividing by it.
    if (total > 0) ProgressPercent(pass % total, total);
    if (last) return result;
  }
}

int CSulvaneLink::ReadWaypoints() {
  // 50 is merely the progress scale, as the number of waypoints is not announced.
  return AtFrameSpeed([this] { return ReceiveWaypoints(true, 50); });
}

int CSulvaneLink::SendAll() {
  const size_t total = m_waypoints.size();
  for (size_t i = 0; i < total; ++i) {
    int rc = kErrNoData;
    // rc starts as an error so that the first try runs. The same frame goes out up to three times,
    // and a waypoint still without a good acknowledgement ends the whole transfer with the last
    // try's error.
    for (int t = 0; t < kTries && rc != 0; ++t) {
      SendFrame(BuildWaypointFrame(*m_waypoints[i]));
      uint8_t ack[kAckFrame];
      uint32_t received = 0;
      const int read = ReadTimed(ack, kAckFrame, received, kFrameWaitMs);
      // A missing or short answer gives kErrNoData, a full one with a wrong XOR kErrBadAck.
      rc = read < 0 || received != kAckFrame ? kErrNoData : AckGood(ack) ? 0 : kErrBadAck;
    }
    if (rc != 0) return rc;
    ProgressPercent(static_cast<int64_t>(i + 1), static_cast<int64_t>(total));
    if (Cancelled()) return kErrCancelled;
  }
  return 0;
}

int CSulvaneLink::WriteWaypoints() {
  return AtFrameSpeed([this] { return SendAll(); });
}

int CSulvaneLink::ReadRoute() {
  return AtFrameSpeed([this] {
    const uint32_t start = plat::GetTickCount();
    int result = kErrNoData;
    while (plat::GetTickCount() - start < kFirstFrameMs) {
      uint8_t frame[kRouteFrame];
      uint32_t received = 0;
      if (const int rc = ReadTimed(frame, kRouteFrame, received, kFrameWaitMs); rc < 0) return rc;
      int points = 0;
      if (received == kRouteFrame && ParseRouteFrame(frame, points)) {
        // The instrument keeps 16 points: more announced is no route of its.
        if (points > kMostRoutePoints) {
          DrvLog("  route of %d points", points);
          return kErrNoData;
        }
        SendFrame("@@OK");
        // The first waypoint is expected right after the acknowledgement, hence no long wait. This
        // runs inside the same AtFrameSpeed call, so the rate stays at 9600 between the route
        // frame and its points.
        return ReceiveWaypoints(false, points);
      }
      if (received == kRouteFrame) {
        DrvLog("  invalid checksum %X", FrameXor(frame, kRouteBody));
        plat::Sleep(1000);
      } else {
        DrvLog("  invalid number of characters, len=%d", static_cast<int>(received));
        result = kErrNoData;
      }
      if (Cancelled()) return kErrCancelled;
    }
    return result;
  });
}

int CSulvaneLink::WriteRoute() {
  return AtFrameSpeed([this] {
    int rc = kErrNoData;
    for (int t = 0; t < kTries; ++t) {
      // The count must be acknowledged before any point is sent. It is taken from m_waypoints,
      // which the caller has filled and kept to kMostRoutePoints.
      SendFrame(BuildRouteFrame(static_cast<int>(m_waypoints.size())));
      uint8_t ack[kAckFrame];
      uint32_t received = 0;
      const int read = ReadTimed(ack, kAckFrame, received, kFrameWaitMs);
      rc = read < 0 || received != kAckFrame ? kErrNoData : AckGood(ack) ? 0 : kErrBadAck;
      // The tries here cover the route frame alone; SendAll has its own for each point, and its
      // result is final.
      if (rc == 0) return SendAll();
    }
    return rc;
  });
}

}  // namespace sulvane

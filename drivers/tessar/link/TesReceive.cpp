// What arrives while the thread idles or receives: acknowledged, dispatched
// by packet, decoded into the received lists.
#include "drivers/framework/log/DrvLog.h"
#include "drivers/tessar/link/TesDevThread.h"

namespace tessar {

namespace {
// A reception announces at most a 16-bit count; what a device sends beyond
// it is not kept, so a runaway device cannot fill the memory.
constexpr int kMostRecords = 65535;
constexpr uint32_t kReplyResendMs = 2001;
}  // namespace

// These pointers lead into m_rxWaypoints or a route in m_rxRoutes, so they must be dropped before
// the routes are cleared. m_track is not touched; callers reset it themselves.
void CTesDevThread::ClearCurrent() {
  m_target = nullptr;
  m_links = nullptr;
  m_recordType = -1;
}

// Works through the complete frames already in m_receive; it does not read the port. The next
// state is written only when the first record of a kind arrives or a transfer completes, and is
// otherwise left as the caller set it.
void CTesDevThread::ProcessReceived(int& next) {
  int state;
  uint32_t activity;
  {
    Hold hold(m_lock);
    state = m_command;
    activity = m_activity;
  }
  // When a reception has been silent for 2001 ms, the last packet is answered again, this time
  // with a NAK to ask for a repeat. At most three go out in a row, until a good frame sets
  // m_resends back to 0.
  if ((state == cmdGetWP || state == cmdGetRoute || state == cmdGetTrack) && m_replyId != -1 && m_resends < 3 &&
      plat::GetTickCount() - activity >= kReplyResendMs) {
    DrvLog("WARNING: retrying ACK/NAK.");
    m_replyKind = 1;
    SendAckNak();
    Touch();
    ++m_resends;
  }
  size_t end = 0;
  while (FindFrame(end)) {
    // Corrupt and unknown frames have been answered in ParseFrame and are skipped, without
    // resetting the resend count.
    if (!ParseFrame(end, true)) continue;
    // The received lists change only under the lock the host reads them under.
    Hold lists(m_lock);
    m_resends = 0;
    const int index = m_lastIndex;
    if (index == kPktNak) {
      // The device did not get our reply intact. ParseFrame kept the last packet's id and set the
      // kind to 0, so this repeats the ACK.
      SendAckNak();
      continue;
    }
    if (index == kPktXferComplete) {
      DrvLog("Received XFER_COMPLETE for cmd: %d, received = %d, planned = %d",
             m_data.size() >= 2 ? m_data[0] | (m_data[1] << 8) : 0, m_received, m_planned);
      ProgressReceived(m_planned);
      next = cmdIdle;
      ClearCurrent();
      // In mode 0 all points were gathered in one track, which is cut up by time only now that it
      // is complete. A set m_track shows that the transfer was one of tracks.
      if (m_settings.splitMode == 0 && m_track) {
        DrvLog("Split tracks");
        uint32_t last = plat::GetTickCount();
        struct Tick {
          CTesDevThread* self;
          uint32_t* last;
        } tick{this, &last};
        const auto touch = [](void* context) {
          Tick* t = static_cast<Tick*>(context);
          // Splitting a long track takes time, so Touch is called during it, but no more than once
          // every 100 ms.
          if (plat::GetTickCount() - *t->last >= 100) {
            *t->last = plat::GetTickCount();
            t->self->Touch();
          }
        };
        if (!SplitTrackByTime(m_rxTracks, m_settings.splitSecs, touch, &tick)) DrvLog("  Split tracks NOT ok");
      }
      m_track = nullptr;
      continue;
    }
    if (index == kPktRecords) {
      // The announced count, low byte first: 05 01 is 261. The counter and targets are reset with
      // it, so the next record counts as the first and clears its list.
      m_planned = m_data.size() >= 2 ? m_data[0] | (m_data[1] << 8) : 0;
      m_received = 0;
      ClearCurrent();
      m_track = nullptr;
      continue;
    }
    const bool record = index == kPktRouteHeader || index == kPktRouteWaypoint || index == kPktTrackPoint ||
                        index == kPktWaypoint || index == kPktRouteLink || index == kPktTrackHeader;
    if (!record) continue;
    if (m_received >= kMostRecords) {
      if (m_received == kMostRecords) DrvLog("WARNING: more records than a reception holds, dropped");
      // One above the limit marks the warning as given: the first surplus record finds 65535 and
      // logs, later ones find 65536 and are dropped silently.
      m_received = kMostRecords + 1;
      continue;
    }
    const bool first = m_received == 0;
    switch (index) {
      case kPktRouteHeader:
        if (first) {
          next = cmdGetRoute;
          Progress(0, kProgressReadRoutes);
          // The targets may point into the routes about to be destroyed.
          ClearCurrent();
          m_rxRoutes.clear();
        }
        DecodeRouteHeader();
        break;
      case kPktRouteWaypoint:
        // A route point without a header before it, or with the plain waypoint list still as
        // target, opens a route of its own.
        if (!m_target || m_target == &m_rxWaypoints) StartRoute();
        DecodeWaypoint();
        break;
      case kPktWaypoint:
        if (first) {
          next = cmdGetWP;
          Progress(0, kProgressReadWaypoints);
          m_rxWaypoints.clear();
        }
        m_target = &m_rxWaypoints;
        m_links = nullptr;
        m_recordType = m_protocols.wpType;
        DecodeWaypoint();
        break;
      case kPktRouteLink:
        if (!m_links) StartRoute();
        DecodeRouteLink();
        break;
      default:  // track header or point
        if (first) {
          next = cmdGetTrack;
          m_rxTracks.clear();
          // The old pointer led into the list just cleared.
          m_track = nullptr;
          Progress(0, kProgressFlight);
        }
        if (index == kPktTrackHeader) DecodeTrackHeader();
        else DecodeTrackPoint();
        break;
    }
    ProgressReceived(m_received + 1);
  }
}

// Opens a route without header data. The pointers lead into the route object, which the list holds
// by unique_ptr, so they stay valid when m_rxRoutes grows.
void CTesDevThread::StartRoute() {
  m_rxRoutes.push_back(std::make_unique<CTessarRoute>());
  m_target = &m_rxRoutes.back()->points;
  m_links = &m_rxRoutes.back()->links;
  m_recordType = m_protocols.rtType;
  Progress(0, kProgressReadRoutes);
}

// Serves plain and route waypoints alike; m_recordType tells which format applies. A record that
// cannot be decoded is dropped.
void CTesDevThread::DecodeWaypoint() {
  std::unique_ptr<CTessarWaypoint> wp = DecodeWaypointRecord(m_recordType, m_data.data(), m_data.size());
  if (wp && m_target) m_target->push_back(std::move(wp));
}

void CTesDevThread::DecodeRouteHeader() {
  std::unique_ptr<CTessarRoute> route = DecodeRouteHeaderRecord(m_protocols.rtHdrType, m_data.data(), m_data.size());
  if (!route) {
    // With no target left, the points after an unreadable header start a new route instead of
    // joining the previous one.
    ClearCurrent();
    return;
  }
  m_rxRoutes.push_back(std::move(route));
  m_target = &m_rxRoutes.back()->points;
  m_links = &m_rxRoutes.back()->links;
  m_recordType = m_protocols.rtType;
}

void CTesDevThread::DecodeRouteLink() {
  std::unique_ptr<CTessarRouteLink> link = DecodeRouteLinkRecord(m_protocols.rtLinkType, m_data.data(), m_data.size());
  if (link && m_links) m_links->push_back(std::move(link));
}

void CTesDevThread::DecodeTrackHeader() {
  std::wstring name;
  const bool decoded = DecodeTrackHeaderRecord(m_protocols.trHdrType, m_data.data(), m_data.size(), name);
  // In mode 0 a later header only renames the track under way, so all points stay together for the
  // split at the end. In the other modes each readable header starts a track, and after an
  // unreadable one the next point opens its own.
  if (m_settings.splitMode != 0 || !m_track) {
    m_track = nullptr;
    if (!decoded) return;
    m_rxTracks.push_back(std::make_unique<CTessarTrack>());
    m_track = m_rxTracks.back().get();
  } else if (!decoded) {
    return;
  }
  m_track->type = m_protocols.trHdrType;
  m_track->raw = m_data;
  m_track->name = name;
}

void CTesDevThread::DecodeTrackPoint() {
  bool newTrack = false;
  std::unique_ptr<CTessarTrackPoint> point =
      DecodeTrackPointRecord(m_protocols.trType, m_data.data(), m_data.size(), newTrack);
  const int mode = m_settings.splitMode;
  // The point's new-track flag is ignored in mode 0, counts in mode 2 only if the device has no
  // track headers, and counts in the other modes. The current track must already have points, or
  // the flag on the first point after a header would leave an empty track behind.
  const bool flagCounts = newTrack && (mode == 2 ? m_protocols.trHdrType == -1 : mode != 0) && m_track &&
                          !m_track->points.empty();
  if (!m_track || flagCounts) {
    m_rxTracks.push_back(std::make_unique<CTessarTrack>());
    m_track = m_rxTracks.back().get();
    // Numbered from the list's size after the push, so the first track is Track0.
    m_track->name = L"Track" + std::to_wstring(m_rxTracks.size() - 1);
  }
  if (point) m_track->points.push_back(std::move(point));
}

}  // namespace tessar

/*
 * Keeps a target's recent points in order of arrival and finds the one nearest to a given time.
 * AddPoint ages out and thins before it appends, so there is room for the new point. The readers
 * copy points out under the same lock and keep no reference into the array.
 */
#include "flight/traffic/RpTrack.h"

#include <algorithm>
#include <cmath>

#include "flight/traffic/RpIds.h"

void CRpTrack::AddPoint(const SRpTrackPoint& point, double trackSecs) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Age is measured from the new point, not from a clock; a point exactly trackSecs old goes too.
  const double cutoff = point.time - trackSecs / rp::kSecondsPerDay;
  int old = 0;
  while (old < m_count && m_points[old].time <= cutoff) ++old;
  if (old > 0) {
    // Brings the kept points to the front; the dropped ones land past m_count, where nothing reads
    // them.
    std::rotate(m_points.begin(), m_points.begin() + old, m_points.begin() + m_count);
    m_count -= old;
  }
  if (m_count == kCapacity) {
    int kept = 0;
    // 60 points become 30: indices 0, 2 and so on to 58 stay, so the oldest point survives and the
    // newest stored one goes.
    for (int i = 0; i < m_count; i += 2) m_points[kept++] = m_points[i];
    m_count = std::max(1, kept);
  }
  m_points[m_count++] = point;
}

bool CRpTrack::FindNearestInTime(double time, SRpTrackPoint& out) const {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_count == 0) {
    out = {rp::kUnset, rp::kUnset, rp::kUnset, rp::kUnset};
    return false;
  }
  int best = 0;
  for (int i = 1; i < m_count; ++i)
    if (std::fabs(m_points[i].time - time) < std::fabs(m_points[best].time - time)) best = i;
  out = m_points[best];
  return true;
}

int CRpTrack::GetCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_count;
}

int CRpTrack::CopyNewestFirst(SRpTrackPoint* out, int capacity) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const int n = std::min(capacity, m_count);
  for (int i = 0; i < n; ++i) out[i] = m_points[m_count - 1 - i];
  return n;
}

void CRpTrack::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_count = 0;
}

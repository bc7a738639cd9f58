#pragma once
// The short track history of a traffic target: at most 60 points, oldest
// first, in a fixed array so that appending never allocates. Points older than
// the track time are dropped; a full track is halved (every second point kept)
// so older parts stay evenly thinned. Its own lock lets drawing and climb
// queries run while the "Target" thread appends.
#include <array>
#include <cstdint>
#include <mutex>

struct SRpTrackPoint {
  double time;  // days
  double longitude;
  double latitude;
  double altitude;  // m, may be unset
};

class CRpTrack {
 public:
  static constexpr int kCapacity = 60;

  // trackSecs: points older than this before the new point are dropped.
  void AddPoint(const SRpTrackPoint& point, double trackSecs);
  // The point nearest in time (the earlier one on a tie); false when empty.
  bool FindNearestInTime(double time, SRpTrackPoint& out) const;
  int GetCount() const;
  // Newest first, as the drawing walks them; returns the count copied.
  int CopyNewestFirst(SRpTrackPoint* out, int capacity) const;
  void Clear();

 private:
  mutable std::mutex m_lock;
  std::array<SRpTrackPoint, kCapacity> m_points{};
  int m_count = 0;
};

// The fix samples of a zone: an assigned area keeps its track inside (thinned
// when the 100 places are full), any other zone only its last sample.
#include <cmath>

#include "core/geo/Geodesy.h"
#include "waypoints/zone/OzTrack.h"

namespace {
// 100 m and 200 m as angles on the sphere.
constexpr double kTolerance = 1.5696677356929332e-5;
constexpr double kEndTolerance = 3.1393354713858664e-5;
constexpr int32_t kThinnedCount = 66;

// Flat offset of b from a in radians, longitude scaled by the cosine.
void FlatOffset(const OzSample& a, const OzSample& b, double cosFactor, double& dx, double& dy) {
  dx = AngleDifference(a.lon, b.lon) * cosFactor;
  dy = double(b.lat) - a.lat;
}

double FlatLength(const OzSample& a, const OzSample& b, double cosFactor) {
  double dx = 0.0;
  double dy = 0.0;
  FlatOffset(a, b, cosFactor, dx, dy);
  return std::hypot(dx, dy);
}
}  // namespace

void COzTrack::AddSample(double time, double lon, double lat, bool useGivenPosition) {
  if (m_sampleCount >= kMaxSamples) ThinSamples();
  if (assignedArea) {
    m_samples[m_sampleCount++] = OzSample{time, 0.0, float(lon), float(lat), kScoreUnset, 0};
    return;
  }
  const bool given = useGivenPosition || !HasCentre();
  m_samples[0] = OzSample{time, 0.0, float(given ? lon : longitude), float(given ? lat : latitude), kScoreUnset, 0};
  m_sampleCount = 1;
}

// Douglas-Peucker style: marks (negative score) the samples that carry the
// shape of the track between first and last.
void COzTrack::ProtectSamples(int32_t first, int32_t last, double tolerance, double endTolerance) {
  while (first < last) {
    const OzSample& a = m_samples[first];
    const OzSample& b = m_samples[last];
    const double cosFactor = CosMeanLatitude(a.lat, b.lat);
    double chordX = 0.0;
    double chordY = 0.0;
    FlatOffset(a, b, cosFactor, chordX, chordY);
    const double chord = std::hypot(chordX, chordY);
    int32_t farthest = -1;
    double greatest = -1.0;
    for (int32_t k = first + 1; k < last; ++k) {
      double dx = 0.0;
      double dy = 0.0;
      FlatOffset(a, m_samples[k], cosFactor, dx, dy);
      const double value = chord > 0.0 ? std::fabs(chordX * dy - chordY * dx) / chord : std::hypot(dx, dy);
      if (value > greatest) {
        greatest = value;
        farthest = k;
      }
    }
    if (farthest < 0 || greatest < tolerance) return;
    const OzSample& k = m_samples[farthest];
    if (FlatLength(a, k, cosFactor) < endTolerance && FlatLength(k, b, cosFactor) < endTolerance) return;
    m_samples[farthest].score = -std::fabs(m_samples[farthest].score);
    ProtectSamples(first, farthest, tolerance, endTolerance);
    first = farthest;
  }
}

void COzTrack::ThinSamples() {
  double tolerance = kTolerance;
  double endTolerance = kEndTolerance;
  while (m_sampleCount > kThinnedCount) {
    ProtectSamples(0, m_sampleCount - 1, tolerance, endTolerance);
    int32_t kept = 0;
    for (int32_t i = 0; i < m_sampleCount; ++i) {
      OzSample sample = m_samples[i];
      if (i != 0 && !(sample.score < 0.0f)) continue;
      if (sample.score != kScoreUnset) sample.score = std::fabs(sample.score);
      m_samples[kept++] = sample;
    }
    m_sampleCount = kept;
    tolerance *= 2;
    endTolerance *= 2;
    if (endTolerance > 1.0) break;
  }
  if (m_sampleCount <= kThinnedCount) return;
  // Nothing more to drop by shape: keep the first and every second sample.
  int32_t kept = 1;
  m_samples[0].score = kScoreUnset;
  for (int32_t i = 2; i < m_sampleCount; i += 2) {
    m_samples[kept] = m_samples[i];
    m_samples[kept++].score = kScoreUnset;
  }
  m_sampleCount = kept;
}

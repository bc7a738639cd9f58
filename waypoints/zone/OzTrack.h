#pragma once
// A zone with the progress of one flight through it: the per-fix step that
// sees the zone entered, left or its line crossed, the entry and exit times,
// and up to 100 fix samples of an assigned area, thinned when full. The only
// zone class that is instantiated: embedded in every task point, allocated
// from the pool for route points and default zones. The zone has no lock of
// its own; callers hold the lock of the point that owns it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/geo/PointArray.h"
#include "core/memory/PoolObject.h"
#include "platform/os/types.h"
#include "waypoints/zone/OzShape.h"
#include "waypoints/zone/OzTaskRules.h"

class CStateArchive;
class IOzPainter;
struct OzDrawStyles;

// One fix sample; also the layout of the samples in the task state record.
struct OzSample {
  double time;          // days
  double previousTime;  // time of the chosen sample of the previous zone (area optimisation)
  float lon;
  float lat;
  float score;  // -16384 until computed; negative while a thinning pass protects it
  uint32_t reserved;
};
static_assert(sizeof(OzSample) == 32, "the sample record is stored as 32 bytes");

// What COzTrack::Step saw with a fix.
enum OzProgress : int32_t {
  kOzNothing = 0,
  kOzEntered = 1,
  kOzLeft = 2,
  kOzLineCrossed = 4,
  kOzInside = 8,        // inside and entered before, or inside before the first gate
  kOzCrossedEarly = 16,  // line crossed before the first gate, or against its direction
};

class COzTrack : public COzShape, public CPoolObject<COzTrack> {
 public:
  static constexpr int32_t kMaxSamples = 100;
  static constexpr float kScoreUnset = -16384.0f;

  COzTrack();
  ~COzTrack() override;

  // A free-standing zone from the pool, cleared, unlocked, one reference;
  // Free releases that reference.
  static COzTrack* Alloc();
  static void Free(COzTrack* zone);

  void Clear() override;
  // withAll also takes the other zone's progress (times and samples).
  void CopyFrom(const COzBase& other, bool withAll) override;
  void ResetProgress();

  // One accepted fix (times in days, angles radians, altitude metres or unset).
  // applyStartRules with the task's rules applies its start gates and start height rule.
  int32_t Step(double now, double lon, double lat, double altitude, double previousTime, double previousLon,
               double previousLat, bool applyStartRules, const OzTaskRules* rules, bool computeNearest);
  // An area keeps every sample (thinned at 100); any other zone only the last,
  // at the given position or at the zone centre.
  void AddSample(double time, double lon, double lat, bool useGivenPosition);

  // The zone's record in the task state file; reading starts from Clear and
  // refuses a record of another sample size or of more than 100 samples.
  bool WriteState(CStateArchive& archive) const;
  bool ReadState(CStateArchive& archive);

  // Draws the zone of task point index (currentIndex being the point flown
  // to) through the map's painter; points is the caller's scratch array.
  void Draw(IOzPainter& painter, const OzTaskRules* rules, const OzDrawStyles& styles,
            CPointArray& points, int index, int currentIndex, bool showCentre, const std::wstring& label);

  int32_t GetSampleCount() const { return m_sampleCount; }
  const OzSample* GetSamples() const { return m_samples; }
  OzSample* GetSamples() { return m_samples; }

  double entryTime = kUnset;
  double exitTime = kUnset;

 private:
  void ThinSamples();
  void ProtectSamples(int32_t first, int32_t last, double tolerance, double endTolerance);
  int32_t StepLine(double now, const Polar& here, double previousTime, double previousLon, double previousLat,
                   bool gatesPending);
  int32_t StepArea(double now, double lon, double lat, double previousTime, bool gatesPending, bool inside);

  int32_t m_sampleCount = 0;
  OzSample m_samples[kMaxSamples];
};

#pragma once
// The one record that carries where the glider is and what the instruments say
// from the input side to everything else: one per input cycle, copied by value
// between threads (each holder guards its own copies). Every numeric field
// without a value holds -16384.
//
// The instrument part (quality .. satellites) is filled by fix assembly; the
// processing part (flags and after) by fix processing, which starts from a
// cleared processing part.
#include <cstdint>

namespace fix {
inline constexpr double kUnset = -16384.0;
inline constexpr int32_t kUnsetInt = -16384;

// Qualities 4 and above are good fixes.
enum Quality : int32_t {
  kNoFix = 0,
  kLastFix = 1,      // made by the reader while no data arrive
  kBad = 2,          // no valid time or position, or rejected
  kReceiverBad = 3,  // the receiver reports no fix
  kOk = 4,
  k2D = 5,
  k3D = 6,
  kDiff2D = 7,
  kDiff3D = 8,
  kPps = 9,
};

enum Flag : uint16_t {
  kFlying = 0x0001,
  kCirclingLeft = 0x0002,
  kCirclingRight = 0x0004,
  kThermalDetection = 0x0008,
  kPoorForCircling = 0x0010,
  kNoGroundSpeed = 0x0020,
  kNoTrack = 0x0040,
  kNoAirspeed = 0x0080,
  kNoHeading = 0x0100,
  kNoPressureAltitude = 0x0200,
  kNoVario = 0x0400,
  kEngineRunning = 0x1000,
  kLowQualityIas = 0x2000,
};
}  // namespace fix

class CGpsFix {
 public:
  CGpsFix() { Clear(); }

  void Clear() {
    ClearInstrumentPart();
    ClearProcessingPart();
  }
  void ClearInstrumentPart();
  void ClearProcessingPart();
  void Copy(const CGpsFix& other) { *this = other; }

  bool IsGood() const { return quality >= fix::kOk; }
  bool Is3D() const { return quality == fix::k3D || quality == fix::kDiff3D || quality == fix::kPps; }
  bool IsCircling() const { return (flags & (fix::kCirclingLeft | fix::kCirclingRight)) != 0; }
  double GetAltitude() const { return navigationAltitude; }
  // Navigation altitude plus the altitude offset; the caller tests for unset.
  double GetDisplayAltitude() const;
  double GetHeightAboveGround() const;
  // A copy moved forward by the elapsed time, for look-ahead warnings.
  void Predict(uint32_t elapsedMs, CGpsFix& out) const;

  // Instrument part.
  int32_t quality;
  double time;  // UTC days; below 1 is "no time"
  double latitude;
  double longitude;
  double gpsAltitude;
  double geoidSeparation;
  double groundSpeed;
  double track;
  double navigationAltitude;
  double pressureAltitude;
  double airspeed;
  double heading;
  double windDirection;  // from
  double windSpeed;
  double vario;
  double hdop;
  int16_t enl;
  int32_t satellites;
  // Made by a replay between two recorded fixes, for the display alone: the
  // flight computer takes the recorded fixes only, whatever the replay's pace.
  bool interpolated;
  // Processing part.
  uint16_t flags;
  double terrainElevation;
  double energyAltitude;
  double reserveEnergyAltitude;
  int32_t circleCount;
  double turnAngle;
  double turnRate;
};

// The altitude plus the kinetic-energy height of the airspeed above the stall
// speed of the current polar; the altitude alone when there is no polar.
double ComputeEnergyAltitude(double altitude, double airspeed);
double ComputeEnergyAltitude(double altitude, double airspeed, double stallSpeed);

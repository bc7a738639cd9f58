#pragma once
// One fix of a flight read from an IGC file. A loaded flight holds tens of
// thousands of them for as long as it is shown, so they come from the pool.
#include <cstdint>

#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"

// Position, altitudes and time of a B record. time -1.0: the record carried no
// validity letter (or an unknown one) and has no usable time.
class CFixMid : public CItfBase {
 public:
  CFixMid() { CFixMid::Clear(); }
  const wchar_t* GetClassName() const override;
  virtual void Clear();

  bool valid;
  double latitude;   // rad, north positive
  double longitude;  // rad, east positive
  double pressureAltitude;  // m
  double gnssAltitude;      // m
  double time;              // days
};

// Flag bits of a fix.
inline constexpr uint16_t kIgcFixLetterV = 1u << 1;
inline constexpr uint16_t kIgcFixLetterA = 1u << 2;
inline constexpr uint16_t kIgcFixAfterEvent = 1u << 5;

class CIgcFix : public CFixMid, public CPoolObject<CIgcFix> {
 public:
  CIgcFix() { CIgcFix::Clear(); }
  void Clear() override;

  uint16_t flags = 0;
  int enl;  // engine noise 0..999
  int fxa;  // m
  float leg;  // filled by post-processing
  float vario;     // m/s
  float groundSpeed;  // m/s
  float airspeed;     // m/s
  float heading;      // rad
  float track;        // rad
};

#pragma once
// One fix of a flight read from an IGC file. A loaded flight holds one a
// second for as long as it is shown (180 000 for a 50-hour file), so a fix
// is a plain record, held by value in the flight's one array: times stay
// doubles, altitudes (whole metres in the file) and legs floats, and positions,
// speeds and directions whole steps that read back as numbers (IgcFixValue.h).
#include <cstdint>

#include "igc/IgcFixValue.h"

// Position, altitudes and time of a B record. time -1.0: the record carried no
// validity letter (or an unknown one) and has no usable time.
struct CFixMid {
  FixCoordinate latitude;   // rad, north positive
  FixCoordinate longitude;  // rad, east positive
  double time = kFixNoValue;       // days
  float pressureAltitude = kFixNoValue;  // m
  float gnssAltitude = kFixNoValue;      // m
  bool valid = false;
  static constexpr float kFixNoValue = -16384.0f;
};

// Flag bits of a fix.
inline constexpr uint16_t kIgcFixLetterV = 1u << 1;
inline constexpr uint16_t kIgcFixLetterA = 1u << 2;
inline constexpr uint16_t kIgcFixAfterEvent = 1u << 5;

// Its first fields fill the room after the base's flag (a base with member
// initialisers lends its tail padding).
struct CIgcFix : CFixMid {
  // Engine noise (0..999) and accuracy (m) are read from at most a few digits;
  // a larger number stops at the type's end (see StoreSmall).
  int16_t enl = int16_t(kFixNoValue);
  int16_t fxa = int16_t(kFixNoValue);
  uint16_t flags = 0;
  float leg = kFixNoValue;  // filled by post-processing
  FixVario vario;           // m/s
  FixSpeed groundSpeed;     // m/s
  FixSpeed airspeed;        // m/s
  FixDirection heading;     // rad
  FixDirection track;       // rad
};

// value within the range of int16_t (an extension field of many digits).
int16_t StoreSmall(double value);

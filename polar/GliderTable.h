#pragma once
// The built-in gliders the pilot picks a polar from. A record is laid out as
// the polar's stored block from the name through the co-pilot mass, so a pick
// takes the whole block; the rows stay in their stored order.
#include <cstddef>
#include <cstdint>
#include <string>

class CGliderPolar;

struct GliderRecord {
  char16_t name[22];  // at most 20 characters, zero-terminated
  int32_t gliderClass;
  double a, b, c;     // sink (m/s) over speed in units of 100 km/h
  double wingArea;    // m2
  double minLoad;     // reference wing loading, kg/m2
  double minWeight;   // reference mass, kg
  double maxWeight;   // kg, 0 when not known
  double empty;       // kg, 0 when not known
  double pilotWeight;
  double copilotWeight;
};

// Made at build time from the published polars (data/gliders.csv) and the
// fixed rows of the generator.
extern const GliderRecord GliderTable[];
extern const size_t GliderTableCount;

// The record's name as the program's texts hold it.
std::wstring GliderRecordName(const GliderRecord& record);
// The record's whole block into the polar; masses of 0 or less become unset.
void ApplyGliderRecord(const GliderRecord& record, CGliderPolar& polar);

// Figures of a polar's coefficients as the polar pages show them.
// Best glide at the vertex speed (100 km/h over 2 sqrt(a c) + b).
double PolarBestGlide(double a, double b, double c);
// Minimum sink, m/s.
double PolarMinSink(double a, double b, double c);
// Sink (m/s) at a speed in m/s.
double PolarSinkAt(double a, double b, double c, double speed);

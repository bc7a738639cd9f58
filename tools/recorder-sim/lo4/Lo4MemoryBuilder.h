#pragma once
// An LO4 logger's flight memory made from source flights: per flight the
// first fix as the take-off record, the date, the declared points, a fix
// record per further fix and a landing record at the last fix, laid one after another into the ring of 6144 records
// of 16 bytes. Positions are single-precision degrees chosen so that the IGC
// text made from them shows the source's thousandths of a minute; altitudes
// are the fewest whole feet that show the source's metres.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/recorder-sim/flights/IgcFlight.h"

struct CLo4DeclaredPoint {
  std::string name;  // up to 8 characters
  double latitude = 0, longitude = 0;  // degrees
};

struct CLo4FlightPlan {
  CSourceFlight flight;
  std::vector<CLo4DeclaredPoint> declared;  // at most 10
  bool engineNoise = false;  // every tenth fix a kind-48 record
};

class CLo4MemoryBuilder {
 public:
  static constexpr int kRecords = 6144;
  static constexpr int kRecordSize = 16;

  // firstRecord: where the first flight begins (a later flight may run over
  // the end of the ring into its start).
  explicit CLo4MemoryBuilder(int firstRecord = 0);

  // False when the flight has no fix.
  bool Add(const CLo4FlightPlan& plan);
  // The records a flight takes.
  static int Records(const CLo4FlightPlan& plan);
  const std::vector<uint8_t>& Memory() const { return m_memory; }
  // Records in use, at most all but the free one.
  int Used() const { return m_used; }

  // The single-precision degrees whose IGC form is these thousandths.
  static float DegreesFor(int32_t thousandths);
  // The fewest feet whose truncated metres are these metres (0 below sea level).
  static uint16_t FeetFor(int metres);

 private:
  uint8_t* Next();

  std::vector<uint8_t> m_memory;
  int m_next;
  int m_used = 0;
};

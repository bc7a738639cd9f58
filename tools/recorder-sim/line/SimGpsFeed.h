#pragma once
// The receiver a recorder is as well: while no host talks to it, it sends a
// fix a period as NMEA sentences ($GPRMC, $GPGGA) on its line. It stands
// still at one place on today's clock, or plays a source flight fix after
// fix (each with its recorded date and time), staying at the last one.
#include <cstdint>
#include <string>

#include "tools/recorder-sim/flights/IgcFlight.h"

class CSimGpsFeed {
 public:
  // Standing at 47 00.000 N 011 00.000 E, 600 m, a fix a second of the
  // caller's clock, dated from today's clock at the first.
  CSimGpsFeed() = default;
  // Plays the flight instead, a fix each periodMs.
  void Play(CSourceFlight flight, int periodMs);
  // The sentences of the next fix when its period has passed (ms on any
  // steady clock), else nothing.
  std::string Due(uint64_t nowMs);
  // The sentences of a fix at time (seconds since 1970, UTC), with the
  // ground speed (knots) and track (degrees) given.
  static std::string Sentences(const CSourceFix& fix, double knots, double track);

 private:
  CSourceFix Next(double& knots, double& track);

  CSourceFlight m_flight;
  size_t m_next = 0;
  int m_periodMs = 1000;
  uint64_t m_lastMs = 0;
  int64_t m_lastSecond = 0;
  int64_t m_originSecond = 0;  // today's clock at the first standing fix
  uint64_t m_originMs = 0;     // the caller's clock then
  bool m_started = false;
};

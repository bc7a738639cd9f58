#pragma once
// Until the application shell exists: reads a receiver (or, without one, a
// sample flight played through a pseudo-terminal) with the Reader thread and
// prints a line per minute of flight.
#include <string>

struct SReceiverRun {
  std::string port;    // a receiver's device; empty plays the sample
  int baud = 4800;
  std::string sample;  // the NMEA log played without a receiver
  double speed = 60.0;
};

class CNotifyQueue;

// 0 when the run ended normally. The notification queue gets every fix and
// vario value too, and its notices are printed.
int RunReceiver(const SReceiverRun& run, CNotifyQueue* notifications = nullptr);

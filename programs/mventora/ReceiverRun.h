#pragma once
// Until the application shell exists: reads the receiver of the input
// settings (or, without one, a sample flight played through a
// pseudo-terminal) with the Reader thread and prints a line per minute of
// flight. The "Target" thread runs the traffic upkeep, the airspace warnings
// and the distance optimiser for each new fix.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFixListener;
class CReaderThread;

struct SReceiverRun {
  bool playSample = false;
  std::string sample;  // the NMEA log played
  double speed = 60.0;
  int32_t mode = 1;  // the Reader's input mode; a replay (3, 4) ends with its file
  bool untilExit = false;  // the end of the sample or replay does not end the run (a script runs)
  std::vector<CFixListener*> listeners;  // more listeners of the Reader (the frame's status lines)
  std::function<uint64_t()> mapViewFixes;  // the fixes the map view got
  // Ends the screen's thread: it draws through objects of the run, which go
  // when the run ends.
  std::function<void()> closeScreen;
  // The Reader to the screen (the simulator's steering), then null before it goes.
  std::function<void(CReaderThread*)> readerChanged;
  // Before each second of a played sample (timed pictures wait for the map).
  std::function<void()> beforeSampleSecond;
};

class CNotifyQueue;

// 0 when the run ended normally. The notification queue gets every fix and
// vario value too, and its notices are printed.
int RunReceiver(const SReceiverRun& run, CNotifyQueue* notifications = nullptr);

// The airspace warning passes completed on the fixes of this run: until the
// first, every airspace counts as inactive (a tap on the map finds none).
int AirspacePassesDone();


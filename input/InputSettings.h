#pragma once
// The settings the input side reads, as one snapshot. The settings object
// (built later) pushes a new snapshot whenever the user changes one of them;
// readers on the Reader thread take a copy, so a change never tears a value.
// Defaults are those of a new profile.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SInputSettings {
  // "SerialReader"
  bool ignoreNmeaChecksum = false;
  bool checkGpsDateRollover = true;
  int32_t lastInBlock = 0;  // 0 "Auto"
  int32_t lastFixResetMs = 10000;
  std::wstring comParams;
  std::wstring comInit[3];
  // Host devices of the port names ("COM1:" -> "/dev/ttyUSB0").
  std::vector<std::pair<std::wstring, std::wstring>> portDevices;
  // "SimReader": the last known position when the trace is empty
  double simLatitude = -16384.0;
  double simLongitude = -16384.0;
  double simAltitude = 3000.0;
  double simTrack = 0.0;
  double simSpeed = 20.0;
  int32_t simDataRate = 1000;  // ms between fixes, plus one
  // "FileReader": the replays
  std::wstring replayFileName;  // an IGC file
  double replayRate = 20.0;     // times real time
  bool replayRepeat = true;
  std::wstring nmeaFileName = L"\\TMP\\NMEAIN.LOG";  // a raw log; replayed instead when it exists
  int32_t nmeaCps = 0;          // characters per second; 0 from the port's baud rate
  // "System"
  bool windFromDevice = true;
  // run-time values of the settings object
  double qnhCorrection = 0.0;
  double altitudeOffset = 0.0;
  int32_t inputMode = 1;
  // The port carries a recording (the sample's pseudo-terminal): its values
  // age by the recording's own time, whatever pace it is played at.
  bool portPlaysRecording = false;
};

void SetInputSettings(const SInputSettings& settings);
SInputSettings GetInputSettings();

// The values read for every sentence, without copying the texts.
bool IgnoreNmeaChecksum();
bool CheckGpsDateRollover();
bool WindFromDevice();
double GetQnhCorrection();
// "SimReader" Lat, Lon and Alt.
void GetSimPosition(double& latitude, double& longitude, double& altitude);
double GetAltitudeOffset();
// The mode the Reader serves now (1 port, 2 simulator, 3 IGC replay, 4 NMEA
// log), set when it makes its source: what the GPS navbox names.
void SetRunningInputMode(int32_t mode);
int32_t GetReaderMode();
// The pace an IGC replay runs at now (times real time), set by the replay
// source when it opens and when the pilot changes it: what the replay
// indicator and dialog show (--speed may differ from the profile's rate).
void SetRunningReplayRate(double rate);
double GetRunningReplayRate();
// A good fix's position, altitude, track and speed become the "SimReader"
// values (the last known position); unset values keep what was there.
void SetLastKnownPosition(double latitude, double longitude, double altitude, double track, double speed);

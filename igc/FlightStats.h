#pragma once
// The summary of a flight that the program writes at the end of its own IGC
// files as "LMQV::KEY:version,fields..." records, and reads back for the file
// list and the flight details. Plain record; -16384 is "no value".
#include <string>

#include "core/lists/StrList.h"

class CUnitConverter;

class CFlightStats {
 public:
  CFlightStats();
  CFlightStats(const CFlightStats&) = delete;
  CFlightStats& operator=(const CFlightStats&) = delete;

  void Clear();
  // One L record; records of other programs and unknown keys change nothing.
  // False only at the second end marker: the backward reader stops there, so
  // only the last complete block of a file is read.
  bool ParseRecord(const std::wstring& line, CUnitConverter& units);

  // The last take-off/landing pair of the time stamps; -16384 without a pair.
  double GetTakeoffTime() const;
  double GetLandingTime() const;
  double GetFlightDuration() const;
  double GetLastCloudUpload() const;

  int version;
  int endMarkers;
  CStrList timeStamps;  // take-off, landing, take-off, landing ...
  double soaringBeginTime;
  double takeoffAltitude;
  double landingAltitude;
  double soaringBeginAltitude;
  double distance3;  // optimised distance over 3 turn points
  double distance5;
  double distanceN;
  int turnPointsN;
  double triangleDistance;
  double triangleClosing;
  bool triangleIsFai;
  double averageSpeed;
  double averageClimb;
  double circlingShare;  // percent of the flight duration
  double maxAltitude;
  double averageAltitude;
  double maxSpeed;
  double maxAltitudeTime;
  double maxSpeedTime;
  int varioWindow;  // s
  double bestClimb;
  double worstClimb;
  double bestClimbTime;
  double worstClimbTime;
  bool taskFinished;
  double taskDistance;
  double taskSpeed;
  double taskDuration;  // days
  double taskStartTime;
  CStrList cloudUploads;

 private:
  double PairEntry(int fromEnd) const;
};

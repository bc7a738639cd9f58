#pragma once
// One flight in the traffic device's recorder, from its record-information
// text "file|date|takeoff time|duration|pilot|..." (date "yy-mm-dd" or
// "yyyy-mm-dd", times "h:m:s").
#include <string>

struct CKestraFlightRec {
  std::string flid, date, takeoffTime, duration, pilot, file;
  int year = 0, month = 0, day = 0;
  int takeoffHours = 0, takeoffMinutes = 0, takeoffSeconds = 0;
  int durationHours = 0, durationMinutes = 0, durationSeconds = 0;

  virtual ~CKestraFlightRec() = default;

  // 0, or -20 when one of the first four fields is missing.
  int Parse(int index, const std::string& info);
  // Day numbers; 0 for a date that does not exist.
  double TakeoffTime() const;
  double LandingTime() const;
};

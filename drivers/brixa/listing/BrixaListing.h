#pragma once
// The barograph's printed listing of one trace, read line by line into the
// EW flight record: labelled header lines, data lines that start with a
// control character and a time of day, and the closing observer line.
#include <string>
#include <vector>

#include "drivers/ew/EwFlightRecord.h"

class CBrixaListing {
 public:
  enum Step { kGoOn, kWaitLong, kDone };

  // dayBase: the trace's start day; interval: its sample interval, seconds.
  CBrixaListing(CEwFlightRecord& record, std::wstring& serial, double dayBase, int interval);
  Step Handle(const std::wstring& line);
  // After the last line: the first fix time settled and the UTC offset.
  void Finish();

 private:
  struct Position {
    double latitude = kEwNone, longitude = kEwNone, gpsAltitude = kEwNone;
    int8_t latitudeSign = 1, longitudeSign = 1;
  };
  Step HeaderLine(const std::wstring& line);
  void DataLine(std::wstring line);
  // One sample from field k on; the index after it.
  size_t Sample(const std::vector<std::wstring>& fields, size_t k);
  void Comment(const std::wstring& field);
  void AddText(const std::wstring& text, double time);

  CEwFlightRecord& m_record;
  std::wstring& m_serial;
  double m_dayBase, m_dayOffset = 0, m_previous = 0, m_t = 0;
  double m_step;
  Position m_last;
  int32_t m_lastDatum = -1;
};

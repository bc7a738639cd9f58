#pragma once
// IGC short file names "YMDCXXXF.igc" of downloaded flights: year, month, day,
// manufacturer letter, serial number (or position digits), flight of the day,
// each one base-36 digit. Flights of a day must be named in the order flown.
#include <cstdint>
#include <string>

class CIgcNameCounter {
 public:
  CIgcNameCounter(wchar_t manufacturer, uint16_t serial);
  // takeoff: day number (kNoValue counts as 0). Without a serial number the
  // three serial digits come from the angles (radians) and the take-off second.
  std::wstring MakeName(double takeoff, double angle1, double angle2);

 private:
  wchar_t m_manufacturer;
  uint16_t m_serial;
  double m_lastDate = -1.0;
  uint16_t m_flightOfDay = 1;
};

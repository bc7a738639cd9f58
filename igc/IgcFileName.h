#pragma once
// Long IGC file names of the program's own flights:
// "2024-05-03-XQW-5Q1-02.igc" (date, maker code, recorder serial in base 36,
// flight of the day), or "2024-05-03-XQW-QVM-02.igc" without a serial.
#include <cstdint>
#include <string>

// The recorder serial as three base-36 digits, the same in the file name and
// in the A record (the first digit taken modulo 36).
std::wstring FormatIgcSerial(uint32_t serial);
std::wstring FormatLongIgcFileName(int year, int month, int day, bool serialKnown, uint32_t serial,
                                   int flightOfDay);

// The flight-of-day counter: it counts names made on the same UTC day and
// starts again at 1 on another day.
class CIgcFileNamer {
 public:
  std::wstring MakeFileName(double time, bool serialKnown, uint32_t serial);
  int GetFlightOfDay() const { return m_flightOfDay; }
  int GetDayNumber() const { return m_dayNumber; }
  // Restored state (recovery after a restart).
  void SetState(int dayNumber, int flightOfDay) {
    m_dayNumber = dayNumber;
    m_flightOfDay = flightOfDay;
  }

 private:
  int m_dayNumber = 0;
  int m_flightOfDay = 1;
};

#pragma once
// One record of the recorder's flight directory (95 bytes as received) and
// what it tells: memory addresses, date and times, pilot, family, serial
// number, flight of the day, and the flight's short file name.
#include <cstdint>
#include <string>

struct CNvkDirectoryRecord {
  uint8_t bytes[95] = {};

  bool IsEnd() const { return bytes[0] == 0; }
  uint32_t StartAddress() const;  // page * 32768 + offset
  uint32_t EndAddress() const;
  std::wstring DateText() const;  // "DD.MM.YY"
  std::wstring TakeoffText() const;
  std::wstring LandingText() const;
  std::wstring Pilot() const;   // trimmed
  std::wstring Family() const;
  uint16_t Serial() const;
  uint16_t FlightOfDay() const;
  // "3B5S1011.SDI": year, month, day, family letter, serial in base 36,
  // flight of the day; the extension by family (".NVK", ".SDI", ".FIL").
  std::wstring ShortName() const;
};

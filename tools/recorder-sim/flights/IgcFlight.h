#pragma once
// A source flight of the simulators: the date and fixes of an IGC file, read
// from its text alone (HFDTE and B records), so that a device's memory can be
// made from a real file and a download compared with it.
#include <cstdint>
#include <string>
#include <vector>

struct CSourceFix {
  int64_t time = 0;  // seconds since 1970-01-01 UTC; grows past midnight
  int32_t latitude = 0, longitude = 0;  // thousandths of a minute, north and east positive
  bool valid = true;  // 'A'
  int pressureAltitude = 0, gnssAltitude = 0;  // metres
};

struct CSourceFlight {
  int day = 0, month = 0, year = 0;
  std::string pilot;
  // The glider data of the H records (HFGTY, HFGID, HFCID), empty when absent.
  std::string gliderType, gliderId, competitionId;
  std::vector<CSourceFix> fixes;
};

// False with the reason in error when the text has no date or no fix.
bool ParseSourceFlight(const std::string& text, CSourceFlight& flight, std::string& error);
bool ReadSourceFlight(const std::string& path, CSourceFlight& flight, std::string& error);
// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int year, int month, int day);
// The civil date of a day count since 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);

#pragma once
// The logger's flight memory: 6144 records of 16 bytes used as a ring, from
// which the flight list and each flight's IGC text are made. Every walk is
// bounded by the ring's size; the bytes are the logger's and are not trusted.
#include <cstdint>
#include <string>
#include <vector>

namespace lo4 {

inline constexpr int kFlightRecords = 6144;
inline constexpr int kFlightRecordSize = 16;
inline constexpr int kFlightBlockSize = 32768;
inline constexpr int kFlightBlocks = 3;
inline constexpr int kFlightMemorySize = kFlightRecords * kFlightRecordSize;  // 98304

// Record kinds (bits 0-6 of byte 0; bit 7 marks a valid fix).
namespace kind {
inline constexpr int kFree = 0, kTakeoff = 1, kLanding = 2, kFix = 3, kFirstTurnpoint = 4, kLastTurnpoint = 13;
inline constexpr int kFirstDeclared = 16, kLastDeclared = 45, kEngineFix = 48, kOtherFix = 49, kDate = 50;
}  // namespace kind
inline constexpr uint8_t kValidFix = 0x80;

// The IGC short names of the flights: three base-36 characters of the date
// and the flight of that day, counted for as long as the library is loaded.
class CLo4NameCounter {
 public:
  // date: "DD.MM.YY" (a field that is no number counts as 0).
  std::string Next(const std::string& date);

 private:
  int m_year = -1, m_month = -1, m_day = -1;
  int m_counter = 1;
};

// "flid,file,date,tkf,lnd" and a row per flight, oldest first.
std::vector<std::string> BuildFlightList(const uint8_t* memory, CLo4NameCounter& names);
// The IGC lines of the flight whose first record is flid (0 to 6143).
std::vector<std::string> ConvertFlight(const uint8_t* memory, int flid);
// A flight that does not begin with its take-off: the ring ran over its start
// and only its later records are kept. Its IGC text carries this L record.
bool FlightIsCut(const uint8_t* memory, int flid);
inline constexpr const char* kCutFlightRecord = "LFILFLIGHT CUT OFF: ITS START WAS OVERWRITTEN IN THE LOGGER'S RING";

}  // namespace lo4

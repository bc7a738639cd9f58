#pragma once
// The sentence names the system understands and their type ids. Ids, not table
// positions, are stored in the settings and used by the handlers.
#include <cstdint>
#include <string_view>

namespace nmea {
enum SentenceType : int32_t {
  kUnknown = 0,  // also row 0, "Auto": no cycle-end sentence chosen
  kGga = 1,
  kGll = 2,
  kGsa = 3,
  kGsv = 4,
  kRmc = 5,
  kVtg = 6,
  kPcaib = 15,
  kPcaic = 16,
  kPgrmz = 23,
  kPflau = 26,
  kPflaa = 27,
  kPlxvf = 37,
  kPlxvc = 38,
  kPlxvs = 40,
  kPskp1 = 46,
};

struct SSentenceTypeRow {
  int32_t id;  // -1 ends the table
  int32_t reserved;
  const char* name;
};

// Row 0 is {0, "Auto"}; the last row has id -1.
extern const SSentenceTypeRow NmeaSentenceTypeTable[];

// The type id of a sentence name ("$GPRMC"), compared without regard to case;
// 0 when it is not in the table. Receivers of other satellite systems (GN, GL,
// GA, GB, BD, GQ, GI talkers) send the receiver sentences of the GP talker.
int32_t LookUpSentenceType(std::string_view name);
// The name of an id, or nullptr.
const char* GetSentenceName(int32_t id);
}  // namespace nmea

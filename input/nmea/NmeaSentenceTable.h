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
  kPfsra = 7,
  kGpwin = 8,
  kLxwp0 = 9,
  kLxwp1 = 10,
  kLxwp2 = 11,
  kLxwp3 = 12,
  kLxwp4 = 13,
  kLxwp5 = 14,
  kPcaib = 15,
  kPcaic = 16,
  kPcaid = 17,
  kCambridgeW = 18,  // "!w"
  kPbb50 = 19,
  kPbser = 20,
  kPgcs = 21,
  kPzan1 = 22,
  kPgrmz = 23,
  kPzan2 = 24,
  kVmvabd = 25,
  kPflau = 26,
  kPflaa = 27,
  kPilc = 28,
  kPgrmv = 29,
  kPgav1 = 30,
  kPgav6 = 31,
  kPtas1 = 32,
  kPk6bt = 33,
  kVario = 34,
  kPwes0 = 35,
  kPwes1 = 36,
  kPlxvf = 37,
  kPlxvc = 38,
  kPflal = 39,
  kPlxvs = 40,
  kPlxv0 = 41,
  kPcnia = 42,
  kPitv3 = 43,
  kPitv4 = 44,
  kPitv5 = 45,
  kPskp1 = 46,
  kPflac = 47,
  kPflae = 48,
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

/*
 * Maps sentence names to type ids and back by scanning one table. A name is upper-cased and its
 * satellite talker replaced by GP before the comparison, so a single row serves several receiver
 * systems.
 */
#include "input/nmea/NmeaSentenceTable.h"

namespace nmea {

// Ids do not follow the row order (24 stands before 23, and 39 after 27), so a row must be found
// by its id and not by its index. The last row stops both scans.
const SSentenceTypeRow NmeaSentenceTypeTable[] = {
    {0, 0, "Auto"},      {1, 0, "$GPGGA"},   {2, 0, "$GPGLL"},  {3, 0, "$GPGSA"},
    {4, 0, "$GPGSV"},    {5, 0, "$GPRMC"},   {6, 0, "$GPVTG"},  {7, 0, "$PFSRA"},
    {8, 0, "$GPWIN"},    {9, 0, "$LXWP0"},   {10, 0, "$LXWP1"}, {11, 0, "$LXWP2"},
    {12, 0, "$LXWP3"},   {13, 0, "$LXWP4"},  {14, 0, "$LXWP5"}, {15, 0, "$PCAIB"},
    {16, 0, "$PCAIC"},   {17, 0, "$PCAID"},  {18, 0, "!w"},     {19, 0, "$PBB50"},
    {20, 0, "$PBSER"},   {21, 0, "$PGCS"},   {22, 0, "$PZAN1"}, {24, 0, "$PZAN2"},
    {23, 0, "$PGRMZ"},   {25, 0, "$VMVABD"}, {26, 0, "$PFLAU"}, {27, 0, "$PFLAA"},
    {39, 0, "$PFLAL"},   {28, 0, "$PILC"},   {29, 0, "$PGRMV"}, {30, 0, "$PGAV1"},
    {31, 0, "$PGAV6"},   {32, 0, "$PTAS1"},  {33, 0, "$PK6BT"}, {34, 0, "$VARIO"},
    {35, 0, "$PWES0"},   {36, 0, "$PWES1"},  {37, 0, "$PLXVF"}, {38, 0, "$PLXVC"},
    {40, 0, "$PLXVS"},   {41, 0, "$PLXV0"},  {42, 0, "$PCNIA"}, {43, 0, "$PITV3"},
    {44, 0, "$PITV4"},   {45, 0, "$PITV5"},  {46, 0, "$PSKP1"}, {47, 0, "$PFLAC"},
    {48, 0, "$PFLAE"},   {-1, 0, nullptr},
};

namespace {
// Length of "$VMVABD". A longer name added to the table needs a larger value here, or the lookup
// refuses it before scanning.
constexpr size_t kLongestName = 7;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSatelliteTalker(char a, char b) {
  static const char* const kTalkers[] = {"GN", "GL", "GA", "GB", "BD", "GQ", "GI"};
  for (const char* talker : kTalkers)
    if (a == talker[0] && b == talker[1]) return true;
  return false;
}
// key is upper case already.
bool SameName(const char* name, const char* key) {
  for (; *name && *key; ++name, ++key)
    if (Upper(*name) != *key) return false;
  // True only when both ended together, so "$GPGG" does not match "$GPGGA".
  return *name == *key;
}
}  // namespace

int32_t LookUpSentenceType(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return kUnknown;
  char key[kLongestName + 1] = {};
  for (size_t i = 0; i < name.size(); ++i) key[i] = Upper(name[i]);
  // "$GNRMC" becomes "$GPRMC" here. The size test ensures that both talker letters are present.
  if (name.size() > 2 && IsSatelliteTalker(key[1], key[2])) {
    key[1] = 'G';
    key[2] = 'P';
  }
  // Starts behind row 0, so the text "Auto" is not taken for a sentence name.
  for (const SSentenceTypeRow* row = NmeaSentenceTypeTable + 1; row->id >= 0; ++row) {
    if (SameName(row->name, key)) return row->id;
  }
  return kUnknown;
}

const char* GetSentenceName(int32_t id) {
  // Row 0 is included here, so id 0 gives "Auto". A negative id finds nothing, because the scan
  // stops at the end row before comparing it.
  for (const SSentenceTypeRow* row = NmeaSentenceTypeTable; row->id >= 0; ++row)
    if (row->id == id) return row->name;
  return nullptr;
}

}  // namespace nmea

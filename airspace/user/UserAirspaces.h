#pragma once
// The user's changes to airspaces read from files: one record per changed
// airspace, kept in a ".user" text file beside its airspace file, matched on
// the next load by name and by the values the airspace had in its file.
//
// A record line holds 19 comma-separated fields; every text field is quoted
// when it holds a comma or a quote or begins or ends with a blank, numbers are written and read the same in
// every locale, and the file is replaced as a whole (temp file, rename).
#include <cstdint>
#include <string>

#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"

class CAirspaceItem;
class CItfContainer;

class CUserAirspaceRecord : public CItfBase, public CPoolObject<CUserAirspaceRecord> {
 public:
  CUserAirspaceRecord();

  void ApplyTo(CAirspaceItem& item) const;
  bool Matches(const CAirspaceItem& item) const;
  std::wstring ToText() const;
  // A line that does not parse leaves the defaults, which match no item. False
  // when a number was refused (beyond what its field holds): that field reads
  // as unknown.
  bool FromText(const std::wstring& text);

  std::wstring name;
  int sourceType = 0;
  int sourceClass = 0;
  int sourceLowerRef = 0;
  int sourceUpperRef = 0;
  int sourceLower = -16384;
  int sourceUpper = -16384;
  int sourceFrequency = -16384;
  std::wstring sourceStationName;
  int type = 0;
  int airspaceClass = 0;
  int lowerRef = 0;
  int upperRef = 0;
  float lower = -16384.0f;
  float upper = -16384.0f;
  int32_t frequency = -16384;
  std::wstring stationName;
  int32_t warningPause = 0;
};

// The ".user" file of an airspace file (files of one cloud area share theirs).
std::wstring GetUserAirspaceFileName(const std::wstring& path);
// Adds a record per line of the text (UTF-8, else the code page).
void ReadUserAirspaces(CItfContainer& container, const char* bytes, size_t length);
// false when the file cannot be read (treated as absent).
bool ReadUserAirspaceFile(CItfContainer& container, const std::wstring& path);
// Every record as one line " <record>\r\n", UTF-8.
std::string WriteUserAirspaces(CItfContainer& container);
// The first matching record with a reference for the caller, or null.
CUserAirspaceRecord* FindUserAirspaceRecord(CItfContainer& container, const CAirspaceItem& item);
// Adds a record when the item differs from its source values; true when added.
bool AddUserAirspaceRecord(CItfContainer& container, const CAirspaceItem& item);

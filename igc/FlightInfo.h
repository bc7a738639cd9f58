#pragma once
// The header of one flight read from an IGC file: recorder, pilot, glider and
// the codes of its fix extensions. A shared data object; the reader fills it
// while it holds the flight's lock.
#include <string>
#include <string_view>

#include "core/objects/ItfBase.h"

class CUnitConverter;

class CFlightInfo : public CItfBase {
 public:
  CFlightInfo();
  const wchar_t* GetClassName() const override;
  // Empties the texts; fix accuracy 100 m, time zone unknown.
  virtual void Clear();
  // One H record, or the H-record text carried inside another record.
  void ParseHRecord(std::wstring_view line, CUnitConverter& units);
  // The A record: recorder serial and, for known codes, the manufacturer.
  void ParseARecord(std::wstring_view line);

  std::wstring frType;
  std::wstring recorderSerial;
  std::wstring manufacturer;
  std::wstring hardwareVersion;
  std::wstring firmwareVersion;
  std::wstring gpsReceiver;
  std::wstring datum;
  int fixAccuracy;  // m
  std::wstring iRecordCodes;  // "FXA, ENL, ..."
  std::wstring jRecordCodes;
  std::wstring pilot;
  std::wstring secondCrew;
  std::wstring gliderType;
  std::wstring gliderId;
  std::wstring competitionId;
  std::wstring competitionClass;
  double timeZone;  // days
};

// 100 for the usual spellings of WGS 84 (any case), 999 for anything else.
int IgcDatumCode(std::wstring_view text);
// The manufacturer's name of a three-letter IGC code; null for codes not known.
const wchar_t* IgcManufacturerName(std::wstring_view code);

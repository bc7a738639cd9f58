/*
 * Checks how the header lines of an IGC file become the fields of CFlightInfo. H records go
 * through ParseHRecord and the recorder's A record through ParseARecord, while IgcDatumCode maps a
 * datum name to its number. The text fields run from a table with a fresh object for each line;
 * the other CFlightInfo tests reuse one object, so a later record has to replace what an earlier
 * one left.
 */
#include "igc/FlightInfo.h"

#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"

TEST(FlightInfo, HRecordFields) {
  struct Case {
    const wchar_t* record;
    // A pointer to member lets one loop check a different field for each record.
    std::wstring CFlightInfo::*field;
    const wchar_t* expected;
  } cases[] = {
      {L"HFPLTPILOTINCHARGE:  Hans Muster  ", &CFlightInfo::pilot, L"Hans Muster"},
      {L"HFCM2CREW2:Eva", &CFlightInfo::secondCrew, L"Eva"},
      {L"hfgtygLIDERTYPE:ASG 29E", &CFlightInfo::gliderType, L"ASG 29E"},
      {L"HFGIDGLIDERID:PH-1422", &CFlightInfo::gliderId, L"PH-1422"},
      {L"HFCIDCOMPETITIONID:FA", &CFlightInfo::competitionId, L"FA"},
      {L"HFCCLCOMPETITIONCLASS:18-meter", &CFlightInfo::competitionClass, L"18-meter"},
      {L"HFGPS: uBLOX LEA-4S ", &CFlightInfo::gpsReceiver, L" uBLOX LEA-4S "},
      {L"HFFTYFRTYPE:LXNAV,LX8000F", &CFlightInfo::frType, L"LXNAV,LX8000F"},
      {L"HFRFWFIRMWAREVERSION:2.31", &CFlightInfo::firmwareVersion, L"2.31"},
      {L"HFRHWHARDWAREVERSION:5", &CFlightInfo::hardwareVersion, L"5"},
      {L"HFDTM100GPSDATUM:WGS-1984", &CFlightInfo::datum, L"WGS-1984"},
      {L"HFDTM100", &CFlightInfo::datum, L"HFDTM100"},  // no ':' -- the whole line
  };
  CUnitConverter units;
  for (const Case& c : cases) {
    CFlightInfo info;
    info.ParseHRecord(c.record, units);
    // The pilot's name loses its outer spaces, while the GPS receiver keeps them. The record code
    // matches in either case, as hfgtyg shows.
    EXPECT_EQ(info.*c.field, c.expected) << c.record;
  }
}

TEST(FlightInfo, NumbersAndClear) {
  CUnitConverter units;
  CFlightInfo info;
  EXPECT_EQ(info.fixAccuracy, 100);
  EXPECT_EQ(info.timeZone, -16384);
  info.ParseHRecord(L"HFFXA035", units);
  EXPECT_EQ(info.fixAccuracy, 35);
  info.ParseHRecord(L"HFTZNTIMEZONE:2", units);
  // The zone is kept as a fraction of a day, like the times: 2 hours are 2 / 24.
  EXPECT_DOUBLE_EQ(info.timeZone, 2.0 / 24);
  info.ParseHRecord(L"HFTZNTIMEZONE:5.5", units);
  EXPECT_DOUBLE_EQ(info.timeZone, 5.5 / 24);
  info.ParseHRecord(L"HFTZNTIMEZONE:east", units);
  // Text that is no number gives 0, which differs from the -16384 of a zone never set.
  EXPECT_EQ(info.timeZone, 0);
  info.ParseHRecord(L"HFXYZSOMETHING:1", units);
  // An unknown code and a line too short to hold one must both be accepted quietly.
  info.ParseHRecord(L"H", units);
  info.pilot = L"x";
  info.Clear();
  EXPECT_EQ(info.pilot, L"");
  EXPECT_EQ(info.fixAccuracy, 100);
  EXPECT_STREQ(info.GetClassName(), L"CFlightInfo");
}

TEST(FlightInfo, RecorderFromARecord) {
  CFlightInfo info;
  info.ParseARecord(L"AXQW5Q1");
  EXPECT_EQ(info.manufacturer, L"Skarvel");
  // After the A come three characters of maker code, here XQW, and then the serial.
  EXPECT_EQ(info.recorderSerial, L"5Q1");
  info.ParseARecord(L"ALXNJD0FLIGHT:1");  // a code not in the table keeps the name
  EXPECT_EQ(info.manufacturer, L"Skarvel");
  // The serial stops after five characters, so JD0FLIGHT:1 gives JD0FL.
  EXPECT_EQ(info.recorderSerial, L"JD0FL");
  info.ParseARecord(L"Aqel");
  EXPECT_EQ(info.manufacturer, L"NORVIK");
  EXPECT_EQ(info.recorderSerial, L"");
}

TEST(FlightInfo, DatumCodes) {
  for (const wchar_t* wgs : {L"WGS84", L"wgs 84", L"WGS-84", L"WGS1984", L"Wgs 1984", L"WGS-1984"})
    EXPECT_EQ(IgcDatumCode(wgs), 100) << wgs;
  // The whole name has to match, so even a trailing space gives 999.
  for (const wchar_t* other : {L"", L"WGS", L"ED50", L"WGS84 "}) EXPECT_EQ(IgcDatumCode(other), 999) << other;
}

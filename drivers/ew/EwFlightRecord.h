#pragma once
// One trace of an EW recorder, decoded: fix and text items in recorder time
// and the header values the IGC writer needs. The barograph fills it from its
// printed listing, the D recorder from its binary trace memory.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr double kEwNone = -16384.0;

struct CEwItem {
  bool isFix = true;
  std::wstring text;  // a text item's whole IGC record, letter included
  double time = kEwNone;  // days, recorder clock
  bool positionValid = false;
  double latitude = kEwNone, longitude = kEwNone;  // radians
  int8_t latitudeSign = 1, longitudeSign = 1;
  double pressureAltitude = kEwNone, gpsAltitude = kEwNone;  // metres
  bool gpsAltitudeValid = false;
};

struct CEwPoint {
  std::wstring name;
  double latitude = kEwNone, longitude = kEwNone;  // radians
};

struct CEwFlightRecord {
  std::vector<CEwItem> items;
  double firstFixTime = 0;  // days
  double utcOffset = 0;     // days
  int32_t offsetBase = 0;
  int64_t offsetSum = 0;  // differences of two 32-bit offsets: wider than they are
  uint16_t sampleCount = 0;
  std::wstring datumText;
  int32_t datumCode = -1;
  std::wstring pilot, gliderId, gliderType;
  uint16_t userNumber = 0, sampleInterval = 0, errorCode = 0;
  double uploadTime = 0, pcTime = 0;

  // The barograph's listing.
  std::wstring securityText;
  double flightStart = 0, flightEnd = 0;
  bool contactOpen = true;
  bool clockChanged = false;
  uint8_t incidentFlags = 0;

  // The D recorder's trace header.
  uint8_t securityBytes[8] = {};
  uint8_t headerFlags = 0;
  std::wstring headerTexts[5];
  uint8_t pointMask = 0;
  CEwPoint points[6];
  double declarationTime = 0;
  std::wstring pilotTexts[6];

  void Clear() { *this = CEwFlightRecord(); }
  // One UTC sample: the recorder clock against UTC at the same moment.
  void AddUtcSample(double recorderTime, double utcTime);
  // The offset from the samples; 0 without any.
  void FinishUtcOffset();
  // The two items of a datum the trace names at recorder time t; lastCode is
  // the decoder's last datum code (-1 at the start of every trace).
  void AddDatumChange(const std::wstring& name, double t, int32_t& lastCode);
};

// The characters the EW recorders keep in their texts; others become '#'.
std::wstring EwSanitise(const std::wstring& text);
// 100 for the names of WGS 84, 999 for any other.
int32_t EwDatumCode(const std::wstring& name);

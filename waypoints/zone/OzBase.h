#pragma once
// The parameters of an observation zone: the area around a task point that the
// pilot must reach (cylinder, sector, keyhole of two sectors, or a line), its
// zone text of CUP task sections, IGC declarations and the profile, and its
// XML form. Angles are radians, distances metres, -16384 is "not set". The
// axis A12 points from the zone towards its centre: a sector lies around
// A12 + pi seen from the centre, and a line is crossed validly in direction A12.
#include <cstdint>
#include <string>

#include "core/objects/ItfBase.h"

class CStrList;
class CUnitConverter;
class CVtxXmlDoc;
class TiXmlElement;

// Direction styles of the zone axis.
enum OzStyle : int32_t {
  kOzFixed = 0,
  kOzSymmetric = 1,
  kOzNext = 2,
  kOzPrevious = 3,
  kOzStart = 4,
  kOzStyleUnset = 5,
};
// "Fixed" ... "Unknown" by style; an out-of-range style gives "Unknown".
const wchar_t* OzStyleName(int32_t style);
// The style of a name (case ignored), -1 when none has it.
int32_t OzStyleFromName(const std::wstring& name);

class COzBase : public CItfBase {
 public:
  static constexpr double kUnset = -16384.0;
  static constexpr int32_t kUnsetInt = -16384;

  COzBase();
  ~COzBase() override;

  virtual void Clear();
  // Always the shape (style, speed style, line, leg values, radii and angles);
  // withAll adds the default-zone, area and auto-next flags, the centre and the
  // maximum altitude. The radius in use stays.
  virtual void CopyFrom(const COzBase& other, bool withAll);
  bool IsEqual(const COzBase& other) const;

  bool HasCentre() const { return latitude != kUnset && longitude != kUnset; }
  // An opening angle of a full circle (pi within 1e-8).
  static bool IsFullCircle(double halfAngle);
  bool IsCircle() const { return IsFullCircle(a1); }

  // Zone text: "Style=..,R1=..,A1=..,R2=..,A2=..,A12=..,SpeedStyle=..,Maxa=..[,Line=1],Autonext=n
  // [,AAT=1][,Lat=..][,Lon=..]". Any key=value item makes the zone explicit.
  // False when a latitude, longitude or A12 did not parse; the other values
  // keep what they were.
  bool ParseCup(bool clearFirst, const std::wstring& text, CUnitConverter& units);
  // One line "key=index,..." without a line list; with one, up to three lines
  // go there (a key ending in "OZ" becomes "OZN") and the result is empty.
  std::wstring FormatCup(CStrList* lines, int index, CUnitConverter& units, const std::wstring& key) const;

  // Child elements of the zone's element. ReadXml starts from Clear and keeps
  // the current value of a missing or unreadable element.
  bool ReadXml(CVtxXmlDoc* doc, TiXmlElement* element);
  bool WriteXml(CVtxXmlDoc* doc, TiXmlElement* element) const;

  int32_t style = kOzStyleUnset;
  int32_t speedStyle = 3;
  uint8_t lineOnly = 0;
  uint8_t defaultZone = 1;
  uint8_t assignedArea = 0;
  uint8_t autoNext = 1;
  double latitude = kUnset;
  double longitude = kUnset;
  double legDistance = kUnset;
  double legBearing = kUnset;
  // The radius all geometry uses; task preparation sets it from R1.
  int32_t radiusInUse = kUnsetInt;
  int32_t r1 = 10;
  int32_t r2 = 0;
  double a1;
  double a2 = 0.0;
  double a12 = 0.0;
  double maxAltitude = 0.0;

 private:
  bool ParseItem(const std::wstring& key, const std::wstring& value, CUnitConverter& units);
};

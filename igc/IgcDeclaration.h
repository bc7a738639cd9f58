#pragma once
// The declaration text: the IGC-style text that carries the pilot's header,
// the task's C records and the program's own task records (zones, options,
// name, alternative starts) to a recorder's driver library, and that the IGC
// reader reads back. The task is reached through a narrow interface that the
// task model (or a driver's declaration) implements.
#include <string>

class CFlightInfo;
class COzBase;
class CUnitConverter;

class CDeclarationTask {
 public:
  struct SZoneText {
    std::wstring shape;   // "Style=..,R1=..,A1=..,R2=..,A2=..,A12=.."
    std::wstring speed;   // "SpeedStyle=..,Maxa=..[,Line=1],Autonext=..[,AAT=1]"
    std::wstring centre;  // ",Lat=..,Lon=.." or empty
  };

  virtual ~CDeclarationTask() = default;
  // The task's container lock, held while the text is built.
  virtual void LockTask() {}
  virtual void UnlockTask() {}
  virtual void UpdateAreaFlag() {}
  virtual double GetDeclarationTime() = 0;  // days; not above 0: none
  virtual double GetFlightDate() = 0;
  virtual int GetTaskNumber() = 0;
  virtual int GetInnerPointCount() = 0;
  // The C point record (letter included) of point -1 (take-off), 0 .. count - 1
  // (the inner points) or count (landing); false when the point cannot be had.
  virtual bool FormatPointRecord(int point, bool zoneCentre, bool withElevation, CUnitConverter& units,
                                 std::wstring& record) = 0;
  // The zone of an inner point; false for a default zone (unless all zones
  // are asked for) or a point that cannot be had.
  virtual bool FormatZone(int point, bool allZones, bool withCentre, CUnitConverter& units, SZoneText& zone) = 0;
  // The options text ("TaskTime=%ds,..."); empty: no options record.
  virtual std::wstring FormatOptions(CUnitConverter& units) = 0;
  virtual std::wstring GetName() = 0;
  virtual int GetStartCount() = 0;
  // The C point record (letter included) of an alternative start, without
  // zone centre and elevation.
  virtual bool FormatStartRecord(int start, CUnitConverter& units, std::wstring& record) = 0;
};

struct SDeclarationForm {
  bool listForm = false;
  bool withElevations = true;
  bool zoneCentres = false;
  bool allZones = false;
  // Empty keys become "LQVMOZ", "LQVMTSK", "LQVMNAME" and "LQVMSTART".
  std::wstring zoneKey, optionsKey, nameKey, startKey;
};

// The declaration's lines joined by CR LF (each line ends with CR LF): the
// pilot lines of the info (when given), then the task part when the task has
// at least two inner points.
std::wstring BuildDeclarationText(const CFlightInfo* info, CDeclarationTask* task, const SDeclarationForm& form,
                                  CUnitConverter& units);

// A zone's one-line text without key and index, and that text cut into the
// declaration's three parts (the centre only when asked).
std::wstring DeclarationZoneText(const COzBase& zone, CUnitConverter& units);
CDeclarationTask::SZoneText DeclarationZoneParts(const COzBase& zone, CUnitConverter& units, bool withCentre);

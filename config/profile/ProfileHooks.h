#pragma once
// What the profile reads and writes through modules above the settings:
// the active task and zone texts (waypoints and tasks), the map view's
// navigation target, and telling the user. Each is registered at start-up;
// without it the profile leaves that part alone.
#include <string>

class CProfileArchive;
struct CZoneDefaults;

class IProfileTaskStore {
 public:
  virtual ~IProfileTaskStore() = default;
  // The "Task" section of the active task.
  virtual void LoadTask(CProfileArchive& archive) = 0;
  virtual void SaveTask(CProfileArchive& archive) = 0;
  // A default zone as its zone text ("OZ" key) and back; false when the text
  // does not parse.
  virtual std::wstring FormatZone(const CZoneDefaults& zone, int index) = 0;
  virtual bool ParseZone(CZoneDefaults& zone, const std::wstring& text) = 0;
};

class IProfileTargetStore {
 public:
  virtual ~IProfileTargetStore() = default;
  // The "Target" section: the save stores the map view's target; the load
  // clears the target and sets its kind to 5.
  virtual void LoadTarget(CProfileArchive& archive) = 0;
  virtual void SaveTarget(CProfileArchive& archive) = 0;
};

void SetProfileTaskStore(IProfileTaskStore* store);
IProfileTaskStore* GetProfileTaskStore();
void SetProfileTargetStore(IProfileTargetStore* store);
IProfileTargetStore* GetProfileTargetStore();

// Shows a message to the user (a message box once the UI exists); without
// one the text goes to the program log.
using ProfileNotice = void (*)(const std::wstring& text);
void SetProfileNotice(ProfileNotice notice);
void TellUser(const std::wstring& text);

// The process-wide trace history size in trace points; -1 = not set.
void SetHistSizeSetting(int32_t points);
int32_t GetHistSizeSetting();

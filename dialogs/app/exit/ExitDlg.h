#pragma once
// The one confirmation of every way out of the program and of "Save
// settings": the question of the exit kind, and check boxes for what is to be
// saved (profile, airspace, waypoints and tasks, traffic aliases) and whether
// the flight being logged is finished. The boxes start from the pilot's last
// choices ("SaveOptions" of the application settings store); a box whose data
// has nothing to save is disabled and its stored choice left alone.
#include <cstdint>

#include "app/ui/dialogs/VtxDialog.h"

class CXmlStore;

// Exit kinds, as the frame's commands give them.
enum ExitKind : int32_t {
  kExitClose = 1, kExitSaveSettings = 2, kExitSwitchProfile = 3, kExitStartWizard = 4, kExitFirmwareUpdate = 5,
  kExitDeviceCheck = 6
};

inline constexpr int kExitMessageId = 1273;
inline constexpr int kSaveProfileId = 1071;
inline constexpr int kSaveWpRteId = 1072;
inline constexpr int kFinishFlightId = 1073;
inline constexpr int kSaveRadarId = 1074;
inline constexpr int kSaveAirspaceId = 1075;

// What the program has to save when the dialog opens.
struct SExitState {
  bool settingsSaveAllowed = true;  // no "NoSettingsSave.txt" marker
  bool radarModified = false;       // the traffic alias database has unsaved changes ...
  bool radarLoaded = true;          // ... and has finished loading
  bool wpRteModified = false;       // waypoints or routes
  bool airspaceModified = false;
  bool logging = false;             // the flight logger logs a flight
};

struct SExitChoices {
  bool saveProfile = false;
  bool saveRadar = false;
  bool saveWpRte = false;
  bool saveAirspace = false;
  bool finishFlight = true;
};

class CExitDlg : public CVtxDialog {
 public:
  // store: the application settings store with the saved choices (may be null).
  CExitDlg(CWnd* parent, int32_t kind, bool offerProfile, const SExitState& state, CXmlStore* store);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  // Valid once the window is gone, whatever the answer.
  const SExitChoices& GetChoices() const { return m_choices; }

 private:
  void ShowBox(int id, bool enabled, bool checked);
  void TakeChoices();

  int32_t m_kind;
  bool m_offerProfile;
  SExitState m_state;
  CXmlStore* m_store;
  SExitChoices m_choices;
};

void RegisterExitTemplates();

#pragma once
// The "Input" page: where the GPS data comes from (the serial port, the
// simulator or the replay of an IGC file) and each source's settings: the
// sentence that ends a fix cycle and the reset time of the last fix, the
// simulator's start position ("...": a point of the go-to list; "Center on
// map": the terrain map's centre) and
// altitude, the replay's rate and repetition. The source shown is the one
// running (a replay the command line started included); a change the
// running source cannot take over rebuilds the GPS reader after OK, a running
// replay takes a new rate and repetition as it goes.
#include <optional>
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/PositionPicker.h"
#include "settings/common/SettingsPage.h"

class CUnitConverter;

class CPageInput : public CSettingsPage {
 public:
  // pickPosition: the simulator's "..." (null: the button stays disabled);
  // running: the running source's kind (System/Reader's values), -1: the stored one.
  CPageInput(CSettings& settings, CUnitConverter& units, PositionPicker pickPosition = nullptr, int32_t running = -1);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnPortSettings();
  void OnCentre();
  void OnPickPosition();
  void OnBluetooth();
  void OnPickFile();
  DECLARE_MESSAGE_MAP()

 private:
  // 1 serial, 2 simulator, 3 file; 0 none checked.
  int CheckedSource() const;
  void CheckSource(int id);

  CUnitConverter& m_units;
  PositionPicker m_pickPosition;
  int32_t m_running;  // the source at fill
  int m_lastSentenceIndex = -1;
  std::wstring m_resetAfter;
  std::wstring m_altitude;
  std::wstring m_file;
  std::wstring m_filePath;  // the replay file as kept, the edit shows its name
  std::wstring m_rate;
  int m_repeat = 0;
  bool m_portChanged = false;
  double m_simLat = 0;  // radians, as at fill unless chosen anew
  double m_simLon = 0;
  std::optional<std::wstring> m_portBeforeBluetooth;  // the input's port before the set-up replaced it
};

void RegisterInputTemplates();

#pragma once
// The "Task" page of the map page being edited: the default observation
// zones that new start, turn and finish points receive (one at a time; a
// zone is read back when another is chosen, and a bad field keeps it), and
// how the map page draws the zones and the task.
#include <memory>
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CColourPicker;
class CMapPage;
class CThicknessPicker;
class CUnitConverter;
struct CZoneDefaults;

class CPageTask : public CSettingsPage {
 public:
  CPageTask(CSettings& settings, CUnitConverter& units);
  ~CPageTask() override;
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnTypeChanged();
  void OnDirectionChanged();
  void OnLineOnly();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowZone();
  // The shown zone from the fields; false (with the message, the focus on
  // the field) when one is bad, and then nothing of it is stored.
  bool StoreZone();
  void EnableFields();

  CUnitConverter& m_units;
  CMapPage* m_page = nullptr;
  std::unique_ptr<CColourPicker> m_zoneColour, m_taskColour;
  std::unique_ptr<CThicknessPicker> m_zoneWidth, m_taskWidth;
  int m_shownType = 0;
  bool m_changingType = false;
  int m_typeIndex = -1;
  int m_directionIndex = -1;
  int m_lineOnly = 0;
  std::wstring m_a12, m_r1, m_a1, m_r2, m_a2;
  struct {
    std::wstring a12, a1, a2, r1, r2;
  } m_shown;  // the texts as the zone was shown
  int m_fillIndex = -1;
  int m_showTask = 0;
};

void RegisterTaskTemplates();
// Degrees of an angle in radians, with the degree sign.
std::wstring FormatZoneDegrees(double radians, int decimals);
// Radians of "45", "45°" or "22.5°"; false for anything else.
bool ParseZoneDegrees(std::wstring text, double& radians);
